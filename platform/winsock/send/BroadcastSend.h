// How the layer puts one datagram on the wire, shared by the layer's sendto
// and the port helper, which sends for the program when the helper holds its
// port: a limited broadcast (255.255.255.255) from a socket bound to
// INADDR_ANY leaves on every IPv4 interface that is up and running, can
// broadcast and is not loopback (BroadcastInterfaces.h), read at the socket's
// first limited broadcast and again for each other socket, once the list is a
// second old, and when an interface on it has gone; any other datagram, and a
// limited broadcast on a machine with no such interface, is one plain sendto.
// A link table that cannot be read fails the send with its errno rather than
// leaving by the one interface the routing table picks. The socket's own
// IP_UNICAST_IF is as it was afterwards.
//
// C library only (no C++ library, no exceptions, no allocation), so that the
// port helper can be built from it.
#pragma once

#include <stddef.h>

#include <netinet/in.h>

namespace ws::posix {

// Sends `length` bytes to `to` with the system's send flags `systemFlags`.
// Returns 0 and sets `*sent` when every interface (or the one plain send)
// took the datagram; else the errno of the first refusal, the remaining
// interfaces having been sent to still.
int SendDatagram(int fd, const void* data, size_t length, int systemFlags, const sockaddr_in& to, size_t* sent);

}  // namespace ws::posix
