#include "WholeStory.h"

#include "NetworkPlan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace netns::story {

namespace {
using ::testing::ElementsAre;
using Row = std::vector<std::string>;

constexpr std::size_t kRepliesPerConfigure = 5;
}  // namespace

std::string UnitSide::Start() {
    if (std::string error = unit.Listen(); !error.empty()) return "fake unit: " + error;
    if (std::string error = agent.Start(ToolCommunity()); !error.empty()) return "snmpd: " + error;
    if (std::string error = capture.Start(); !error.empty()) return "capture: " + error;
    return "";
}

void ExpectCapturedStory(PacketCapture& capture, const PrivateNetwork& network, const TempDir& dir) {
    ASSERT_EQ(capture.WaitFor("dhcp", kRepliesPerConfigure), "");
    ASSERT_EQ(capture.WaitFor("snmp", 2), "");
    ASSERT_EQ(capture.Stop(), "");

    // Wireshark calls the BOOTP replies "dhcp".
    const auto replies = DecodeFields(dir, capture.File(), "dhcp",
                                      {"udp.srcport", "ip.dst", "udp.dstport", "dhcp.type", "dhcp.ip.your",
                                       "dhcp.hw.mac_addr", "dhcp.option.subnet_mask", "dhcp.option.router"});
    ASSERT_EQ(replies.error, "");
    const Row reply{"67",
                    plan::kLimitedBroadcast,
                    "68",
                    "2",
                    kOfferedAddress,
                    network.UnitMacText(),
                    plan::kSubnetMask,
                    plan::kToolAddress};
    EXPECT_THAT(replies.rows, ElementsAre(reply, reply, reply, reply, reply));

    const auto exchange =
        DecodeFields(dir, capture.File(), "snmp", {"ip.src", "udp.srcport", "ip.dst", "udp.dstport", "snmp.community"});
    ASSERT_EQ(exchange.error, "");
    EXPECT_THAT(exchange.rows, ElementsAre(Row{plan::kToolAddress, "10001", kOfferedAddress, "161", ToolCommunity()},
                                           Row{kOfferedAddress, "161", plan::kToolAddress, "10001", ToolCommunity()}));
}

}  // namespace netns::story
