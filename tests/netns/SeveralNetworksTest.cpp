// Admin > Configure on an administrator's machine that is on several networks
// at once: T on the office network O, which holds the default route (so the
// routing table alone sends a limited broadcast there only), on the unit's
// segment U, its end addressed in the unit's network or not at all, and on a
// third link toward D whose end is down. The five replies leave on each link
// that is up, the down one gets nothing, and the tool's calls and boxes are
// those of a machine with one network. A packet filter that refuses the
// replies on one link shows the send's boxes, and the other link still gets
// every reply.
#include "ExpectedCalls.h"
#include "FaultRow.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "RawUdp.h"
#include "ToolFlowTest.h"
#include "UnitStandIn.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace netns {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using C = ws::testing::Call;

constexpr auto kArrival = std::chrono::milliseconds(10000);
constexpr std::size_t kRepliesPerConfigure = 5;
// A datagram sent on a link after the tool's: once it is in, everything the
// tool sent on that link before it is too.
constexpr std::uint16_t kSentinelPort = 6767;
constexpr const char* kOfferedAddress = "10.77.0.20";

const std::vector<C> kOneBroadcast = testcalls::OneBroadcast();

// One far end of T's links: the stand-in there, and T's interface toward it.
struct Link {
    const char* name;
    const char* toolInterface;
    std::unique_ptr<UnitStandIn> standIn;
};

class SeveralNetworksTest : public ToolFlowTest {
protected:
    void SetUp() override {
        ToolFlowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The field case: the routing table sends the limited broadcast to the office only.
        const RunResult route = RunProgram(Network().InTool({"ip", "route", "get", plan::kLimitedBroadcast}));
        ASSERT_THAT(route.Both(), HasSubstr(std::string("dev ") + plan::kOfficeInterface));

        m_office = Start("office", {Network().OfficeNamespace(), plan::kOfficePeerInterface}, plan::kOfficeInterface);
        m_unit = Start("unit", {Network().UnitNamespace(), plan::kUnitInterface}, plan::kToolInterface);
        m_down = Start("down", {Network().DownNamespace(), plan::kDownPeerInterface}, plan::kDownInterface);
    }
    void TearDown() override {
        m_office.standIn.reset();
        m_unit.standIn.reset();
        m_down.standIn.reset();
        ToolFlowTest::TearDown();
    }

    Link Start(const char* name, const FarEnd& where, const char* toolInterface) {
        Link link{name, toolInterface, std::make_unique<UnitStandIn>(where, Dir(), name)};
        const std::string error = link.standIn->Listen();
        EXPECT_EQ(error, "") << name;
        return link;
    }

    // Everything the link's stand-in received from the tool up to now.
    std::vector<ReceivedDatagram> RepliesOn(Link& link) {
        RawUdp sentinel("0.0.0.0", kSentinelPort, /*broadcast=*/true, link.toolInterface);
        EXPECT_EQ(sentinel.Error(), "");
        EXPECT_EQ(sentinel.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, {0x53}), 0) << link.name;
        const auto sentinelIn = [&] {
            for (const auto& d : link.standIn->Record().datagrams)
                if (d.fromPort == kSentinelPort) return true;
            return false;
        };
        EXPECT_TRUE(WaitUntil(sentinelIn, kArrival)) << link.name << ": " << link.standIn->Log();
        return Replies(link);
    }

    static std::vector<ReceivedDatagram> Replies(const Link& link) {
        std::vector<ReceivedDatagram> replies;
        for (auto& d : link.standIn->Record().datagrams)
            if (d.fromPort != kSentinelPort) replies.push_back(std::move(d));
        return replies;
    }

    // Five replies, each the one worked out from the typed fields, from port
    // 67 to the limited broadcast's port 68.
    void ExpectFiveGoldenReplies(const std::vector<ReceivedDatagram>& replies, const TypedFields& fields) {
        ASSERT_EQ(replies.size(), kRepliesPerConfigure);
        const auto golden =
            golden::BootpReplyFor(golden::AddressBytes(fields.ipAddress), golden::AddressBytes(fields.subnetMask),
                                  golden::AddressBytes(fields.gateway), Network().UnitHardwareAddress());
        for (std::size_t i = 0; i < replies.size(); ++i) {
            SCOPED_TRACE("datagram " + std::to_string(i + 1));
            EXPECT_EQ(replies[i].fromPort, plan::kBootpServerPort);
            EXPECT_EQ(replies[i].toAddress, plan::kLimitedBroadcast);
            EXPECT_EQ(replies[i].bytes, golden);
        }
    }

    // The down link: its far end is listening, and nothing reached it.
    void ExpectNothingOnTheDownLink() {
        EXPECT_TRUE(m_down.standIn->Record().listening);
        EXPECT_THAT(Replies(m_down), IsEmpty()) << m_down.standIn->Log();
    }

    Link m_office;
    Link m_unit;
    Link m_down;
};

