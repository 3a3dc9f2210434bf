// Admin > Verify end to end against the unit's side: Debian's snmpd as the
// unit's agent, or some other sender, and what the tool reports.
#include "NetworkPlan.h"
#include "SnmpAgent.h"
#include "ToolFlowTest.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace netns {
namespace {

using ::testing::ElementsAre;
using C = ws::testing::Call;

constexpr auto kProbeWait = std::chrono::milliseconds(2000);
constexpr std::size_t kMostReceives = 200;
// How long the probe's socket may take to be bound: only a fault waits this long.
constexpr auto kBindLimit = std::chrono::milliseconds(30000);

struct Sender {
    const char* address;
    std::uint16_t port;
};

struct VerifyRow {
    const char* name;
    std::optional<std::string> agentCommunity;  // none: no agent runs
    std::optional<Sender> sender;               // a datagram to the tool's port 10001 during the wait
    const char* result;
};

void PrintTo(const VerifyRow& row, std::ostream* os) { *os << row.name; }

const VerifyRow kVerifyRows[] = {
    {"AgentWithTheToolsCommunity", ToolCommunity(), std::nullopt, kUnitActive},
    {"AgentWithAnotherCommunity", ToolCommunity() + "-other", std::nullopt, kUnitNotActive},
    {"NoAgent", std::nullopt, std::nullopt, kUnitNotActive},
    // Not the answer: another address, or the unit's address from another port.
    {"DatagramFromAThirdAddress", std::nullopt, Sender{plan::kThirdAddress, plan::kSnmpPort}, kUnitNotActive},
    {"DatagramFromTheUnitsOtherPort", std::nullopt, Sender{plan::kUnitAddress, 4161}, kUnitNotActive},
    // The same datagram from the unit's port 161 is the answer: the rows above
    // fail for the sender, not for the timing.
    {"DatagramFromTheUnitsPort161", std::nullopt, Sender{plan::kUnitAddress, plan::kSnmpPort}, kUnitActive},
};

class VerifyAgent : public ToolFlowTest, public ::testing::WithParamInterface<VerifyRow> {};

TEST_P(VerifyAgent, ReportsWhetherTheUnitAnswered) {
    const auto& row = GetParam();
    GiveUnitAddress(plan::kUnitAddress);
    GiveUnitAddress(plan::kThirdAddress);
    SnmpAgent agent(Network(), Dir());
    if (row.agentCommunity) {
        ASSERT_EQ(agent.Start(*row.agentCommunity), "");
    }
    ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));  // the unit's address for the probe
    m_boxes.clear();
    ws::testing::ResetCallLog();

    FakeUnit sender(Network(), Dir(), "sender");
    std::thread go;
    if (row.sender) {
        ASSERT_EQ(sender.SendOnGo(row.sender->address, row.sender->port, plan::kToolAddress, plan::kProbeLocalPort),
                  "");
        // Sent once the probe's socket is bound, so that it falls inside the
        // probe's two-second wait.
        go = sender.GoOnceBound(plan::kProbeLocalPort, kBindLimit);
    }
    std::chrono::milliseconds took{};
    const bool verified = Verify(&took);
    if (go.joinable()) go.join();
    ASSERT_TRUE(verified);

    EXPECT_THAT(BoxTexts(), ElementsAre(row.result));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, kProbeCaption);
    EXPECT_GE(took, kProbeWait);
    EXPECT_EQ(ws::testing::StartCount(), 0);

    std::vector<int> receives;
    for (const auto& r : ws::testing::CallLog())
        if (r.call == C::recvfrom) receives.push_back(r.result);
    ASSERT_LE(receives.size(), kMostReceives);
    const bool active = std::string(row.result) == kUnitActive;
    if (active) {
        EXPECT_GT(receives.back(), 0) << "the last receive was the answer";
    } else {
        EXPECT_EQ(receives.size(), kMostReceives) << "every attempt made, none more";
    }
    if (row.sender) {
        EXPECT_EQ(sender.Record().sent.size(), 1u) << sender.Log();
        // The datagram arrived during the wait and took one of the attempts.
        EXPECT_EQ(std::count_if(receives.begin(), receives.end(), [](int n) { return n > 0; }), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(UnitSide, VerifyAgent, ::testing::ValuesIn(kVerifyRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netns
