#include "net/ProbeRequest.h"

#include <algorithm>

namespace snmp {

std::size_t WriteProbeRequest(std::span<const char> community, unsigned char* out) {
    const auto n = static_cast<unsigned char>(community.size());
    unsigned char* p = out;
    *p++ = kSequenceTag;
    *p++ = static_cast<unsigned char>(RequestLength(n) - 2);
    p = std::copy(kVersion1.begin(), kVersion1.end(), p);
    *p++ = kOctetStringTag;
    *p++ = n;
    p = std::transform(community.begin(), community.end(), p, [](char c) { return static_cast<unsigned char>(c); });
    p = std::copy(kGetRequestPdu.begin(), kGetRequestPdu.end(), p);
    return std::size_t(p - out);
}

}  // namespace snmp
