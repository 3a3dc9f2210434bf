// What the broadcast and the probe ask of Windows Sockets in the same way.
#pragma once

#include <winsock/Winsock.h>

namespace net {

// Windows Sockets 1.1.
inline constexpr ws::WORD kWinsockVersion = ws::MAKEWORD(1, 1);
static_assert(kWinsockVersion == 0x0101);

// The length passed with every socket address.
inline constexpr int kSocketAddressLength = int(sizeof(ws::sockaddr_in));
static_assert(kSocketAddressLength == 16);

// The value that turns SO_BROADCAST and FIONBIO on; 4 bytes.
inline constexpr int kOptionOn = 1;
static_assert(sizeof(kOptionOn) == 4);

}  // namespace net
