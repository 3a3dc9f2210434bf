// The interfaces a limited broadcast leaves by, read from the kernel's link
// table (rtnetlink) at the moment of asking: every interface that is up and
// running, can broadcast and is not loopback, and is not the port of a bridge
// or bond (its master stands for it and carries the broadcast out of all its
// ports). An interface with no IPv4 address of its own counts too.
//
// C library only (no C++ library, no exceptions, no allocation), so that the
// port helper can be built from it.
#pragma once

namespace ws::posix {

// Calls `visit(context, index)` for each such interface, in the kernel's
// order (by interface index), while the table is read; a non-zero answer
// from `visit` stops the reading. Returns 0 when the table was read to its
// end (or stopped), else the errno of the failure.
using InterfaceVisitor = int (*)(void* context, int index);
int ForEachBroadcastInterface(InterfaceVisitor visit, void* context);

}  // namespace ws::posix
