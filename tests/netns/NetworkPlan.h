// The addresses and ports of the private test network, in one place. The
// tool's side T and the unit's side U are joined by one veth pair; nothing
// else is reachable from either side.
#pragma once

#include <cstdint>

namespace netns::plan {

// T's end of the veth pair carries the tool's address; a route for the limited
// broadcast address points out through it.
inline constexpr const char* kToolInterface = "tool0";
inline constexpr const char* kToolAddress = "10.77.0.1";

// U's end: a hardware address with one of the unit maker prefixes, and no IP
// address until a test (or the fake unit, from a BOOTP reply) gives it one.
inline constexpr const char* kUnitInterface = "unit0";
inline constexpr unsigned char kUnitMacSuffix[3] = {0x00, 0x00, 0x01};
inline constexpr const char* kUnitAddress = "10.77.0.2";   // for tests that give U an address up front
inline constexpr const char* kThirdAddress = "10.77.0.3";  // a second address in U: some other sender

// The administrator's machine on several networks (Layout::ThreeNetworks...):
// T's end toward U as above, beside it the office network O, which holds the
// default route (so the routing table alone would send a limited broadcast
// there only), and a third link D whose end in T stays down.
inline constexpr const char* kOfficeInterface = "office0";
inline constexpr const char* kOfficePeerInterface = "desk0";
inline constexpr const char* kOfficeAddress = "10.77.8.1";
inline constexpr const char* kOfficeGateway = "10.77.8.254";
inline constexpr const char* kDownInterface = "idle0";
inline constexpr const char* kDownPeerInterface = "far0";

inline constexpr int kPrefixLength = 24;
inline constexpr const char* kSubnetMask = "255.255.255.0";

// The ports and the destination of the tool's datagrams, as seen on the wire.
inline constexpr std::uint16_t kBootpServerPort = 67;
inline constexpr std::uint16_t kBootpClientPort = 68;
inline constexpr const char* kLimitedBroadcast = "255.255.255.255";
inline constexpr std::uint16_t kProbeLocalPort = 10001;
inline constexpr std::uint16_t kSnmpPort = 161;

}  // namespace netns::plan
