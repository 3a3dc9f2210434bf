// Test seams of the Win32 window system (tarvelo_framework_win32_testing):
// the system's window behind a window, for tests of this backend. The
// program links none of it.
#pragma once

#include <framework/Types.h>

namespace fw::win32 {

// The system's window handle behind a window (an HWND of <windows.h>); null
// when there is none.
void* SystemWindowOf(HWND window);

}  // namespace fw::win32
