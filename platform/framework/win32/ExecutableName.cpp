// The executable's own name on Windows, from the system's module table as
// GetModuleFileName gives it; the command line plays no part. Both path
// separators of the system are understood.
#include <framework/backend/ExecutableName.h>

#include "system/WinApi.h"

namespace fw::backend {

std::string ExecutablePath() { return fw::win32::sys::ModulePath(); }

CString BaseNameWithoutExtension(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return CString(std::string(name));
}

CString ExecutableBaseName() { return BaseNameWithoutExtension(ExecutablePath()); }

}  // namespace fw::backend
