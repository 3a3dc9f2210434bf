// The ports the port helper may bind (WINSOCK_BIND_HELPER_PORTS, from the
// build), for the tests of the helper and of the layer binding through it.
#pragma once

namespace helperports {

inline constexpr int kAllowed[] = {WINSOCK_BIND_HELPER_PORTS};
inline constexpr int kFirst = kAllowed[0];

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
