// The whole story on the unit's side, as the Linux and the Windows build's
// scenarios both tell it: Configure with an address offered to the unit, the
// fake unit configuring itself from the reply, then Verify against snmpd at
// that address; a capture in U shows what crossed the wire.
#pragma once

#include "PacketCapture.h"
#include "PrivateNetwork.h"
#include "SnmpAgent.h"
#include "TempDir.h"
#include "FakeUnit.h"

#include <string>

namespace netns::story {

inline constexpr const char* kOfferedAddress = "10.77.0.20";
// What the fake unit records once it has configured itself from the reply.
inline constexpr const char* kConfigured = "address=10.77.0.20/24 router=10.77.0.1";

// The pieces in U: the fake unit, snmpd, the capture.
struct UnitSide {
    UnitSide(const PrivateNetwork& network, const TempDir& dir)
        : unit(network, dir), agent(network, dir), capture(network, dir) {}

    // The fake unit listening, snmpd answering the tool's community, the
    // capture running, in that order: "" or why the first that failed did not.
    std::string Start();

    FakeUnit unit;
    SnmpAgent agent;
    PacketCapture capture;
};

// Waits for the five BOOTP replies and the probe's exchange, stops the
// capture and decodes it: each reply from port 67 to the limited broadcast
// on port 68, a Boot Reply with the offered address, U's hardware address,
// the plan's subnet mask and T as the router; the probe from the tool's port
// 10001 to the offered address's port 161 and the agent's answer back, both
// with the tool's community.
void ExpectCapturedStory(PacketCapture& capture, const PrivateNetwork& network, const TempDir& dir);

}  // namespace netns::story
