// A privileged UDP port for a process that holds no privilege. When the
// system refuses such a bind, the port helper (helper/BindUdpPort.cpp), which
// alone may hold the right, binds a socket of its own and keeps it; the
// program's socket becomes a stand-in for it: its descriptor is one end of a
// socket pair with the helper, each send is carried out by the helper, and
// closing it ends the helper. The program never holds the bound socket, so
// its options are never the program's to change.
//
// The helper is looked for only at the fixed place beside the running program
// that the build names (WINSOCK_BIND_HELPER_FROM_PROGRAM), never through PATH
// or the environment.
#pragma once

#include "PosixSockets.h"

#include <cstddef>

namespace ws::posix {

// The result of binding the datagram socket `fd` to `local` after the system
// answered `systemError`: unchanged unless the system refused with EACCES a
// bind to 0.0.0.0 on a port that the helper may bind and that is below the
// unprivileged port start; then the helper's answer (0 once it holds the
// port and `fd` stands for its socket, else the errno of its bind). A helper
// that is missing, may not be run or ends without an answer leaves the
// system's answer; one that this user may not run adds the build's hint line
// (WINSOCK_BIND_HELPER_REFUSED_HINT) on standard error.
int BindThroughHelper(int fd, const Endpoint& local, int systemError);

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

// Where the helper is looked for, beside the running program; "" when the
// program's own file cannot be read.
const char* HelperPath();

}  // namespace ws::posix
