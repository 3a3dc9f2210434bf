// The BOOTP reply (RFC 951, vendor area of RFC 1497/1533) that Configure
// broadcasts, as a value: 300 bytes, all zero except the fields below, written
// from the four values it carries. Offsets count from the first byte of the
// packet; multi-byte values are given as the bytes on the wire.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bootp {

inline constexpr std::size_t kReplySize = 300;

// Where the reply travels: from the BOOTP server port to the client port of
// the limited broadcast address (255.255.255.255), as host numbers.
inline constexpr std::uint16_t kServerPortNumber = 67;
inline constexpr std::uint16_t kClientPortNumber = 68;

// Fixed header.
inline constexpr std::size_t kOpOffset = 0;
inline constexpr unsigned char kOpBootReply = 0x02;
inline constexpr std::size_t kHtypeOffset = 1;
inline constexpr unsigned char kHtypeEthernet = 0x01;
inline constexpr std::size_t kHlenOffset = 2;
inline constexpr unsigned char kHlenEthernet = 0x06;

// Transaction id 0x12345678 and seconds 100, each laid down least significant
// byte first whatever the host's byte order.
inline constexpr std::size_t kXidOffset = 4;
inline constexpr std::array<unsigned char, 4> kXidBytes{0x78, 0x56, 0x34, 0x12};
inline constexpr std::size_t kSecsOffset = 8;
inline constexpr std::array<unsigned char, 2> kSecsBytes{0x64, 0x00};

// The unit's address ("your" address) and hardware address.
inline constexpr std::size_t kYiaddrOffset = 16;
inline constexpr std::size_t kChaddrOffset = 28;
inline constexpr std::size_t kHardwareAddressSize = 6;

// Vendor area: magic cookie, Subnet Mask option, Router option, End option.
inline constexpr std::size_t kVendorOffset = 236;
inline constexpr std::array<unsigned char, 4> kMagicCookie{0x63, 0x82, 0x53, 0x63};  // 99.130.83.99
inline constexpr unsigned char kOptionSubnetMask = 0x01;
inline constexpr unsigned char kOptionRouter = 0x03;
inline constexpr unsigned char kOptionAddressLength = 0x04;
inline constexpr unsigned char kOptionEnd = 0xFF;

// Each option is its code, its length, then its value.
inline constexpr std::size_t kOptionHeaderSize = 2;

// Where the vendor area's fields land when written in that order.
inline constexpr std::size_t kSubnetMaskOptionOffset = kVendorOffset + kMagicCookie.size();  // 240
inline constexpr std::size_t kRouterOptionOffset =
    kSubnetMaskOptionOffset + kOptionHeaderSize + kOptionAddressLength;                                          // 246
inline constexpr std::size_t kEndOptionOffset = kRouterOptionOffset + kOptionHeaderSize + kOptionAddressLength;  // 252
static_assert(kSubnetMaskOptionOffset == 240 && kRouterOptionOffset == 246 && kEndOptionOffset == 252);
static_assert(kEndOptionOffset < kReplySize);

// What the reply carries. The addresses are in network byte order.
struct ReplyValues {
    std::uint32_t ipAddress;
    std::uint32_t subnetMask;
    std::uint32_t gateway;
    std::array<unsigned char, kHardwareAddressSize> hardwareAddress;
};

// Writes the whole reply; nothing of what `out` held before is left.
void WriteReply(const ReplyValues& values, std::span<unsigned char, kReplySize> out);

}  // namespace bootp
