// Fills the packet buffer with the BOOTP reply for the stored parameters.
#include "net/BootpReply.h"
#include "params/UnitParamsDialog.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a 32-bit address held in network byte order as its four wire bytes.
unsigned char* PutAddress(unsigned char* out, std::uint32_t address) {
    std::memcpy(out, &address, sizeof address);
    return out + sizeof address;
}

unsigned char* PutAddressOption(unsigned char* out, unsigned char tag, std::uint32_t address) {
    *out++ = tag;
    *out++ = bootp::kOptionAddressLength;
    return PutAddress(out, address);
}

}  // namespace

void CUnitParamsDialog::BuildBootpReply() {
    static_assert(sizeof m_packet == bootp::kReplySize);
    std::fill(std::begin(m_packet), std::end(m_packet), 0);

    m_packet[bootp::kOpOffset] = bootp::kOpBootReply;
    m_packet[bootp::kHtypeOffset] = bootp::kHtypeEthernet;
    m_packet[bootp::kHlenOffset] = bootp::kHlenEthernet;
    std::copy(bootp::kXidBytes.begin(), bootp::kXidBytes.end(), m_packet + bootp::kXidOffset);
    std::copy(bootp::kSecsBytes.begin(), bootp::kSecsBytes.end(), m_packet + bootp::kSecsOffset);

    PutAddress(m_packet + bootp::kYiaddrOffset, m_ipAddress);
    static_assert(sizeof m_hardwareAddress == bootp::kHardwareAddressSize);
    std::copy(std::begin(m_hardwareAddress), std::end(m_hardwareAddress), m_packet + bootp::kChaddrOffset);

    unsigned char* vend = std::copy(bootp::kMagicCookie.begin(), bootp::kMagicCookie.end(),
                                    m_packet + bootp::kVendorOffset);
    vend = PutAddressOption(vend, bootp::kOptionSubnetMask, m_subnetMask);
    vend = PutAddressOption(vend, bootp::kOptionRouter, m_gateway);
    *vend = bootp::kOptionEnd;
}
