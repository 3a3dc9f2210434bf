// The widgets of the Qt backend. Each keeps the handle of its window record
// and drops everything once the record is gone (the handle is cleared).
#pragma once

#include <framework/backend/WindowSystem.h>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <map>
#include <vector>

namespace fw::qt {

// A frame's client area: erased with the system window colour, painted by
// WM_PAINT, repainted whole on every resize.
class PaintArea final : public QWidget {
public:
    explicit PaintArea(QWidget* parent);
    HWND window = nullptr;
    PaintSurface* surface = nullptr;  // while a paint event runs

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class FrameWidget final : public QMainWindow {
public:
    explicit FrameWidget(HWND window);
    HWND window;
    PaintArea* area;
    std::vector<QShortcut*> shortcuts;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class DialogWidget final : public QDialog {
public:
    DialogWidget(HWND window, QWidget* parent);
    HWND window;
    QWidget* client;
    std::map<int, QWidget*> controls;  // by control id; the first of an id
    std::map<QWidget*, int> ids;
    PaintSurface* surface = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// What the Qt backend keeps in a window record.
struct QtWindow final : fw::backend::WindowImpl {
    QPointer<QWidget> widget;
    FrameWidget* frame = nullptr;
    DialogWidget* dialog = nullptr;
};
QtWindow* QtOf(const NativeWindow& window);

// The text a static control was given, '&' mnemonics included.
inline constexpr char kTemplateTextProperty[] = "fwTemplateText";

// Builders, one per kind of window.
FrameWidget* BuildFrame(HWND window);
DialogWidget* BuildDialog(HWND window, QWidget* owner);

// True when a modal window of the application other than this one (or one
// it owns) is open: the toolkit blocks this window's input.
bool BlockedByModal(const QWidget* window);

}  // namespace fw::qt
