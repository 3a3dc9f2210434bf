// A privileged UDP port for a process that holds no privilege. When the
// system refuses such a bind, the port helper (installed beside the program,
// HelperStart.h), which alone may hold the right, binds a socket of its own
// and keeps it while it is used; the program's socket becomes the program's
// end of the helper's channel (HelperSocket.h): each send is carried out by
// the helper, and closing it ends the helper. The program never holds the
// bound socket, so its options are never the program's to change. Which
// ports the helper binds, and what it sends, is the helper's to decide: the
// layer asks it for any port the system refused.
#pragma once

#include "posix/PosixSockets.h"

namespace ws::posix {

// The result of binding the datagram socket `fd` to `local` after the system
// answered `systemError`: unchanged unless the system refused with EACCES a
// bind to 0.0.0.0 on a port below the unprivileged port start; then the
// helper's answer (0 once it holds the port and `fd` is the program's end of
// its channel, else the errno of its bind). A helper that is missing, may not
// be run or ends without an answer leaves the system's answer.
int BindThroughHelper(int fd, const Endpoint& local, int systemError);

}  // namespace ws::posix
