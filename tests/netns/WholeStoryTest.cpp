// The whole story through the dialog and both commands: the unit stand-in
// takes the reply addressed to its hardware address and configures itself,
// snmpd answers there, and Verify reports the unit active. A capture on the
// unit's side, decoded by Wireshark, shows what crossed the wire.
#include "NetworkPlan.h"
#include "PacketCapture.h"
#include "SnmpAgent.h"
#include "ToolFlowTest.h"
#include "UnitStandIn.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netns {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::vector<std::string>;

constexpr const char* kOfferedAddress = "10.77.0.20";
constexpr auto kConfigured = std::chrono::milliseconds(10000);

class WholeStoryTest : public ToolFlowTest {};

TEST_F(WholeStoryTest, ConfigureThenVerifyFindsTheUnitActive) {
    UnitStandIn unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    SnmpAgent agent(Network(), Dir());
    ASSERT_EQ(agent.Start(ToolCommunity()), "");
    PacketCapture capture(Network(), Dir());
    ASSERT_EQ(capture.Start(), "");

    ASSERT_TRUE(Configure(UnitFields(kOfferedAddress)));
    ASSERT_TRUE(WaitUntil([&] { return !unit.Record().configured.empty(); }, kConfigured)) << unit.Log();
    EXPECT_THAT(unit.Record().configured, ElementsAre("address=10.77.0.20/24 router=10.77.0.1"));

    ASSERT_TRUE(Verify());
    EXPECT_THAT(BoxTexts(), ElementsAre(kUnitActive));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, kProbeCaption);

    ASSERT_EQ(capture.WaitFor("dhcp", 5), "");
    ASSERT_EQ(capture.WaitFor("snmp", 2), "");
    ASSERT_EQ(capture.Stop(), "");

    // Five BOOTP replies (Wireshark calls the protocol "dhcp"): from port 67 to
    // the limited broadcast, the typed address and hardware address, the
    // subnet mask and router options and nothing else.
    const auto replies = DecodeFields(Dir(), capture.File(), "dhcp",
                                      {"udp.srcport", "ip.dst", "udp.dstport", "dhcp.type", "dhcp.ip.your",
                                       "dhcp.hw.mac_addr", "dhcp.option.subnet_mask", "dhcp.option.router",
                                       "dhcp.option.end", "dhcp.id"});
    ASSERT_EQ(replies.error, "");
    // xid: the wire bytes 78 56 34 12 read in network order.
    const Row reply{"67", plan::kLimitedBroadcast, "68", "2", kOfferedAddress, Network().UnitMacText(),
                    plan::kSubnetMask, plan::kToolAddress, "255", "0x78563412"};
    EXPECT_THAT(replies.rows, ElementsAre(reply, reply, reply, reply, reply));
    const auto replyDetails = DecodeVerbose(Dir(), capture.File(), "dhcp");
    ASSERT_EQ(replyDetails.error, "");
    std::size_t options = 0;
    for (auto at = replyDetails.verbose.find("Option: ("); at != std::string::npos;
         at = replyDetails.verbose.find("Option: (", at + 1))
        ++options;
    EXPECT_EQ(options, 5u * 3u) << "subnet mask, router and end, and no other option, in each reply";
    EXPECT_THAT(replyDetails.verbose, HasSubstr("Boot Reply"));

    // The probe and the agent's answer, between the tool's port 10001 and the
    // unit's new address.
    const auto exchange = DecodeFields(Dir(), capture.File(), "snmp",
                                       {"ip.src", "udp.srcport", "ip.dst", "udp.dstport", "snmp.community"});
    ASSERT_EQ(exchange.error, "");
    EXPECT_THAT(exchange.rows,
                ElementsAre(Row{plan::kToolAddress, "10001", kOfferedAddress, "161", ToolCommunity()},
                            Row{kOfferedAddress, "161", plan::kToolAddress, "10001", ToolCommunity()}));
    const auto details = DecodeVerbose(Dir(), capture.File(), "snmp");
    ASSERT_EQ(details.error, "");
    EXPECT_THAT(details.verbose, HasSubstr("get-request"));
    EXPECT_THAT(details.verbose, HasSubstr("get-response"));
}

}  // namespace
}  // namespace netns
