// The input gate of disabled windows and the focus given back after a modal
// window.
#include "QtFocus.h"

#include "QtWindows.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace fw::qt {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

// The window record behind a widget: that of its top-level window, where a
// popup (an open menu) counts as part of the window it drops down from.
HWND RecordOf(QWidget* widget) {
    while (widget) {
        if (widget->isWindow() && !(widget->windowType() == Qt::Popup)) break;
        widget = widget->parentWidget();
    }
    if (auto* frame = dynamic_cast<FrameWidget*>(widget)) return frame->window;
    if (auto* dialog = dynamic_cast<DialogWidget*>(widget)) return dialog->window;
    return nullptr;
}

class InputGate final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!IsUserInput(event->type()) || !receiver->isWidgetType()) return false;
        HWND record = RecordOf(static_cast<QWidget*>(receiver));
        return record && fw::backend::IsWindow(record) && !record->enabled;
    }
};

bool IsOurWindow(const QWidget* widget) {
    return dynamic_cast<const FrameWidget*>(widget) || dynamic_cast<const DialogWidget*>(widget);
}

QPointer<QWidget>& LastActive() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void EnsureInputGate() {
    static QPointer<InputGate> gate;
    if (gate || !qApp) return;
    gate = new InputGate(qApp);
    qApp->installEventFilter(gate);
}

void NoteActiveWindow(QWidget* window) {
    if (IsOurWindow(window)) LastActive() = window;
}

void ActivateModalWindow() {
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible() && !modal->isActiveWindow())
            modal->activateWindow();
    });
}

FocusReturn::FocusReturn(QWidget* owner) {
    QWidget* window = owner ? owner->window() : QApplication::activeWindow();
    if (!IsOurWindow(window)) window = LastActive();
    if (!window) return;
    m_window = window;
    // The window's focused control, kept by Qt while the window is not
    // active too.
    m_control = window->focusWidget();
}

void FocusReturn::Restore() const {
    if (!m_window || !m_window->isVisible()) return;
    NoteActiveWindow(m_window);
    if (m_control && m_control->window() == m_window && m_control->isVisible() && m_control->isEnabled())
        m_control->setFocus(Qt::ActiveWindowFocusReason);
    m_window->activateWindow();
}

}  // namespace fw::qt
