// The ports of the tool's port helper (porthelper/): the one it binds, the
// BOOTP server port, and the one it sends to, the client port; for the tests
// of the layer binding and sending through it.
#pragma once

#include "net/BootpReply.h"

namespace helperports {

inline constexpr int kFirst = bootp::kServerPortNumber;
inline constexpr int kDestinationPort = bootp::kClientPortNumber;

// A privileged port the helper may not bind.
inline constexpr int OtherPrivilegedPort() { return kFirst == 1023 ? 1022 : 1023; }

}  // namespace helperports
