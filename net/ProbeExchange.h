// The probe's ports and its collection of the answer.
#pragma once

#include <winsock/Winsock.h>

namespace snmp {

inline constexpr ws::u_short kProbeLocalPort = 10001;
inline constexpr ws::u_short kAgentPort = 161;
inline constexpr int kSendFlags = 0;

// How long Verify gives the unit to answer before the receives.
inline constexpr unsigned kAnswerWaitMilliseconds = 2000;

// Non-blocking receives tried, without any wait, before giving up.
inline constexpr int kReceiveAttempts = 200;
inline constexpr int kReceiveFlags = 0;

// A received datagram is the unit's answer only when it carries at least one
// byte and comes from the unit's address (network byte order) and port 161.
bool IsAnswerFromUnit(int received, const ws::sockaddr& from, ws::u_long unitAddress);

}  // namespace snmp
