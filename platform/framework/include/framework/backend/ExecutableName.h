// The running executable's path and name, from the system (never from the
// command line): what the application is named after.
// Only the framework and its backends include this header.
#pragma once

#include <framework/CString.h>

#include <string>
#include <string_view>

namespace fw::backend {

// The executable's path, and its file name without directory and extension:
// "/opt/x/Tool.bin" gives "Tool".
std::string ExecutablePath();
CString ExecutableBaseName();
CString BaseNameWithoutExtension(std::string_view path);

}  // namespace fw::backend
