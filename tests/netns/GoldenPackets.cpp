#include "GoldenPackets.h"

#include <sstream>

namespace netns {

std::array<unsigned char, 4> AddressBytes(const std::string& dotted) {
    std::array<unsigned char, 4> bytes{};
    std::istringstream in(dotted);
    std::string part;
    for (auto& b : bytes) {
        std::getline(in, part, '.');
        b = static_cast<unsigned char>(std::stoi(part));
    }
    return bytes;
}

std::vector<unsigned char> ExpectedBootpReply(const std::array<unsigned char, 4>& ip,
                                              const std::array<unsigned char, 4>& mask,
                                              const std::array<unsigned char, 4>& gateway,
                                              const std::array<unsigned char, 6>& mac) {
    std::vector<unsigned char> p(kBootpReplySize, 0);
    const unsigned char head[] = {0x02, 0x01, 0x06, 0x00,   // op BOOTREPLY, Ethernet, hlen 6, hops
                                  0x78, 0x56, 0x34, 0x12,   // xid, as the unit expects it on the wire
                                  0x64, 0x00};              // secs, likewise
    std::copy(std::begin(head), std::end(head), p.begin());
    std::copy(ip.begin(), ip.end(), p.begin() + 16);       // yiaddr
    std::copy(mac.begin(), mac.end(), p.begin() + 28);     // chaddr
    const unsigned char vendor[] = {0x63, 0x82, 0x53, 0x63, // magic cookie
                                    0x01, 0x04, mask[0], mask[1], mask[2], mask[3],
                                    0x03, 0x04, gateway[0], gateway[1], gateway[2], gateway[3],
                                    0xFF};
    std::copy(std::begin(vendor), std::end(vendor), p.begin() + 236);
    return p;
}

std::vector<unsigned char> ExpectedProbeRequest(const std::string& community) {
    const auto n = static_cast<unsigned char>(community.size());
    const unsigned char head[] = {0x30, static_cast<unsigned char>(36 + n),  // message SEQUENCE
                                  0x02, 0x01, 0x00,                           // version 0: SNMP v1
                                  0x04, n};                                   // community OCTET STRING
    const unsigned char pdu[] = {
        0xA0, 0x1D,                                            // GetRequest-PDU
        0x02, 0x04, 0x4C, 0xED, 0x2D, 0x58,                    // request-id 1290612056
        0x02, 0x01, 0x00,                                      // error-status noError
        0x02, 0x01, 0x00,                                      // error-index 0
        0x30, 0x0F, 0x30, 0x0D,                                // the bindings, one binding
        0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x02, 0x01, 0x00,  // 1.3.6.1.2.1.2.1.0
        0x02, 0x01, 0x01};                                     // INTEGER 1
    std::vector<unsigned char> p;
    p.reserve(sizeof head + community.size() + sizeof pdu);
    for (unsigned char b : head) p.push_back(b);
    for (char c : community) p.push_back(static_cast<unsigned char>(c));
    for (unsigned char b : pdu) p.push_back(b);
    return p;
}

}  // namespace netns
