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
#include "ThreeLinks.h"
#include "ToolFlowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace netns {
namespace {

using ::testing::IsEmpty;
using C = ws::testing::Call;

constexpr const char* kOfferedAddress = "10.77.0.20";
constexpr long kRepliesPerConfigure = 5;

const std::vector<C> kOneBroadcast = testcalls::OneBroadcast();

class SeveralNetworksTest : public ToolFlowTest {
protected:
    void SetUp() override {
        ToolFlowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_links = std::make_unique<ThreeLinks>(Network(), Dir());
        ASSERT_EQ(m_links->Start(), "");
    }
    void TearDown() override {
        m_links.reset();
        ToolFlowTest::TearDown();
    }

    std::unique_ptr<ThreeLinks> m_links;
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
    const Fields fields = UnitFields(kOfferedAddress);

    ASSERT_TRUE(Configure(fields));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_EQ(ws::testing::CallSequence(), kOneBroadcast);
    for (const auto& r : ws::testing::CallLog()) {
        if (r.call == C::sendto) {
            EXPECT_EQ(r.result, int(golden::kBootpReplySize));
        }
    }
    EXPECT_EQ(ws::testing::StartCount(), 0);

    const auto unitReplies = m_links->RepliesOn(m_links->unit);
    ExpectFiveGoldenReplies(unitReplies, typed::GoldenReply(fields));
    if (GetParam().unitLinkAddressed) {
        for (const auto& reply : unitReplies) EXPECT_EQ(reply.fromAddress, plan::kToolAddress);
    }
    EXPECT_EQ(m_links->unit.fakeUnit->Record().configured.size(), 1u) << "the unit took its reply";
    ExpectFiveGoldenReplies(m_links->RepliesOn(m_links->office), typed::GoldenReply(fields));
    m_links->ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeLinks, EveryLinkUp, ::testing::ValuesIn(kLayoutRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A link that comes up while the program runs -------------------------------

class LinkPluggedIn : public SeveralNetworksTest {
protected:
    Layout NetworkLayout() const override { return Layout::ThreeNetworks; }
};

// The interfaces are read for each Configure: a link that has come up since
// the last one gets the next one's replies.
TEST_F(LinkPluggedIn, GetsTheNextConfiguresReplies) {
    const Fields first = UnitFields(kOfferedAddress);
    const Fields second = UnitFields("10.77.0.21");

    ASSERT_TRUE(Configure(first));
    ExpectFiveGoldenReplies(m_links->RepliesOn(m_links->unit), typed::GoldenReply(first));
    m_links->ExpectNothingOnTheDownLink();
    ASSERT_EQ(m_links->PlugInTheDownLink(), "");
    ASSERT_TRUE(Configure(second));

    EXPECT_THAT(BoxTexts(), IsEmpty());
    ExpectFiveGoldenReplies(m_links->RepliesOn(m_links->down), typed::GoldenReply(second));
    const auto unitReplies = m_links->RepliesOn(m_links->unit);
    ASSERT_EQ(unitReplies.size(), std::size_t(2 * kRepliesPerConfigure));
    ExpectFiveGoldenReplies({unitReplies.begin() + kRepliesPerConfigure, unitReplies.end()},
                            typed::GoldenReply(second));
}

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
};

TEST_P(OneLinkRefuses, EachSendShowsItsBoxesAndTheOtherLinkGetsEveryReply) {
    const RefusalRow& row = GetParam();
    Link& refusing = row.officeRefuses ? m_links->office : m_links->unit;
    Link& taking = row.officeRefuses ? m_links->unit : m_links->office;
    bool noFilter = false;
    if (const std::string error = m_links->Refuse(refusing, &noFilter); !error.empty()) {
        if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
        FAIL() << error;
    }
    const Fields fields = UnitFields(kOfferedAddress);

    ASSERT_TRUE(Configure(fields));

    const testfaults::FaultRow sends{row.name,         testfaults::Command::Configure, C::sendto,
                                     "sendto failure", testcalls::BroadcastSends(),    testcalls::kCloseCleanup};
    testboxes::ExpectBoxes(m_boxes, testfaults::CommandBoxes(sends, "WSAEACCES:", {0, 1, 2, 3, 4}), kAppName);
    EXPECT_EQ(ws::testing::CallSequence(), kOneBroadcast);
    for (const auto& r : ws::testing::CallLog()) {
        if (r.call != C::sendto) continue;
        EXPECT_EQ(r.result, SOCKET_ERROR);
        EXPECT_EQ(r.error, WSAEACCES);
    }
    EXPECT_EQ(ws::testing::StartCount(), 0);

    ExpectFiveGoldenReplies(m_links->RepliesOn(taking), typed::GoldenReply(fields));
    EXPECT_THAT(m_links->RepliesOn(refusing), IsEmpty());
    m_links->ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeLinks, OneLinkRefuses, ::testing::ValuesIn(kRefusalRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netns
