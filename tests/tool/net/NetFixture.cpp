#include "NetFixture.h"

#include "GoldenPackets.h"

#include <algorithm>
#include <cstring>

namespace nettest {

void NetTest::SetUp() {
    fw::testing::Reset();
    fw::testing::SetApplicationName(kAppName);
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back(testboxes::Record(call));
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
    testboxes::ExpectBoxes(m_boxes, expected, kAppName);
}

}  // namespace nettest
