// The executable's own name, read from the system as the classic
// GetModuleFileName does; the command line plays no part.
#include <framework/backend/ExecutableName.h>

#include <filesystem>
#include <system_error>

namespace fw::backend {

std::string ExecutablePath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

CString BaseNameWithoutExtension(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return CString(std::string(name));
}

CString ExecutableBaseName() { return BaseNameWithoutExtension(ExecutablePath()); }

}  // namespace fw::backend
