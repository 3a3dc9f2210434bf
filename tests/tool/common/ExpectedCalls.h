// The socket calls the two commands make, in order, as the sockets layer's
// log records them: the set-up each climbs, the five sends of a broadcast,
// and what is released after a failure.
#pragma once

#include <winsock/Testing.h>

#include <cstddef>
#include <vector>

namespace testcalls {

using C = ws::testing::Call;
using Calls = std::vector<C>;

// Configure: start-up, socket, the broadcast option, bind to port 67.
inline const Calls kBroadcastSetUp{C::WSAStartup, C::socket, C::setsockopt, C::bind};
// Verify: start-up, socket, the broadcast option, non-blocking, bind to port
// 10001, the request.
inline const Calls kProbeStart{C::WSAStartup, C::socket, C::setsockopt, C::ioctlsocket, C::bind, C::sendto};

inline constexpr std::size_t kBroadcastSends = 5;

inline const Calls kNoRelease{};
inline const Calls kCleanup{C::WSACleanup};
inline const Calls kCloseCleanup{C::closesocket, C::WSACleanup};

// The first n calls of a sequence.
inline Calls First(const Calls& calls, std::size_t n) { return {calls.begin(), calls.begin() + long(n)}; }

inline Calls Then(Calls calls, const Calls& rest) {
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// The broadcast's set-up and its five sends.
inline Calls BroadcastSends() {
    Calls calls = kBroadcastSetUp;
    calls.insert(calls.end(), kBroadcastSends, C::sendto);
    return calls;
}

// One whole Configure: set-up, five sends, socket closed, Windows Sockets
// cleaned up.
inline Calls OneBroadcast() { return Then(BroadcastSends(), kCloseCleanup); }

}  // namespace testcalls
