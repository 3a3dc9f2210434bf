#include "net/ProbeRequest.h"

#include <algorithm>
#include <cassert>

namespace snmp {

void WriteProbeRequest(std::span<const char> community, std::span<unsigned char> out) {
    assert(community.size() >= 1 && community.size() <= kMaxCommunityLength);
    assert(out.size() == RequestLength(community.size()));
    const auto n = static_cast<unsigned char>(community.size());
    auto p = out.begin();
    *p++ = kSequenceTag;
    *p++ = static_cast<unsigned char>(RequestLength(n) - 2);
    p = std::copy(kVersion1.begin(), kVersion1.end(), p);
    *p++ = kOctetStringTag;
    *p++ = n;
    p = std::transform(community.begin(), community.end(), p, [](char c) { return static_cast<unsigned char>(c); });
    p = std::copy(kGetRequestPdu.begin(), kGetRequestPdu.end(), p);
    assert(p == out.end());
}

}  // namespace snmp
