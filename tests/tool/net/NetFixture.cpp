#include "NetFixture.h"

#include "GoldenPackets.h"

#include <algorithm>
#include <cstring>

namespace nettest {

void NetTest::SetUp() {
    fw::testing::Reset();
    fw::testing::SetApplicationName(kAppName);
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back({call.text.Str(), call.caption.Str(), call.type, call.owner,
                           ws::testing::CallLog().size()});
        return IDOK;
    });
    ws::testing::ClearFailures();
    ws::testing::ResetCallLog();
    m_dialog = std::make_unique<CUnitParamsDialog>();
}

void NetTest::TearDown() {
    m_dialog.reset();
    ws::testing::ClearFailures();
    fw::testing::Reset();
}

void NetTest::SetUnit(const char* ip, const char* mask, const char* gateway, const unsigned char (&hw)[6]) {
    m_dialog->m_ipAddress = ws::inet_addr(ip);
    m_dialog->m_subnetMask = ws::inet_addr(mask);
    m_dialog->m_gateway = ws::inet_addr(gateway);
    std::memcpy(m_dialog->m_hardwareAddress, hw, sizeof hw);
    m_dialog->m_bAccepted = 1;
}

void NetTest::SetGoldenUnit() {
    unsigned char hw[6];
    std::copy(golden::kHardwareAddress.begin(), golden::kHardwareAddress.end(), hw);
    SetUnit(golden::kIpAddress, golden::kSubnetMask, golden::kGateway, hw);
}

void NetTest::FillPacket(unsigned char value) {
    std::fill(std::begin(m_dialog->m_packet), std::end(m_dialog->m_packet), value);
}

void NetTest::ExpectBoxes(const std::vector<ExpectedBox>& expected) const {
    ASSERT_EQ(m_boxes.size(), expected.size()) << "number of message boxes";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1) + " \"" + m_boxes[i].text + "\"");
        EXPECT_EQ(m_boxes[i].text, expected[i].text);
        EXPECT_EQ(m_boxes[i].caption, expected[i].caption ? expected[i].caption : kAppName);
        EXPECT_EQ(m_boxes[i].type, MB_OK);
        EXPECT_EQ(m_boxes[i].owner, nullptr);
        EXPECT_EQ(m_boxes[i].callsBefore, expected[i].callsBefore) << "socket calls made before the box";
    }
}

std::size_t CountCalls(ws::testing::Call call) {
    const auto calls = ws::testing::CallSequence();
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

}  // namespace nettest
