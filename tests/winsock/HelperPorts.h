// What the build lets the port helper do (WINSOCK_BIND_HELPER_PORTS, _PORTS,
// _DESTINATION_PORT, _MAX_DATAGRAM), for the tests of the helper and of the
// layer sending through it.
#pragma once

#include <cstddef>

namespace helperports {

inline constexpr int kAllowed[] = {WINSOCK_BIND_HELPER_PORTS};
inline constexpr int kFirst = kAllowed[0];
inline constexpr int kDestinationPort = WINSOCK_BIND_HELPER_DESTINATION_PORT;
inline constexpr std::size_t kMaxDatagram = WINSOCK_BIND_HELPER_MAX_DATAGRAM;

inline constexpr bool Allowed(int port) {
    for (const int allowed : kAllowed)
        if (port == allowed) return true;
    return false;
}

// A privileged port the helper may not bind.
inline constexpr int OtherPrivilegedPort() {
    for (int port = 1023; port > 0; --port)
        if (!Allowed(port)) return port;
    return -1;
}

}  // namespace helperports
