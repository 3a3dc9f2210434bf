// The system's windows behind the Win32 window system's windows.
#include <framework/win32/Testing.h>

#include "Win32Windows.h"

#include <framework/backend/WindowRegistry.h>

namespace fw::win32 {

void* SystemWindowOf(HWND window) {
    if (!fw::backend::IsWindow(window)) return nullptr;
    return HandleOf(*window);
}

}  // namespace fw::win32
