// What the process knows of itself: its executable (from the module table,
// as GetModuleFileName gives it; the command line plays no part) and the show
// command it was started with.
#include "Win32.h"

namespace fw::win32::sys {

std::string ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return std::string();
        if (length < path.size()) {
            path.resize(length);
            return Utf8(path);
        }
        path.resize(path.size() * 2);  // cut off: try a larger buffer
    }
}

int StartupShowCommand() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    ::GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? int(info.wShowWindow) : SW_SHOWDEFAULT;
}

}  // namespace fw::win32::sys
