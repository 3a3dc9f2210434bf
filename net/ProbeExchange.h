// Verify's exchange with the unit: the probe request from port 10001 to the
// unit's port 161 on a non-blocking socket, then, after the wait, the receives
// that look for the unit's answer and the box that tells the outcome.
#pragma once

#include "net/Reporter.h"

#include <winsock/Winsock.h>

#include <chrono>
#include <functional>
#include <span>

namespace snmp {

inline constexpr ws::u_short kProbeLocalPort = 10001;
inline constexpr ws::u_short kAgentPort = 161;

// How long Verify gives the unit to answer before the receives.
inline constexpr unsigned kAnswerWaitMilliseconds = 2000;

// Non-blocking receives tried, without any wait, before giving up: at most
// kReceiveAttempts, and none begun once kReceiveWindow has passed since the
// first, so that an answer that comes well after the wait is never taken.
inline constexpr int kReceiveAttempts = 200;
inline constexpr std::chrono::milliseconds kReceiveWindow{500};
inline constexpr int kReceiveFlags = 0;

// Climbs the socket ladder (broadcast on, non-blocking, bound to `local`),
// has `buildRequest` write the request at the start of `packet` and sends
// those bytes to `target` (`local` and `target` are written whole, their
// padding zero). On success `socket` stays open for CollectAnswer; on any
// failure, reported, it is INVALID_SOCKET. Returns 0 or -1.
int SendProbe(net::Reporter& reporter, const std::function<void()>& buildRequest, ws::SOCKET& socket,
              ws::sockaddr_in& local, ws::sockaddr_in& target, ws::u_long unitAddress,
              std::span<const unsigned char> packet);

// The receives into `packet` (each sender into `from`) look for the unit's
// answer; one box under the probe's caption tells the outcome; then the
// socket and the start-up are released. After a failed SendProbe
// (INVALID_SOCKET) only the outcome is shown.
void CollectAnswer(net::Reporter& reporter, ws::SOCKET& socket, ws::sockaddr& from, ws::u_long unitAddress,
                   std::span<unsigned char> packet);

// A received datagram is the unit's answer only when it carries at least one
// byte and comes from the unit's address (network byte order) and port 161.
bool IsAnswerFromUnit(int received, const ws::sockaddr& from, ws::u_long unitAddress);

}  // namespace snmp
