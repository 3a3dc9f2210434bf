// What the shared sockets tests look at in the process's descriptor table,
// on Windows: the process's handles, a socket being a handle.
#include "Descriptors.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace descriptors {

int OpenCount() {
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? int(count) : -1;
}

bool IsOpen(int fd) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd)), &flags) != FALSE;
}

// Windows has no exec; the counterpart is a handle that child processes do
// not inherit.
bool IsCloseOnExec(int fd) {
    DWORD flags = 0;
    if (!::GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd)), &flags)) return false;
    return (flags & HANDLE_FLAG_INHERIT) == 0;
}

}  // namespace descriptors
