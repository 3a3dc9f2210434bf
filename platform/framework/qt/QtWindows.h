// The widgets of the Qt backend. Each keeps the handle of its window record
// and drops everything once the record is gone (the handle is cleared).
#pragma once

#include "QtFocus.h"

#include <framework/backend/Input.h>
#include <framework/backend/WindowRegistry.h>
#include <framework/backend/WindowSystem.h>

#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <map>
#include <vector>

namespace fw::qt {

using fw::backend::NativeWindow;
using fw::backend::PaintSurface;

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

// The modality of the core's modal windows in Qt. It must be set before the
// window first shows: Qt ignores a change on a visible window. An owned
// window is modal to its owner; a dialog without an owner blocks no other
// window (as in the core) yet is still modal to Qt and the window manager;
// a message box without an owner blocks every window of the application.
inline constexpr Qt::WindowModality kDialogModality = Qt::WindowModal;
inline Qt::WindowModality MessageBoxModality(const QWidget* owner) {
    return owner ? Qt::WindowModal : Qt::ApplicationModal;
}

// Keeps `blocked` true while a modal window blocks this window's input in
// Qt, which tells the window with WindowBlocked and WindowUnblocked, and
// notes the window as the active one when it is activated. A blocked window
// that the window manager activates (the user clicked it) hands the
// activation on to the modal window that blocks it, so that the keys keep
// going to the box.
inline void NoteWindowEvent(QWidget* window, const QEvent& event, bool& blocked) {
    if (event.type() == QEvent::WindowBlocked)
        blocked = true;
    else if (event.type() == QEvent::WindowUnblocked)
        blocked = false;
    else if (event.type() == QEvent::WindowActivate) {
        if (blocked)
            ActivateModalWindow();
        else
            NoteActiveWindow(window);
    }
}

class FrameWidget final : public QMainWindow {
public:
    explicit FrameWidget(HWND window);
    HWND window;
    PaintArea* area;
    std::vector<QShortcut*> shortcuts;
    bool blockedByModal = false;

protected:
    bool event(QEvent* event) override;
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
    bool blockedByModal = false;
    FocusReturn focusReturn;  // where the focus goes once the dialog ends

protected:
    bool event(QEvent* event) override;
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

}  // namespace fw::qt
