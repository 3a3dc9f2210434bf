// Closing a socket of the layer, whether it is a system socket or the
// program's end of the port helper's channel (helperclient/HelperSocket.h).
#pragma once

#include "helperclient/HelperSocket.h"
#include "posix/PosixSockets.h"

namespace ws::detail {

// 0 or the errno of the close.
inline int CloseAnySocket(int fd) {
    return posix::IsHelperSocket(fd) ? posix::CloseHelperSocket(fd) : posix::CloseSocket(fd);
}

}  // namespace ws::detail
