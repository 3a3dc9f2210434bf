// The probe request, byte for byte: the golden 44 bytes for "public", the
// layout for other community lengths, and the bytes after it left alone.
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "net/ProbeRequest.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nettest {
namespace {

std::vector<unsigned char> Bytes(const unsigned char* p, std::size_t n) { return {p, p + n}; }

bool CompiledCommunityIsPublic() {
    return std::string_view(settings::kProbeCommunity.data(), settings::kProbeCommunity.size()) == golden::kPublic;
}

class ProbeRequestTest : public NetTest {};

TEST_F(ProbeRequestTest, GoldenRequestForPublic) {
    std::array<unsigned char, 300> out;
    out.fill(0xAA);
    const std::string_view community = golden::kPublic;
    snmp::WriteProbeRequest(community, std::span(out).first(44));
    EXPECT_EQ(Bytes(out.data(), 44), Bytes(golden::kPublicProbeRequest.data(), 44));
    EXPECT_TRUE(std::all_of(out.begin() + 44, out.end(), [](unsigned char b) { return b == 0xAA; }));
}

TEST_F(ProbeRequestTest, LayoutForEveryCommunityLength) {
    struct Case {
        std::string community;
    };
    const Case cases[] = {
        {"p"}, {"public"}, {"private"}, {"readonly-community"}, {std::string(91, 'x')}, {std::string(90, '~') + " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE("community of " + std::to_string(c.community.size()) + " characters");
        std::array<unsigned char, 300> out;
        out.fill(0xAA);
        const std::size_t n = c.community.size();
        EXPECT_EQ(snmp::RequestLength(n), 38 + n);
        snmp::WriteProbeRequest(c.community, std::span(out).first(snmp::RequestLength(n)));
        EXPECT_EQ(Bytes(out.data(), 38 + n), golden::ProbeRequestFor(c.community));
        EXPECT_EQ(out[1], 36 + n);
        EXPECT_EQ(out[6], n);
        EXPECT_TRUE(std::all_of(out.begin() + long(38 + n), out.end(), [](unsigned char b) { return b == 0xAA; }))
            << "nothing past the request is written";
    }
}

TEST_F(ProbeRequestTest, LongestCommunityKeepsShortFormLengths) {
    const std::string community(snmp::kMaxCommunityLength, 'c');
    std::array<unsigned char, 300> out{};
    snmp::WriteProbeRequest(community, std::span(out).first(snmp::RequestLength(community.size())));
    EXPECT_EQ(snmp::kMaxCommunityLength, 91u);
    EXPECT_EQ(out[1], 127) << "the largest one-byte BER length";
}

TEST_F(ProbeRequestTest, MemberWritesTheConfiguredRequestAndLeavesTheRest) {
    for (int i = 0; i < CUnitParamsDialog::kPacketSize; ++i)
        Dialog().m_packet[i] = static_cast<unsigned char>(0xA0 ^ i);
    const auto before = Bytes(Dialog().m_packet, 300);
    Dialog().BuildProbeRequest();
    const std::size_t n = snmp::kProbeRequestLength;
    EXPECT_EQ(n, 38 + settings::kProbeCommunity.size());
    const std::string community(settings::kProbeCommunity.begin(), settings::kProbeCommunity.end());
    EXPECT_EQ(Bytes(Dialog().m_packet, n), golden::ProbeRequestFor(community));
    EXPECT_EQ(Bytes(Dialog().m_packet + n, 300 - n), Bytes(before.data() + n, 300 - n));
}

TEST_F(ProbeRequestTest, MemberGivesTheGolden44BytesWithPublic) {
    if (!CompiledCommunityIsPublic()) GTEST_SKIP() << "built with PROBE_COMMUNITY other than \"public\"";
    FillPacket(0xAA);
    Dialog().BuildProbeRequest();
    EXPECT_EQ(snmp::kProbeRequestLength, 44u);
    EXPECT_EQ(Bytes(Dialog().m_packet, 44), Bytes(golden::kPublicProbeRequest.data(), 44));
    EXPECT_TRUE(
        std::all_of(Dialog().m_packet + 44, Dialog().m_packet + 300, [](unsigned char b) { return b == 0xAA; }));
}

// The request does not depend on the unit's parameters, nor on earlier builds.
TEST_F(ProbeRequestTest, SameRequestWhateverTheRecordHolds) {
    const std::size_t n = snmp::kProbeRequestLength;
    Dialog().BuildProbeRequest();
    const auto untouched = Bytes(Dialog().m_packet, n);
    SetGoldenUnit();
    Dialog().BuildBootpReply();
    Dialog().BuildProbeRequest();
    EXPECT_EQ(Bytes(Dialog().m_packet, n), untouched);
    Dialog().m_ipAddress = ws::INADDR_NONE;
    Dialog().BuildProbeRequest();
    EXPECT_EQ(Bytes(Dialog().m_packet, n), untouched);
}

}  // namespace
}  // namespace nettest
