// What the Win32 backend keeps of a window: the system's window behind a
// window record. For the backend and its test library.
#pragma once

#include "system/WinApi.h"

#include <framework/backend/NativeWindow.h>

namespace fw::win32 {

// Null when the record has no window of this system.
sys::Window HandleOf(const fw::backend::NativeWindow& window);

}  // namespace fw::win32
