// Test seams of the Qt window system (tarvelo_framework_qt_testing): the
// widgets behind a window, for tests of this backend and for programs that
// take pictures of windows. The program links none of it.
#pragma once

#include <framework/Types.h>

class QWidget;

namespace fw::qt {

// The top-level widget, its client area (a frame's painted area, a dialog's
// control container) and a dialog control by id. Null when there is none.
QWidget* WidgetOf(HWND window);
QWidget* ClientOf(HWND window);
QWidget* ControlOf(HWND dialog, int id);

}  // namespace fw::qt
