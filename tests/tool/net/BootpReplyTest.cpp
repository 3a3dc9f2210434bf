// The BOOTP reply as a value, byte for byte: the writer from the four values
// it carries, and the dialog's BuildBootpReply, which hands it the record's.
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "ReplyCases.h"
#include "net/BootpReply.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace nettest {
namespace {

using Packet = std::array<unsigned char, bootp::kReplySize>;

std::vector<unsigned char> Bytes(const Packet& p) { return {p.begin(), p.end()}; }
std::vector<unsigned char> Packet300(const CUnitParamsDialog& d) {
    return {std::begin(d.m_packet), std::end(d.m_packet)};
}
const std::vector<unsigned char> kGolden(golden::kBootpReply.begin(), golden::kBootpReply.end());

// Network byte order, as the record holds an address: the four bytes in
// memory are the address's wire bytes.
std::uint32_t Held(const golden::Address& a) {
    std::uint32_t held;
    std::memcpy(&held, a.data(), sizeof held);
    return held;
}

bootp::ReplyValues Values(const golden::Address& ip, const golden::Address& mask, const golden::Address& gateway,
                          const golden::HardwareAddress& mac) {
    return {Held(ip), Held(mask), Held(gateway), mac};
}

bootp::ReplyValues GoldenValues() {
    return Values(golden::AddressBytes(golden::kIpAddress), golden::AddressBytes(golden::kSubnetMask),
                  golden::AddressBytes(golden::kGateway), golden::kHardwareAddress);
}

// Each value lands in its own field, unconverted, and nowhere else; the
// buffer's earlier content leaves no trace.
TEST(BootpReplyValue, EachValueLandsInItsFieldOverAnyEarlierContent) {
    struct Case {
        const char* name;
        golden::Address ip, mask, gateway;
        golden::HardwareAddress mac;
    };
    const Case cases[] = {
        {"the golden unit", {10, 1, 2, 3}, {255, 255, 255, 0}, {10, 1, 2, 1}, golden::kHardwareAddress},
        {"another unit",
         {192, 168, 200, 7},
         {255, 255, 0, 0},
         {192, 168, 0, 254},
         {0x0A, 0x54, 0x56, 0xFE, 0xDC, 0xBA}},
        {"all zero", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"all ones",
         {255, 255, 255, 255},
         {255, 255, 255, 255},
         {255, 255, 255, 255},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    const unsigned char earlier[] = {0x00, 0x55, 0xAA, 0xFF};
    for (const Case& c : cases) {
        for (unsigned char before : earlier) {
            SCOPED_TRACE(std::string(c.name) + " over bytes " + std::to_string(before));
            Packet out;
            out.fill(before);
            bootp::WriteReply(Values(c.ip, c.mask, c.gateway, c.mac), out);
            EXPECT_EQ(Bytes(out), golden::BootpReplyFor(c.ip, c.mask, c.gateway, c.mac));
        }
    }
}

// Over the table the port helper's check is tried on too: the writer writes
// a case's bytes, given the values at their fields, exactly where the case
// says it does (the helper further asks for a maker prefix).
TEST(BootpReplyValue, WritesExactlyTheSharedCasesItShouldAndNoneOfTheOthers) {
    for (const replycases::Case& row : replycases::Cases()) {
        if (row.bytes.size() != bootp::kReplySize) {
            EXPECT_FALSE(row.writerWrites) << row.name;
            continue;
        }
        const auto at = [&](std::size_t offset) {
            golden::Address a;
            std::copy_n(row.bytes.begin() + long(offset), a.size(), a.begin());
            return a;
        };
        golden::HardwareAddress mac;
        std::copy_n(row.bytes.begin() + long(golden::kChaddrAt), mac.size(), mac.begin());
        Packet written;
        bootp::WriteReply(Values(at(golden::kYiaddrAt), at(golden::kSubnetMaskAt), at(golden::kRouterAt), mac), written);
        EXPECT_EQ(Bytes(written) == row.bytes, row.writerWrites) << row.name;
    }
}

TEST(BootpReplyValue, GoldenUnitGivesTheGoldenBytesEveryTime) {
    Packet first;
    first.fill(0xAA);
    bootp::WriteReply(GoldenValues(), first);
    EXPECT_EQ(Bytes(first), kGolden);
    Packet second = first;
    bootp::WriteReply(GoldenValues(), second);
    EXPECT_EQ(second, first);
}

class BootpReplyTest : public NetTest {};

TEST_F(BootpReplyTest, MemberWritesTheRecordsValues) {
    SetGoldenUnit();
    Dialog().BuildBootpReply();
    EXPECT_EQ(Packet300(Dialog()), kGolden);
}

// Whatever the dialog's buffer held before leaves no trace.
TEST_F(BootpReplyTest, EarlierContentOfTheRecordsBufferLeavesNoTrace) {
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
             for (int i = 0; i < CUnitParamsDialog::kPacketSize; ++i)
                 d.m_packet[i] = static_cast<unsigned char>(i * 7 + 1);
         }},
    };
    SetGoldenUnit();
    for (const Before& b : befores) {
        SCOPED_TRACE(b.name);
        b.fill(Dialog());
        Dialog().BuildBootpReply();
        EXPECT_EQ(Packet300(Dialog()), kGolden);
    }
}

// The record's parameters as SetUnit stores them (inet_addr, as Go does)
// reach their fields.
TEST_F(BootpReplyTest, MemberHandsOverEveryParameter) {
    const unsigned char hw[6] = {0x0A, 0x54, 0x56, 0xFE, 0xDC, 0xBA};
    SetUnit("192.168.200.7", "255.255.0.0", "192.168.0.254", hw);
    FillPacket(0x55);
    Dialog().BuildBootpReply();
    EXPECT_EQ(Packet300(Dialog()), golden::BootpReplyFor({192, 168, 200, 7}, {255, 255, 0, 0}, {192, 168, 0, 254},
                                                         {0x0A, 0x54, 0x56, 0xFE, 0xDC, 0xBA}));
}

}  // namespace
}  // namespace nettest
