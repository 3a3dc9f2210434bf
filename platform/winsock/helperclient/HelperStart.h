// Starting the port helper (PortHelperProtocol.h): looked for only at the
// fixed place beside the running program that the build names
// (WINSOCK_BIND_HELPER_FROM_PROGRAM), never through PATH or the environment,
// and run with one end of a socket pair on its descriptor 3, nothing else
// inherited, an empty environment and default signal dispositions.
#pragma once

namespace ws::posix {

// Starts a helper for `port` and reads its bind's answer: 0 with the layer's
// end of the pair (close-on-exec) in *channel and the helper's process id in
// *pid once it holds the port; else the errno of its bind (the helper ended
// and waited for), or `unavailable` when the helper is missing, may not be
// run or ends without an answer. One that this user may not run adds the
// build's hint line (WINSOCK_BIND_HELPER_REFUSED_HINT, naming the group of
// the helper's file) on standard error.
int StartHelper(int port, int unavailable, int* channel, int* pid);

// Where the helper is looked for, beside the running program; "" when the
// program's own file cannot be read.
const char* HelperPath();

}  // namespace ws::posix
