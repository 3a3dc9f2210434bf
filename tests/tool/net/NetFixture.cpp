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

void NetTest::SetUnit(const typed::Fields& fields) {
    // The addresses through Go's own parser; the hardware address as its
    // bytes, whatever maker prefixes the build accepts.
    for (const typed::Field& f : typed::kFields) {
        if (f.id == IDC_HARDWARE_ADDRESS) {
            const auto bytes = test::HardwareBytesOf(fields.hardware);
            std::memcpy(m_dialog->m_hardwareAddress, bytes.data(), bytes.size());
        } else {
            EXPECT_EQ(m_dialog->ParseDottedAddress(CString(fields.*f.text), f.id), 0) << f.name << " is refused";
        }
    }
    m_dialog->m_bAccepted = 1;
}

void NetTest::FillPacket(unsigned char value) {
    std::fill(std::begin(m_dialog->m_packet), std::end(m_dialog->m_packet), value);
}

void NetTest::ExpectBoxes(const std::vector<ExpectedBox>& expected) const {
    testboxes::ExpectBoxes(m_boxes, expected, kAppName);
}

}  // namespace nettest