// ---- Every link that is up gets the five replies ------------------------------

struct LayoutRow {
    const char* name;
    Layout layout;
    bool unitLinkAddressed;
};

void PrintTo(const LayoutRow& row, std::ostream* os) { *os << row.name; }

const LayoutRow kLayoutRows[] = {
    {"UnitLinkAddressedInTheUnitsNetwork", Layout::ThreeNetworks, true},
    {"UnitLinkWithNoAddress", Layout::ThreeNetworksUnitUnaddressed, false},
};

class EveryLinkUp : public SeveralNetworksTest, public ::testing::WithParamInterface<LayoutRow> {
protected:
    Layout NetworkLayout() const override { return GetParam().layout; }
};

TEST_P(EveryLinkUp, GetsFiveGoldenRepliesAndTheDownLinkNothing) {
    const TypedFields fields = UnitFields(kOfferedAddress);

    ASSERT_TRUE(Configure(fields));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_EQ(ws::testing::CallSequence(), kOneBroadcast);
    for (const auto& r : ws::testing::CallLog()) {
        if (r.call == C::sendto) {
            EXPECT_EQ(r.result, int(golden::kBootpReplySize));
        }
    }
    EXPECT_EQ(ws::testing::StartCount(), 0);

    const auto unitReplies = RepliesOn(m_unit);
    ExpectFiveGoldenReplies(unitReplies, fields);
    if (GetParam().unitLinkAddressed) {
        for (const auto& reply : unitReplies) EXPECT_EQ(reply.fromAddress, plan::kToolAddress);
    }
    EXPECT_EQ(m_unit.standIn->Record().configured.size(), 1u) << "the unit took its reply";
    ExpectFiveGoldenReplies(RepliesOn(m_office), fields);
    ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeLinks, EveryLinkUp, ::testing::ValuesIn(kLayoutRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A link that refuses the replies -----------------------------------------

struct RefusalRow {
    const char* name;
    bool officeRefuses;  // else the unit's link
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.name; }

const RefusalRow kRefusalRows[] = {
    {"OfficeLinkRefusesUnitLinkTakes", true},
    {"UnitLinkRefusesOfficeLinkTakes", false},
};

class OneLinkRefuses : public SeveralNetworksTest, public ::testing::WithParamInterface<RefusalRow> {
protected:
    Layout NetworkLayout() const override { return Layout::ThreeNetworks; }

    // A packet filter in T dropping what leaves port 67 on one interface: the
    // send there fails with EPERM.
    void RefuseOn(const char* interface) {
        const Argv commands[] = {
            {"nft", "add", "table", "ip", "refusal"},
            {"nft", "add", "chain", "ip", "refusal", "out", "{ type filter hook output priority 0 ; }"},
            {"nft", "add", "rule", "ip", "refusal", "out", "oifname", interface, "udp", "sport",
             std::to_string(plan::kBootpServerPort), "drop"},
        };
        for (const Argv& command : commands) {
            const RunResult result = RunProgram(Network().InTool(command));
            if (result.exitCode != 0 && &command == &commands[0])
                GTEST_SKIP() << "no packet filter in the tool's namespace: " << Describe(command) << ": "
                             << result.Both();
            ASSERT_EQ(result.exitCode, 0) << Describe(command) << ": " << result.Both();
        }
    }
};

TEST_P(OneLinkRefuses, EachSendShowsItsBoxesAndTheOtherLinkGetsEveryReply) {
    const RefusalRow& row = GetParam();
    Link& refusing = row.officeRefuses ? m_office : m_unit;
    Link& taking = row.officeRefuses ? m_unit : m_office;
    RefuseOn(refusing.toolInterface);
    if (IsSkipped() || HasFatalFailure()) return;
    const TypedFields fields = UnitFields(kOfferedAddress);

    ASSERT_TRUE(Configure(fields));

    const testfaults::FaultRow sends{row.name,
                                     testfaults::Command::Configure,
                                     C::sendto,
                                     "sendto failure",
                                     testcalls::BroadcastSends(),
                                     testcalls::kCloseCleanup};
    testboxes::ExpectBoxes(m_boxes, testfaults::CommandBoxes(sends, "WSAEACCES:", {0, 1, 2, 3, 4}), kAppName);
    EXPECT_EQ(ws::testing::CallSequence(), kOneBroadcast);
    for (const auto& r : ws::testing::CallLog()) {
        if (r.call != C::sendto) continue;
        EXPECT_EQ(r.result, SOCKET_ERROR);
        EXPECT_EQ(r.error, WSAEACCES);
    }
    EXPECT_EQ(ws::testing::StartCount(), 0);

    ExpectFiveGoldenReplies(RepliesOn(taking), fields);
    EXPECT_THAT(RepliesOn(refusing), IsEmpty());
    ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeLinks, OneLinkRefuses, ::testing::ValuesIn(kRefusalRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netns
