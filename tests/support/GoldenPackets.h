// The tool's two datagrams, byte for byte as they go onto the wire, written
// out here field by field and independent of the tool's code: the one home of
// the expected bytes for every suite (unit tests, namespace scenarios, the
// Windows build, the fuzz targets and the benchmarks).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace golden {

using Address = std::array<unsigned char, 4>;  // first number first
using HardwareAddress = std::array<unsigned char, 6>;

// The unit of the golden reply: 10.1.2.3, mask 255.255.255.0, gateway
// 10.1.2.1, hardware address 02:54:56:0A:0B:0C.
inline constexpr const char kIpAddress[] = "10.1.2.3";
inline constexpr const char kSubnetMask[] = "255.255.255.0";
inline constexpr const char kGateway[] = "10.1.2.1";
inline constexpr HardwareAddress kHardwareAddress{0x02, 0x54, 0x56, 0x0A, 0x0B, 0x0C};

// ---- The BOOTP reply: 300 bytes -------------------------------------------

inline constexpr std::size_t kBootpReplySize = 300;

// The bytes stand in groups, a comment per field; the formatter keeps them so.
// clang-format off
inline constexpr std::array<unsigned char, kBootpReplySize> kBootpReply{
    // 0: op BOOTREPLY, htype Ethernet, hlen 6, hops 0
    0x02, 0x01, 0x06, 0x00,
    // 4: xid 0x12345678, least significant byte first
    0x78, 0x56, 0x34, 0x12,
    // 8: secs 100, least significant byte first; 10: unused
    0x64, 0x00, 0x00, 0x00,
    // 12: ciaddr 0.0.0.0
    0x00, 0x00, 0x00, 0x00,
    // 16: yiaddr, the unit's address 10.1.2.3
    0x0A, 0x01, 0x02, 0x03,
    // 20: siaddr 0.0.0.0; 24: giaddr 0.0.0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // 28: chaddr, the unit's hardware address, then 10 bytes of zero
    0x02, 0x54, 0x56, 0x0A, 0x0B, 0x0C,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // 44: sname, 64 bytes of zero
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // 108: file, 128 bytes of zero
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // 236: vendor area, the magic cookie 99.130.83.99
    0x63, 0x82, 0x53, 0x63,
    // 240: Subnet Mask option, 4 bytes: 255.255.255.0
    0x01, 0x04, 0xFF, 0xFF, 0xFF, 0x00,
    // 246: Router option, 4 bytes: the gateway 10.1.2.1
    0x03, 0x04, 0x0A, 0x01, 0x02, 0x01,
    // 252: End option
    0xFF,
    // 253: the rest of the vendor area, 47 bytes of zero
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};
// clang-format on

// Where the unit's own values lie in the reply (see the groups above).
inline constexpr std::size_t kYiaddrAt = 16;
inline constexpr std::size_t kChaddrAt = 28;
inline constexpr std::size_t kSubnetMaskAt = 242;
inline constexpr std::size_t kRouterAt = 248;

// The reply for another unit: the golden reply with that unit's address,
// hardware address, mask and gateway in their fields, every other byte as
// above.
inline std::vector<unsigned char> BootpReplyFor(const Address& ip, const Address& mask, const Address& gateway,
                                                const HardwareAddress& mac) {
    std::vector<unsigned char> reply(kBootpReply.begin(), kBootpReply.end());
    std::copy(ip.begin(), ip.end(), reply.begin() + kYiaddrAt);
    std::copy(mac.begin(), mac.end(), reply.begin() + kChaddrAt);
    std::copy(mask.begin(), mask.end(), reply.begin() + kSubnetMaskAt);
    std::copy(gateway.begin(), gateway.end(), reply.begin() + kRouterAt);
    return reply;
}

// The four bytes of a well-formed dotted-decimal address ("10.77.0.20").
inline Address AddressBytes(std::string_view dotted) {
    Address bytes{};
    std::size_t k = 0;
    for (char c : dotted) {
        if (c == '.') {
            ++k;
        } else if (k < bytes.size()) {
            bytes[k] = static_cast<unsigned char>(bytes[k] * 10 + (c - '0'));
        }
    }
    return bytes;
}

// ---- The probe request: SNMP version 1 GetRequest for ifNumber.0 ----------

inline constexpr const char kPublic[] = "public";
inline constexpr std::uint32_t kProbeRequestId = 1290612056;
inline constexpr const char kIfNumberOid[] = "1.3.6.1.2.1.2.1.0";

// With the community "public": 44 bytes.
// The bytes stand in groups, a comment per field; the formatter keeps them so.
// clang-format off
inline constexpr std::array<unsigned char, 44> kPublicProbeRequest{
    // 0: message SEQUENCE, 42 bytes
    0x30, 0x2A,
    // 2: version INTEGER 0 (SNMP version 1)
    0x02, 0x01, 0x00,
    // 5: community OCTET STRING, 6 bytes: "public"
    0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c',
    // 13: GetRequest-PDU, 29 bytes
    0xA0, 0x1D,
    // 15: request-id INTEGER 1290612056
    0x02, 0x04, 0x4C, 0xED, 0x2D, 0x58,
    // 21: error-status INTEGER 0 (noError); 24: error-index INTEGER 0
    0x02, 0x01, 0x00,
    0x02, 0x01, 0x00,
    // 27: variable-bindings SEQUENCE, 15 bytes; one VarBind SEQUENCE, 13 bytes
    0x30, 0x0F,
    0x30, 0x0D,
    // 31: name OBJECT IDENTIFIER 1.3.6.1.2.1.2.1.0 (ifNumber.0)
    0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x02, 0x01, 0x00,
    // 41: value INTEGER 1
    0x02, 0x01, 0x01,
};
// clang-format on

// Where the community and the lengths that follow its size lie in it.
inline constexpr std::size_t kMessageLengthAt = 1;
inline constexpr std::size_t kCommunityLengthAt = 6;
inline constexpr std::size_t kCommunityAt = 7;
inline constexpr std::size_t kPduAt = 13;

// The request with another community of n characters (38 + n bytes): the
// same bytes with the message length 36 + n, the community length n and the
// community in place of "public".
inline std::vector<unsigned char> ProbeRequestFor(std::string_view community) {
    const auto& g = kPublicProbeRequest;
    std::vector<unsigned char> request(g.begin(), g.begin() + kCommunityAt);
    request[kMessageLengthAt] = static_cast<unsigned char>(36 + community.size());
    request[kCommunityLengthAt] = static_cast<unsigned char>(community.size());
    for (char c : community) request.push_back(static_cast<unsigned char>(c));
    request.insert(request.end(), g.begin() + kPduAt, g.end());
    return request;
}

}  // namespace golden
