#include "net/BootpReply.h"

#include <algorithm>
#include <cstring>

namespace bootp {
namespace {

// Copies a 32-bit address held in network byte order as its four wire bytes.
unsigned char* PutAddress(unsigned char* out, std::uint32_t address) {
    std::memcpy(out, &address, sizeof address);
    return out + sizeof address;
}

unsigned char* PutAddressOption(unsigned char* out, unsigned char tag, std::uint32_t address) {
    *out++ = tag;
    *out++ = kOptionAddressLength;
    return PutAddress(out, address);
}

}  // namespace

void WriteReply(const ReplyValues& values, std::span<unsigned char, kReplySize> out) {
    std::fill(out.begin(), out.end(), 0);
    unsigned char* const packet = out.data();

    packet[kOpOffset] = kOpBootReply;
    packet[kHtypeOffset] = kHtypeEthernet;
    packet[kHlenOffset] = kHlenEthernet;
    std::copy(kXidBytes.begin(), kXidBytes.end(), packet + kXidOffset);
    std::copy(kSecsBytes.begin(), kSecsBytes.end(), packet + kSecsOffset);

    PutAddress(packet + kYiaddrOffset, values.ipAddress);
    std::copy(values.hardwareAddress.begin(), values.hardwareAddress.end(), packet + kChaddrOffset);

    unsigned char* vend = std::copy(kMagicCookie.begin(), kMagicCookie.end(), packet + kVendorOffset);
    vend = PutAddressOption(vend, kOptionSubnetMask, values.subnetMask);
    vend = PutAddressOption(vend, kOptionRouter, values.gateway);
    *vend = kOptionEnd;
}

}  // namespace bootp
