// IPv4 addresses in the sockets layer's own types, for its tests: an address
// and port, 127.0.0.1 on a port, and the views the socket calls take.
#pragma once

#include <winsock/Winsock.h>

#include <cstring>

namespace layer {

inline sockaddr_in Address(ws::u_long networkAddress, u_short port) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = networkAddress;
    return address;
}

inline sockaddr_in Loopback(u_short port) { return Address(htonl(INADDR_LOOPBACK), port); }

inline const sockaddr* AsAddress(const sockaddr_in& address) { return reinterpret_cast<const sockaddr*>(&address); }
inline sockaddr* AsAddress(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

}  // namespace layer
