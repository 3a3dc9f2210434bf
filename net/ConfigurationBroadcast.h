// Configure's broadcast: the BOOTP reply from the BOOTP server port on every
// local address to the client port of the limited broadcast address, five
// times back to back.
#pragma once

#include "net/BootpReply.h"
#include "net/Reporter.h"

#include <winsock/Winsock.h>

#include <functional>
#include <span>

namespace bootp {

inline constexpr ws::u_short kServerPort = kServerPortNumber;
inline constexpr ws::u_short kClientPort = kClientPortNumber;
inline constexpr ws::u_long kBroadcastAddress = ws::INADDR_BROADCAST;  // 255.255.255.255
inline constexpr int kSendCount = 5;

// Climbs the socket ladder (broadcast on, bound to port 67), has
// `buildReply` fill `packet` and sends its bytes as they stand kSendCount
// times. A failed send is reported and the remaining sends are still made.
// Returns -1 when a step before the sends failed (`buildReply` not called),
// 0 otherwise.
int BroadcastReply(net::Reporter& reporter, const std::function<void()>& buildReply,
                   std::span<const unsigned char, kReplySize> packet);

}  // namespace bootp
