// The program's end of the port helper's channel (PortHelper.h): one end of a
// socket pair with the helper, put in the place of the program's own socket,
// so that the descriptor the program holds answers as the bound socket of the
// helper would. A send is carried out by the helper; closing the socket ends
// the helper. The helper ends by itself a few seconds after its last request:
// the next send starts another for the same port, transparently. Thread-safe.
#pragma once

#include "posix/PosixSockets.h"

#include <cstddef>

namespace ws::posix {

// `channel`, the layer's end of the pair with the helper `pid` that holds
// `local`, takes the place of `fd` with the options the program set on `fd`
// that this socket keeps (broadcasts allowed, not blocking), and is closed.
// 0, or the errno (the helper then ended and waited for).
int BecomeHelperSocket(int fd, int channel, int pid, const Endpoint& local);

// True when `fd` is the program's end of a helper's channel; then *local is
// the helper's socket's address.
bool IsHelperSocket(int fd, Endpoint* local);
bool IsHelperSocket(int fd);

// A datagram sent by the helper; 0 or the errno of the send (EACCES for one
// it may not send, or when broadcasts are not allowed on `fd`). When the
// helper has ended, another is started for the port first; if it cannot
// bind the port now, the send fails with its errno.
int SendThroughHelper(int fd, const void* data, std::size_t length, int systemFlags, const Endpoint& to,
                      std::size_t* sent);

// A receive: nothing ever arrives. EWOULDBLOCK when `fd` does not block;
// else it waits until the helper has ended (ENETDOWN).
int ReceiveOnHelperSocket(int fd);

// Closes `fd` and waits for its helper to end, as it does at once: 0 or the
// errno of the close.
int CloseHelperSocket(int fd);

}  // namespace ws::posix
