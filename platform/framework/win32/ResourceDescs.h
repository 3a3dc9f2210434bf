// The framework's resources and fonts in the plain form the system's side
// builds from (system/WinApi.h).
#pragma once

#include "system/WinApi.h"

#include <framework/CFont.h>
#include <framework/Resources.h>

namespace fw::win32 {

std::vector<sys::MenuEntry> MenuDesc(const MenuResource& menu);
std::vector<sys::Accelerator> AcceleratorDesc(const AcceleratorResource& table);
// Empty when a row does not match the size or holds a character that is
// neither a palette digit nor '.'.
sys::IconPicture IconDesc(const IconResource& icon);
// The template as it is, face name included: the system's font mapper maps
// classic face names such as "MS Sans Serif" and "Helv" itself.
sys::DialogDesc DialogDescOf(const DialogTemplate& dialog);
sys::FontDesc FontDescOf(const LogicalFont& font);

}  // namespace fw::win32
