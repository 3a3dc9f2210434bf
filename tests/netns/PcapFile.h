// Writes one UDP datagram into a classic pcap file, wrapped in Ethernet and
// IPv4 headers, so that a packet decoder can read a payload the tool built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace netns {

struct UdpEnds {
    std::array<unsigned char, 4> sourceAddress;
    std::uint16_t sourcePort;
    std::array<unsigned char, 4> destinationAddress;
    std::uint16_t destinationPort;
};

bool WriteUdpPcap(const std::string& path, const UdpEnds& ends, const std::vector<unsigned char>& payload);

}  // namespace netns
