// The program's socket standing for the port helper's (PortHelper.h): one
// end of a socket pair with the helper, taking the place of the program's
// own descriptor. It answers as the bound socket would; closing it ends the
// helper. Thread-safe.
#pragma once

#include "PosixSockets.h"

#include <cstddef>

namespace ws::posix {

// From now on `fd` stands for the socket of the helper `pid`, bound to `local`.
void AddStandIn(int fd, int pid, const Endpoint& local);

// True when `fd` stands for a helper's socket; then *local is that socket's
// address.
bool StandsForHelper(int fd, Endpoint* local);

// A datagram sent by the helper; 0 or the errno of the send (EACCES for one
// it may not send, or when broadcasts are not allowed on `fd`).
int SendThroughHelper(int fd, const void* data, std::size_t length, int systemFlags, const Endpoint& to,
                      std::size_t* sent);

// A receive on a stand-in: nothing ever arrives. EWOULDBLOCK when `fd` does
// not block; else it waits until the helper is gone (ENETDOWN).
int ReceiveOnStandIn(int fd);

// Forgets the stand-in `fd` before it is closed: the helper's process id,
// or -1 when `fd` stands for none.
int ForgetStandIn(int fd);
// Waits for the helper `pid` to end, as it does once the stand-in is closed.
void AwaitHelper(int pid);

}  // namespace ws::posix
