// The datagrams the tool must send, worked out here from the wire layouts on
// their own, without the tool's code: the 300-byte BOOTP reply for four typed
// fields, and the SNMP version 1 GetRequest for ifNumber.0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace netns {

struct TypedFields {
    std::string ipAddress;        // dotted, e.g. "10.77.0.20"
    std::string subnetMask;
    std::string gateway;
    std::string hardwareAddress;  // as typed into the dialog
};

constexpr std::size_t kBootpReplySize = 300;

// The four bytes of a dotted-decimal address, first number first.
std::array<unsigned char, 4> AddressBytes(const std::string& dotted);

std::vector<unsigned char> ExpectedBootpReply(const std::array<unsigned char, 4>& ip,
                                              const std::array<unsigned char, 4>& mask,
                                              const std::array<unsigned char, 4>& gateway,
                                              const std::array<unsigned char, 6>& mac);

// The GetRequest for ifNumber.0 with the given community (38 + n bytes).
std::vector<unsigned char> ExpectedProbeRequest(const std::string& community);

constexpr std::uint32_t kProbeRequestId = 1290612056;
constexpr const char* kIfNumberOid = "1.3.6.1.2.1.2.1.0";

}  // namespace netns
