#include "ThreeLinks.h"

#include "NetworkPlan.h"
#include "RawUdp.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netns {

namespace {

constexpr auto kArrival = std::chrono::milliseconds(10000);
constexpr std::size_t kRepliesPerConfigure = 5;
// A datagram sent on a link after the tool's: once it is in, everything the
// tool sent on that link before it is too.
constexpr std::uint16_t kSentinelPort = 6767;

}  // namespace

ThreeLinks::ThreeLinks(const PrivateNetwork& network, const TempDir& dir)
    : office{"office", plan::kOfficeInterface,
             std::make_unique<FakeUnit>(FarEnd{network.OfficeNamespace(), plan::kOfficePeerInterface}, dir,
                                           "office")},
      unit{"unit", plan::kToolInterface, std::make_unique<FakeUnit>(network, dir, "unit")},
      down{"down", plan::kDownInterface,
           std::make_unique<FakeUnit>(FarEnd{network.DownNamespace(), plan::kDownPeerInterface}, dir, "down")},
      m_network(network) {}

std::string ThreeLinks::Start() {
    const RunResult route = RunProgram(m_network.InTool({"ip", "route", "get", plan::kLimitedBroadcast}));
    if (route.Both().find(std::string("dev ") + plan::kOfficeInterface) == std::string::npos)
        return "the limited broadcast is not routed to the office: " + route.Both();
    for (Link* link : {&office, &unit, &down})
        if (std::string error = link->fakeUnit->Listen(); !error.empty()) return link->name + (": " + error);
    return "";
}

std::vector<ReceivedDatagram> ThreeLinks::RepliesOn(Link& link) {
    const auto sentinels = [&] {
        std::size_t count = 0;
        for (const auto& d : link.fakeUnit->Record().datagrams)
            if (d.fromPort == kSentinelPort) ++count;
        return count;
    };
    const std::size_t before = sentinels();
    RawUdp sentinel("0.0.0.0", kSentinelPort, /*broadcast=*/true, link.toolInterface);
    EXPECT_EQ(sentinel.Error(), "");
    EXPECT_EQ(sentinel.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, {0x53}), 0) << link.name;
    EXPECT_TRUE(WaitUntil([&] { return sentinels() > before; }, kArrival)) << link.name << ": " << link.fakeUnit->Log();
    return Replies(link);
}

std::vector<ReceivedDatagram> ThreeLinks::Replies(const Link& link) {
    std::vector<ReceivedDatagram> replies;
    for (auto& d : link.fakeUnit->Record().datagrams)
        if (d.fromPort != kSentinelPort) replies.push_back(std::move(d));
    return replies;
}

std::string ThreeLinks::Refuse(const Link& link, bool* noFilter) const {
    const Argv commands[] = {
        {"nft", "add", "table", "ip", "refusal"},
        {"nft", "add", "chain", "ip", "refusal", "out", "{ type filter hook output priority 0 ; }"},
        {"nft", "add", "rule", "ip", "refusal", "out", "oifname", link.toolInterface, "udp", "sport",
         std::to_string(plan::kBootpServerPort), "drop"},
    };
    *noFilter = false;
    for (const Argv& command : commands) {
        const RunResult result = RunProgram(m_network.InTool(command));
        if (result.exitCode == 0) continue;
        *noFilter = &command == &commands[0];
        return Describe(command) + ": " + result.Both();
    }
    return "";
}

std::string ThreeLinks::PlugInTheDownLink() const {
    if (std::string error = PrivateNetwork::Ip(m_network.ToolNamespace(), {"link", "set", plan::kDownInterface, "up"});
        !error.empty())
        return error;
    const Argv show{"ip", "-o", "link", "show", plan::kDownInterface};
    const bool carrier = WaitUntil(
        [&] { return RunProgram(m_network.InTool(show)).Both().find("LOWER_UP") != std::string::npos; }, kArrival);
    return carrier ? "" : "no carrier on " + std::string(plan::kDownInterface);
}

void ThreeLinks::ExpectNothingOnTheDownLink() const {
    EXPECT_TRUE(down.fakeUnit->Record().listening);
    EXPECT_THAT(Replies(down), ::testing::IsEmpty()) << down.fakeUnit->Log();
}

void ExpectFiveGoldenReplies(const std::vector<ReceivedDatagram>& replies, const std::vector<unsigned char>& golden) {
    ASSERT_EQ(replies.size(), kRepliesPerConfigure);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE("datagram " + std::to_string(i + 1));
        EXPECT_EQ(replies[i].fromPort, plan::kBootpServerPort);
        EXPECT_EQ(replies[i].toAddress, plan::kLimitedBroadcast);
        EXPECT_EQ(replies[i].bytes, golden);
    }
}

}  // namespace netns
