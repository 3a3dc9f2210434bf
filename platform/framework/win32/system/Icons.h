// The class icon of a frame, drawn from its picture.
#pragma once

#include "Win32.h"

namespace fw::win32::sys::detail {

// CreateIconIndirect with a 32-bit colour bitmap and its AND mask (set bits
// are transparent). Null for an empty picture or when the system refused.
HICON CreateIconFromPicture(const IconPicture& picture);

}  // namespace fw::win32::sys::detail
