// The far ends of T's links in the three-network layouts (Layout::ThreeNetworks
// ...): the office O, the unit's segment U and the down link's D, each with a
// fake unit listening on port 68, and what reached each from the tool. Shared
// by the Linux build's scenarios and the Windows build's under Wine.
#pragma once

#include "PrivateNetwork.h"
#include "TempDir.h"
#include "FakeUnit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace netns {

struct Link {
    const char* name;
    const char* toolInterface;  // T's end
    std::unique_ptr<FakeUnit> fakeUnit;
};

class ThreeLinks {
public:
    ThreeLinks(const PrivateNetwork& network, const TempDir& dir);

    // The routing table sends a limited broadcast to the office only (the
    // field case), and a fake unit listens at each far end: "" or what is not so.
    std::string Start();

    // Everything the link's fake unit took from the tool up to now: a sentinel
    // datagram sent on the link after the tool's is waited for first.
    std::vector<ReceivedDatagram> RepliesOn(Link& link);
    // What the link's fake unit took from the tool, without waiting.
    static std::vector<ReceivedDatagram> Replies(const Link& link);

    // A packet filter in T dropping what leaves port 67 by the link's end: a
    // send there fails with EPERM. "" when set; else why not, with
    // `noFilter` set when T has no packet filter at all.
    std::string Refuse(const Link& link, bool* noFilter) const;

    // Brings T's end of the down link up and waits for its carrier: "" or
    // why not.
    std::string PlugInTheDownLink() const;

    // The down link: its far end listens, and nothing reached it.
    void ExpectNothingOnTheDownLink() const;

    Link office;
    Link unit;
    Link down;

private:
    const PrivateNetwork& m_network;
};

// Five replies, each `golden`, from port 67 to the limited broadcast.
void ExpectFiveGoldenReplies(const std::vector<ReceivedDatagram>& replies, const std::vector<unsigned char>& golden);

}  // namespace netns
