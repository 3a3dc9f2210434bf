// The BOOTP reply, byte for byte.
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "net/ProbeRequest.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nettest {
namespace {

std::vector<unsigned char> Packet(const CUnitParamsDialog& d) { return {std::begin(d.m_packet), std::end(d.m_packet)}; }
const std::vector<unsigned char> kGolden(golden::kBootpReply.begin(), golden::kBootpReply.end());

class BootpReplyTest : public NetTest {};

TEST_F(BootpReplyTest, GoldenReply) {
    SetGoldenUnit();
    Dialog().BuildBootpReply();
    EXPECT_EQ(Packet(Dialog()), kGolden);
}

TEST_F(BootpReplyTest, SameParametersGiveSameBytes) {
    SetGoldenUnit();
    Dialog().BuildBootpReply();
    const auto first = Packet(Dialog());
    Dialog().BuildBootpReply();
    EXPECT_EQ(Packet(Dialog()), first);
    EXPECT_EQ(first, kGolden);
}

// Whatever the buffer held before leaves no trace.
TEST_F(BootpReplyTest, EarlierContentLeavesNoTrace) {
    struct Before {
        const char* name;
        void (*fill)(CUnitParamsDialog&);
    };
    const Before befores[] = {
        {"all 0xAA", [](CUnitParamsDialog& d) { std::fill(std::begin(d.m_packet), std::end(d.m_packet), 0xAA); }},
        {"all 0xFF", [](CUnitParamsDialog& d) { std::fill(std::begin(d.m_packet), std::end(d.m_packet), 0xFF); }},
        {"a probe request over 0xAA",
         [](CUnitParamsDialog& d) {
             std::fill(std::begin(d.m_packet), std::end(d.m_packet), 0xAA);
             d.BuildProbeRequest();
         }},
        {"a received datagram",
         [](CUnitParamsDialog& d) {
             for (int i = 0; i < CUnitParamsDialog::kPacketSize; ++i) d.m_packet[i] = static_cast<unsigned char>(i * 7 + 1);
         }},
    };
    SetGoldenUnit();
    for (const Before& b : befores) {
        SCOPED_TRACE(b.name);
        b.fill(Dialog());
        Dialog().BuildBootpReply();
        EXPECT_EQ(Packet(Dialog()), kGolden);
    }
}

// Each parameter lands in its own field, unconverted, and nowhere else.
TEST_F(BootpReplyTest, ParametersLandInTheirFields) {
    const unsigned char hw[6] = {0x0A, 0x54, 0x56, 0xFE, 0xDC, 0xBA};
    SetUnit("192.168.200.7", "255.255.0.0", "192.168.0.254", hw);
    FillPacket(0x55);
    Dialog().BuildBootpReply();
    std::array<unsigned char, 300> expected = golden::kBootpReply;
    const unsigned char ip[] = {192, 168, 200, 7}, mask[] = {255, 255, 0, 0}, gw[] = {192, 168, 0, 254};
    std::copy(std::begin(ip), std::end(ip), expected.begin() + 16);
    std::copy(std::begin(hw), std::end(hw), expected.begin() + 28);
    std::copy(std::begin(mask), std::end(mask), expected.begin() + 242);
    std::copy(std::begin(gw), std::end(gw), expected.begin() + 248);
    EXPECT_EQ(Packet(Dialog()), std::vector<unsigned char>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace nettest
