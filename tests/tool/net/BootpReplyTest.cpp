// The BOOTP reply as a value, byte for byte: the writer from the four values
// it carries, and the dialog's BuildBootpReply, which hands it the record's.
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "ReplyCases.h"
#include "ReplyValuesOf.h"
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

bootp::ReplyValues GoldenValues() { return typed::ReplyValuesOf(typed::GoldenUnit()); }

// Each value lands in its own field, unconverted, and nowhere else; the
// buffer's earlier content leaves no trace.
TEST(BootpReplyValue, EachValueLandsInItsFieldOverAnyEarlierContent) {
    // The golden unit with the values named changed.
    struct Case {
        const char* name;
        typed::Fields unit;
    };
    // Every address field of the unit given one text, the hardware another.
    auto everyField = [](const std::string& address, const std::string& hardware) {
        typed::Fields unit = typed::GoldenUnit();
        for (const typed::Field& f : typed::kFields) unit.*f.text = address;
        unit.hardware = hardware;
        return unit;
    };
    const Case cases[] = {
        {"the golden unit", typed::GoldenUnit()},
        {"another unit", typed::GoldenUnit()
                             .With(&typed::Fields::ip, "192.168.200.7")
                             .With(&typed::Fields::mask, "255.255.0.0")
                             .With(&typed::Fields::gateway, "192.168.0.254")
                             .With(&typed::Fields::hardware, "0a:54:56:fe:dc:ba")},
        {"all zero", everyField("0.0.0.0", "00:00:00:00:00:00")},
        {"all ones", everyField("255.255.255.255", "ff:ff:ff:ff:ff:ff")},
    };
    const unsigned char earlier[] = {0x00, 0x55, 0xAA, 0xFF};
    for (const Case& c : cases) {
        for (unsigned char before : earlier) {
            SCOPED_TRACE(std::string(c.name) + " over bytes " + std::to_string(before));
            Packet out;
            out.fill(before);
            bootp::WriteReply(typed::ReplyValuesOf(c.unit), out);
            EXPECT_EQ(Bytes(out), typed::GoldenReply(c.unit));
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
        // The golden unit's values, each carried one read back from the case.
        const auto at = [&](std::size_t offset) {
            std::uint32_t held;
            std::memcpy(&held, row.bytes.data() + offset, sizeof held);
            return held;
        };
        bootp::ReplyValues values = GoldenValues();
        values.ipAddress = at(golden::kYiaddrAt);
        values.subnetMask = at(golden::kSubnetMaskAt);
        values.gateway = at(golden::kRouterAt);
        std::copy_n(row.bytes.begin() + long(golden::kChaddrAt), values.hardwareAddress.size(),
                    values.hardwareAddress.begin());
        Packet written;
        bootp::WriteReply(values, written);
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

// The record's parameters as Go stores them reach their fields.
TEST_F(BootpReplyTest, MemberHandsOverEveryParameter) {
    const typed::Fields unit = typed::Example()
                                   .With(&typed::Fields::ip, "192.168.200.7")
                                   .With(&typed::Fields::mask, "255.255.0.0")
                                   .With(&typed::Fields::gateway, "192.168.0.254")
                                   .With(&typed::Fields::hardware, "0a:54:56:fe:dc:ba");
    SetUnit(unit);
    FillPacket(0x55);
    Dialog().BuildBootpReply();
    EXPECT_EQ(Packet300(Dialog()), typed::GoldenReply(unit));
}

}  // namespace
}  // namespace nettest
