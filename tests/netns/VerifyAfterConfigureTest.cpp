// Admin > Verify after a Configure that did not end in an accepted Go: the
// probe goes to whatever IP address the parameter record holds. A cancelled
// Configure leaves the address of the accepted one before it; a refused IP
// text leaves all ones, so the request goes to the limited broadcast
// address (and no answer can come from that address).
#include "NetworkPlan.h"
#include "PacketCapture.h"
#include "SnmpAgent.h"
#include "ToolFlowTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netns {
namespace {

using ::testing::ElementsAre;

struct AfterConfigureRow {
    const char* name;
    const char* typedIpAddress;  // typed in the second Configure
    bool pressGo;                // Go (refused) before the dialog is cancelled, or Cancel at once
    const char* refusal;         // the box of that Go, if any
    const char* probedAddress;   // where the request goes
    const char* result;
};

void PrintTo(const AfterConfigureRow& row, std::ostream* os) { *os << row.name; }

const AfterConfigureRow kAfterConfigureRows[] = {
    {"Cancelled", plan::kThirdAddress, false, nullptr, plan::kUnitAddress, kUnitActive},
    {"RefusedIpAddress", "10.77.0.300", true, "Invalid IP Address", plan::kLimitedBroadcast, kUnitNotActive},
};

class VerifyAfterConfigure : public ToolFlowTest, public ::testing::WithParamInterface<AfterConfigureRow> {};

TEST_P(VerifyAfterConfigure, ProbesTheAddressTheRecordHolds) {
    const auto& row = GetParam();
    GiveUnitAddress(plan::kUnitAddress);
    SnmpAgent agent(Network(), Dir());
    ASSERT_EQ(agent.Start(ToolCommunity()), "");
    ASSERT_TRUE(Configure(UnitFields(plan::kUnitAddress)));
    ASSERT_EQ(theParamsDialog.m_bAccepted, 1);

    m_boxes.clear();
    ASSERT_TRUE(Configure(UnitFields(row.typedIpAddress), row.pressGo));
    EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
    if (row.refusal) {
        EXPECT_THAT(BoxTexts(), ElementsAre(row.refusal));
    } else {
        EXPECT_THAT(BoxTexts(), ::testing::IsEmpty());
    }

    PacketCapture capture(Network(), Dir());
    ASSERT_EQ(capture.Start(), "");
    m_boxes.clear();
    ASSERT_TRUE(Verify());
    EXPECT_THAT(BoxTexts(), ElementsAre(row.result));

    const std::string requests = "udp.dstport == " + std::to_string(plan::kSnmpPort);
    ASSERT_EQ(capture.WaitFor(requests, 1), "");
    ASSERT_EQ(capture.Stop(), "");
    const auto decoded = DecodeFields(Dir(), capture.File(), requests, {"ip.dst", "udp.srcport"});
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.rows.size(), 1u) << "one request";
    EXPECT_EQ(decoded.rows[0], (std::vector<std::string>{row.probedAddress, std::to_string(plan::kProbeLocalPort)}));
}

INSTANTIATE_TEST_SUITE_P(SecondConfigure, VerifyAfterConfigure, ::testing::ValuesIn(kAfterConfigureRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netns
