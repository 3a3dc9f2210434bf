// The private network itself: what the end-to-end tests rely on, shown with
// plain sockets and the real programs, without the tool's code.
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PacketCapture.h"
#include "PrivateNetworkTest.h"
#include "RawUdp.h"
#include "SnmpAgent.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace netns {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr auto kArrival = std::chrono::milliseconds(5000);

class HarnessSelfTest : public PrivateNetworkTest {
protected:
    std::string UnitIp(const Argv& args) {
        Argv argv{"ip", "-n", Network().UnitNamespace()};
        argv.insert(argv.end(), args.begin(), args.end());
        return netns::RunProgram(argv).output;
    }
};

TEST_F(HarnessSelfTest, UnitSideStartsWithItsMakerHardwareAddressAndNoIpAddress) {
    EXPECT_THAT(UnitIp({"-o", "link", "show", plan::kUnitInterface}), HasSubstr(Network().UnitMacText()));
    EXPECT_EQ(UnitIp({"-4", "-o", "address", "show", "dev", plan::kUnitInterface}), "");
}

TEST_F(HarnessSelfTest, FakeUnitTakesTheBroadcastReplyForItsHardwareAddressAndConfiguresItself) {
    FakeUnit fakeUnit(Network(), Dir());
    ASSERT_EQ(fakeUnit.Listen(), "");

    // From T, as the tool would send it: port 67 to the limited broadcast address.
    RawUdp server("0.0.0.0", plan::kBootpServerPort, /*broadcast=*/true);
    ASSERT_EQ(server.Error(), "");
    auto otherMac = Network().UnitHardwareAddress();
    otherMac[5] ^= 0xff;
    const auto forOther =
        golden::BootpReplyFor(golden::AddressBytes("10.77.0.30"), golden::AddressBytes(plan::kSubnetMask),
                              golden::AddressBytes(plan::kToolAddress), otherMac);
    const auto forUnit =
        golden::BootpReplyFor(golden::AddressBytes("10.77.0.20"), golden::AddressBytes(plan::kSubnetMask),
                              golden::AddressBytes(plan::kToolAddress), Network().UnitHardwareAddress());
    ASSERT_EQ(server.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, forOther), 0);
    ASSERT_EQ(server.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, forUnit), 0);

    ASSERT_TRUE(WaitUntil([&] { return !fakeUnit.Record().configured.empty(); }, kArrival)) << fakeUnit.Log();
    const auto record = fakeUnit.Record();
    ASSERT_EQ(record.datagrams.size(), 2u);
    for (const auto& d : record.datagrams) {
        EXPECT_EQ(d.fromAddress, plan::kToolAddress);
        EXPECT_EQ(d.fromPort, plan::kBootpServerPort);
        EXPECT_EQ(d.toAddress, plan::kLimitedBroadcast);
    }
    EXPECT_EQ(record.datagrams[0].bytes, forOther);
    EXPECT_EQ(record.datagrams[1].bytes, forUnit);
    ASSERT_EQ(record.configured.size(), 1u);
    EXPECT_EQ(record.configured[0], "address=10.77.0.20/24 router=10.77.0.1");
    EXPECT_THAT(UnitIp({"-4", "-o", "address", "show", "dev", plan::kUnitInterface}), HasSubstr("10.77.0.20/24"));
    EXPECT_THAT(UnitIp({"route", "show", "default"}), HasSubstr("via 10.77.0.1"));
}

TEST_F(HarnessSelfTest, AgentAnswersFromTheToolsSideOnlyForItsCommunity) {
    GiveUnitAddress(plan::kUnitAddress);
    SnmpAgent agent(Network(), Dir());
    ASSERT_EQ(agent.Start(ToolCommunity()), "");

    RawUdp probe("0.0.0.0", plan::kProbeLocalPort);
    ASSERT_EQ(probe.Error(), "");
    ASSERT_EQ(probe.SendTo(plan::kUnitAddress, plan::kSnmpPort, golden::ProbeRequestFor(ToolCommunity())), 0);
    const auto answer = probe.Receive(kArrival);
    ASSERT_TRUE(answer.has_value()) << agent.Log();
    EXPECT_EQ(answer->fromAddress, plan::kUnitAddress);
    EXPECT_EQ(answer->fromPort, plan::kSnmpPort);
    EXPECT_EQ(answer->bytes.at(0), 0x30);  // an SNMP message

    ASSERT_EQ(probe.SendTo(plan::kUnitAddress, plan::kSnmpPort, golden::ProbeRequestFor(ToolCommunity() + "-not")), 0);
    // An answer that must not come leaves no state to wait for: a second is
    // given for one to show.
    EXPECT_FALSE(probe.Receive(std::chrono::milliseconds(1000)).has_value());
}

TEST_F(HarnessSelfTest, FakeUnitSendsFromAThirdAddressWhenAsked) {
    GiveUnitAddress(plan::kThirdAddress);
    RawUdp tool("0.0.0.0", plan::kProbeLocalPort);
    ASSERT_EQ(tool.Error(), "");
    FakeUnit sender(Network(), Dir(), "sender");
    ASSERT_EQ(sender.Send(plan::kThirdAddress, plan::kSnmpPort, plan::kToolAddress, plan::kProbeLocalPort),
              "");
    const auto datagram = tool.Receive(kArrival);
    ASSERT_TRUE(datagram.has_value()) << sender.Log();
    EXPECT_EQ(datagram->fromAddress, plan::kThirdAddress);
    EXPECT_EQ(datagram->fromPort, plan::kSnmpPort);
    EXPECT_EQ(datagram->bytes.size(), 1u);
}

TEST_F(HarnessSelfTest, CaptureOnTheUnitsSideDecodesABroadcastReply) {
    PacketCapture capture(Network(), Dir());
    ASSERT_EQ(capture.Start(), "");
    RawUdp server("0.0.0.0", plan::kBootpServerPort, /*broadcast=*/true);
    ASSERT_EQ(server.Error(), "");
    ASSERT_EQ(
        server.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort,
                      golden::BootpReplyFor(golden::AddressBytes("10.77.0.20"), golden::AddressBytes(plan::kSubnetMask),
                                            golden::AddressBytes(plan::kToolAddress), Network().UnitHardwareAddress())),
        0);
    ASSERT_EQ(capture.WaitFor("dhcp", 1), "");
    ASSERT_EQ(capture.Stop(), "");

    // Wireshark names the BOOTP fields "dhcp".
    const auto decoded = DecodeFields(
        Dir(), capture.File(), "dhcp",
        {"udp.srcport", "ip.dst", "dhcp.ip.your", "dhcp.hw.mac_addr", "dhcp.option.subnet_mask", "dhcp.option.router"});
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.rows.size(), 1u);
    EXPECT_EQ(decoded.rows[0],
              (std::vector<std::string>{"67", plan::kLimitedBroadcast, "10.77.0.20", Network().UnitMacText(),
                                        plan::kSubnetMask, plan::kToolAddress}));
}

class IsolatedHarnessSelfTest : public PrivateNetworkTest {
protected:
    Layout NetworkLayout() const override { return Layout::ToolAlone; }
};

TEST_F(IsolatedHarnessSelfTest, ToolSideAloneHasNoRouteForABroadcast) {
    RawUdp server("0.0.0.0", plan::kBootpServerPort, /*broadcast=*/true);
    ASSERT_EQ(server.Error(), "");
    EXPECT_EQ(server.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, std::vector<unsigned char>(300)),
              ENETUNREACH);
}

}  // namespace
}  // namespace netns
