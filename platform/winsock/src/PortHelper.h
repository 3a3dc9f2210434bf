// A privileged UDP port for a process that holds no privilege. When the
// system refuses such a bind, the port helper (helper/BindUdpPort.cpp), which
// alone may hold the right, binds a socket of its own and keeps it; the
// program's socket becomes a stand-in for it: its descriptor is one end of a
// socket pair with the helper, each send is carried out by the helper, and
// closing it ends the helper (StandIn.h). The program never holds the bound socket, so
// its options are never the program's to change.
//
// The helper is looked for only at the fixed place beside the running program
// that the build names (WINSOCK_BIND_HELPER_FROM_PROGRAM), never through PATH
// or the environment.
#pragma once

#include "PosixSockets.h"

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

// Where the helper is looked for, beside the running program; "" when the
// program's own file cannot be read.
const char* HelperPath();

}  // namespace ws::posix
