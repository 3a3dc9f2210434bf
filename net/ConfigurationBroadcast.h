// Configure's broadcast: the BOOTP reply from the BOOTP server port on every
// local address to the client port of the limited broadcast address, five
// times back to back.
#pragma once

#include "net/BootpReply.h"
#include "net/Reporter.h"

#include <winsock/Winsock.h>

#include <span>

namespace bootp {

inline constexpr ws::u_short kServerPort = 67;
inline constexpr ws::u_short kClientPort = 68;
inline constexpr ws::u_long kBroadcastAddress = ws::INADDR_BROADCAST;  // 255.255.255.255
inline constexpr int kSendCount = 5;

// Climbs the socket ladder (broadcast on, bound to port 67), writes the reply
// into `packet` and sends it kSendCount times. A failed send is reported and
// the remaining sends are still made. Returns -1 when a step before the sends
// failed (packet untouched), 0 otherwise.
int BroadcastReply(net::Reporter& reporter, const ReplyValues& values, std::span<unsigned char, kReplySize> packet);

}  // namespace bootp
