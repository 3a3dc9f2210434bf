// Binding a privileged UDP port for a process that holds no privilege: when
// the system refuses such a bind, the port helper (helper/BindUdpPort.cpp),
// which alone may hold the right, binds the socket instead. The helper is
// looked for only at the fixed place beside the running program that the
// build names (WINSOCK_BIND_HELPER_FROM_PROGRAM), never through PATH or the
// environment.
#pragma once

#include "PosixSockets.h"

namespace ws::posix {

// The result of binding the datagram socket `fd` to `local` after the system
// answered `systemError`: unchanged unless the system refused with EACCES a
// bind to 0.0.0.0 on a port that the helper may bind and that is below the
// unprivileged port start; then the helper's answer (0 once bound, else the
// errno of its bind). A helper that is missing, cannot run or refuses leaves
// the system's answer. Waits for the helper to end; leaves no child behind.
int BindThroughHelper(int fd, const Endpoint& local, int systemError);

// Where the helper is looked for, beside the running program; "" when the
// program's own file cannot be read.
const char* HelperPath();

}  // namespace ws::posix
