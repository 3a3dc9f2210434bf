// Where and how often Configure sends its BOOTP reply: from the BOOTP server
// port on every local address to the client port of the limited broadcast
// address, five times back to back.
#pragma once

#include <winsock/Winsock.h>

namespace bootp {

inline constexpr ws::u_short kServerPort = 67;
inline constexpr ws::u_short kClientPort = 68;
inline constexpr ws::u_long kBroadcastAddress = ws::INADDR_BROADCAST;  // 255.255.255.255
inline constexpr int kSendCount = 5;
inline constexpr int kSendFlags = 0;

}  // namespace bootp
