// The last error (WSAGetLastError), kept per thread by the layer on every
// target (LastError.cpp): the system's own record of it, where there is one,
// is kept in step. On Windows the system's Windows Sockets keep it in the
// thread's general last-error slot, which the window system's calls
// overwrite: the layer's value is the one that counts.
#pragma once

namespace ws::detail {

// Puts `error` in the system's record too (Windows); nothing on POSIX.
void SetSystemLastError(int error);

}  // namespace ws::detail
