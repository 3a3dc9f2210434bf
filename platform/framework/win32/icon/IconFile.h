// An icon resource as the bytes of a Windows icon file (.ico): one 16-colour
// image at the resource's own size, for the resource compiler, so that the
// file manager shows the program with the icon its frame shows.
#pragma once

#include <framework/Resources.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fw::win32 {

// Empty, with error saying why, when the rows do not match the size or hold a
// character that is neither a palette digit nor '.'.
std::vector<std::uint8_t> IconFileBytes(const IconResource& icon, std::string& error);

}  // namespace fw::win32
