// The widgets behind the Qt window system's windows.
#include <framework/qt/Testing.h>

#include "QtWindows.h"

namespace fw::qt {

namespace {

QtWindow* WindowOf(HWND window) { return fw::backend::IsWindow(window) ? QtOf(*window) : nullptr; }

}  // namespace

QWidget* WidgetOf(HWND window) {
    QtWindow* w = WindowOf(window);
    return w ? w->widget.data() : nullptr;
}

QWidget* ClientOf(HWND window) {
    QtWindow* w = WindowOf(window);
    if (!w) return nullptr;
    if (w->frame) return w->frame->area;
    if (w->dialog) return w->dialog->client;
    return nullptr;
}

QWidget* ControlOf(HWND dialog, int id) {
    QtWindow* w = WindowOf(dialog);
    if (!w || !w->dialog) return nullptr;
    auto it = w->dialog->controls.find(id);
    return it == w->dialog->controls.end() ? nullptr : it->second;
}

}  // namespace fw::qt
