// Test helpers for addresses: the 32-bit value in network byte order that
// four bytes make, whatever the host's byte order, and hardware address texts
// and their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace test {

inline std::uint32_t NetworkOrder(unsigned a, unsigned b, unsigned c, unsigned d) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;

using HardwareBytes = std::array<unsigned char, 6>;

// "aa:bb:cc:dd:ee:ff" in small letters, or capitals.
inline std::string HardwareText(const HardwareBytes& bytes, bool capitals = false) {
    const char* digits = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) text += ':';
        text += digits[bytes[k] >> 4];
        text += digits[bytes[k] & 0xF];
    }
    return text;
}

// The bytes of a well-formed hardware address text, in small letters or
// capitals.
inline HardwareBytes HardwareBytesOf(const std::string& text) {
    HardwareBytes bytes{};
    std::size_t k = 0;
    for (char c : text) {
        if (c == ':') {
            ++k;
            continue;
        }
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (k < bytes.size()) bytes[k] = static_cast<unsigned char>(bytes[k] * 16 + digit);
    }
    return bytes;
}

}  // namespace test
