// The whole story through the dialog and both commands: the fake unit
// takes the reply addressed to its hardware address and configures itself,
// snmpd answers there, and Verify reports the unit active. A capture on the
// unit's side, decoded by Wireshark, shows what crossed the wire.
#include "PacketCapture.h"
#include "ToolFlowTest.h"
#include "Waiting.h"
#include "WholeStory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace netns {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Row = std::vector<std::string>;

constexpr auto kConfigured = std::chrono::milliseconds(10000);

class WholeStoryTest : public ToolFlowTest {};

TEST_F(WholeStoryTest, ConfigureThenVerifyFindsTheUnitActive) {
    story::UnitSide side(Network(), Dir());
    ASSERT_EQ(side.Start(), "");

    ASSERT_TRUE(Configure(UnitFields(story::kOfferedAddress)));
    ASSERT_TRUE(WaitUntil([&] { return !side.unit.Record().configured.empty(); }, kConfigured)) << side.unit.Log();
    EXPECT_THAT(side.unit.Record().configured, ElementsAre(story::kConfigured));

    ASSERT_TRUE(Verify());
    EXPECT_THAT(BoxTexts(), ElementsAre(kUnitActive));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, kProbeCaption);

    ASSERT_NO_FATAL_FAILURE(story::ExpectCapturedStory(side.capture, Network(), Dir()));
    const PacketCapture& capture = side.capture;

    // Each of the five replies ends its options after the router option, and
    // carries the xid: the wire bytes 78 56 34 12 read in network order.
    const auto replyEnds = DecodeFields(Dir(), capture.File(), "dhcp", {"dhcp.option.end", "dhcp.id"});
    ASSERT_EQ(replyEnds.error, "");
    const Row end{"255", "0x78563412"};
    EXPECT_THAT(replyEnds.rows, ElementsAre(end, end, end, end, end));

    const auto replyDetails = DecodeVerbose(Dir(), capture.File(), "dhcp");
    ASSERT_EQ(replyDetails.error, "");
    std::size_t options = 0;
    for (auto at = replyDetails.verbose.find("Option: ("); at != std::string::npos;
         at = replyDetails.verbose.find("Option: (", at + 1))
        ++options;
    EXPECT_EQ(options, 5u * 3u) << "subnet mask, router and end, and no other option, in each reply";
    EXPECT_THAT(replyDetails.verbose, HasSubstr("Boot Reply"));

    const auto details = DecodeVerbose(Dir(), capture.File(), "snmp");
    ASSERT_EQ(details.error, "");
    EXPECT_THAT(details.verbose, HasSubstr("get-request"));
    EXPECT_THAT(details.verbose, HasSubstr("get-response"));
}

}  // namespace
}  // namespace netns
