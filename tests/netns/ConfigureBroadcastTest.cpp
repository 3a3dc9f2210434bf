// Admin > Configure end to end: the dialog's four fields, the broadcast from
// T, and what the unit's side receives on port 68.
#include "AddressBytes.h"
#include "ExpectedCalls.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "RawUdp.h"
#include "ToolFlowTest.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <tarvelo/Settings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netns {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using C = ws::testing::Call;

constexpr auto kArrival = std::chrono::milliseconds(10000);
constexpr std::size_t kRepliesPerConfigure = 5;
// A datagram sent after the tool's: once it is in, everything before it is too.
constexpr std::uint16_t kSentinelPort = 6767;

const std::vector<C> kOneBroadcast = testcalls::OneBroadcast();

// A hardware address with the second maker prefix, not U's.
std::array<unsigned char, 6> OtherUnitMac() {
    const auto& prefix = settings::kUnitMakerPrefixes[1];
    return {prefix[0], prefix[1], prefix[2], 0xAB, 0xCD, 0xEF};
}

class ConfigureBroadcastTest : public ToolFlowTest {
protected:
    void SetUp() override {
        ToolFlowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_fakeUnit = std::make_unique<FakeUnit>(Network(), Dir());
        ASSERT_EQ(m_fakeUnit->Listen(), "");
    }
    void TearDown() override {
        m_fakeUnit.reset();
        ToolFlowTest::TearDown();
    }

    // Everything the fake unit received from the tool (port 67) up to now.
    std::vector<ReceivedDatagram> RepliesReceived() {
        RawUdp sentinel("0.0.0.0", kSentinelPort, /*broadcast=*/true);
        EXPECT_EQ(sentinel.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, {0x53}), 0);
        const auto sentinelIn = [&] {
            for (const auto& d : m_fakeUnit->Record().datagrams)
                if (d.fromPort == kSentinelPort) return true;
            return false;
        };
        EXPECT_TRUE(WaitUntil(sentinelIn, kArrival)) << m_fakeUnit->Log();
        std::vector<ReceivedDatagram> replies;
        for (auto& d : m_fakeUnit->Record().datagrams)
            if (d.fromPort != kSentinelPort) replies.push_back(std::move(d));
        return replies;
    }

    void ExpectGoldenReplies(const std::vector<ReceivedDatagram>& replies, std::size_t first,
                             const std::vector<unsigned char>& golden) {
        for (std::size_t i = first; i < first + kRepliesPerConfigure && i < replies.size(); ++i) {
            SCOPED_TRACE("datagram " + std::to_string(i + 1));
            EXPECT_EQ(replies[i].fromAddress, plan::kToolAddress);
            EXPECT_EQ(replies[i].fromPort, plan::kBootpServerPort);
            EXPECT_EQ(replies[i].toAddress, plan::kLimitedBroadcast);
            EXPECT_EQ(replies[i].bytes.size(), golden::kBootpReplySize);
            EXPECT_EQ(replies[i].bytes, golden);
        }
    }

    std::unique_ptr<FakeUnit> m_fakeUnit;
};

struct ConfigureCase {
    const char* name;
    bool unitsOwnHardwareAddress;  // else the other maker prefix's
    const char* ipAddress;
    const char* subnetMask;
};

const ConfigureCase kConfigureCases[] = {
    {"ForTheUnitOnThisSegment", true, "10.77.0.20", "255.255.255.0"},
    {"ForAnotherUnitWithTheOtherMakerPrefix", false, "10.77.1.9", "255.255.0.0"},
};

void PrintTo(const ConfigureCase& row, std::ostream* os) { *os << row.name; }

class ConfigureGo : public ConfigureBroadcastTest, public ::testing::WithParamInterface<ConfigureCase> {};

// Go with good fields: exactly five 300-byte datagrams from port 67 to
// 255.255.255.255 port 68, each the reply worked out from the typed fields.
TEST_P(ConfigureGo, FiveGoldenRepliesFromPort67ToTheLimitedBroadcast) {
    const auto& row = GetParam();
    const auto mac = row.unitsOwnHardwareAddress ? Network().UnitHardwareAddress() : OtherUnitMac();
    const Fields fields = UnitFields(row.ipAddress)
                              .With(&Fields::mask, row.subnetMask)
                              .With(&Fields::hardware, test::HardwareText(mac, /*capitals=*/true));

    ASSERT_TRUE(Configure(fields));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_EQ(ws::testing::CallSequence(), kOneBroadcast);
    EXPECT_EQ(ws::testing::StartCount(), 0);
    const auto replies = RepliesReceived();
    ASSERT_EQ(replies.size(), kRepliesPerConfigure);
    ExpectGoldenReplies(replies, 0, typed::GoldenReply(fields));
    // Only the unit whose hardware address the reply carries takes it.
    EXPECT_EQ(m_fakeUnit->Record().configured.size(), row.unitsOwnHardwareAddress ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(FourGoodFields, ConfigureGo, ::testing::ValuesIn(kConfigureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigureBroadcastTest, CancelSendsNothing) {
    ASSERT_TRUE(Configure(UnitFields("10.77.0.20"), /*pressGo=*/false));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_THAT(ws::testing::CallSequence(), IsEmpty());
    EXPECT_THAT(RepliesReceived(), IsEmpty());
}

// Each Configure is a broadcast of its own: its own socket and start-up, five
// replies each carrying that Configure's fields.
TEST_F(ConfigureBroadcastTest, TwoConfiguresAreTwoIndependentBroadcasts) {
    const auto first = UnitFields("10.77.0.20");
    const auto second = UnitFields("10.77.0.21");

    ASSERT_TRUE(Configure(first));
    ASSERT_TRUE(Configure(second));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    std::vector<C> twice = kOneBroadcast;
    twice.insert(twice.end(), kOneBroadcast.begin(), kOneBroadcast.end());
    EXPECT_EQ(ws::testing::CallSequence(), twice);
    const auto log = ws::testing::CallLog();
    ASSERT_EQ(log.size(), twice.size());
    EXPECT_NE(log[1].socket, INVALID_SOCKET);
    EXPECT_EQ(log[1].socket, log[9].socket) << "the first broadcast closes its own socket";
    EXPECT_EQ(log[12].socket, log[20].socket) << "the second broadcast closes its own socket";

    const auto replies = RepliesReceived();
    ASSERT_EQ(replies.size(), 2 * kRepliesPerConfigure);
    ExpectGoldenReplies(replies, 0, typed::GoldenReply(first));
    ExpectGoldenReplies(replies, kRepliesPerConfigure, typed::GoldenReply(second));
    EXPECT_THAT(m_fakeUnit->Record().configured,
                ElementsAre("address=10.77.0.20/24 router=10.77.0.1", "address=10.77.0.21/24 router=10.77.0.1"));
}

}  // namespace
}  // namespace netns
