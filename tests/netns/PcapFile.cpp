#include "PcapFile.h"

#include <fstream>

namespace netns {

namespace {

constexpr std::uint32_t kPcapMagic = 0xa1b2c3d4;  // microsecond timestamps
constexpr std::uint32_t kLinkTypeEthernet = 1;
constexpr std::uint32_t kSnapLength = 65535;
constexpr unsigned char kProtocolUdp = 17;

// The pcap headers are in the writer's byte order (the magic tells the reader);
// the packet itself is in network byte order.
void HostU16(std::vector<unsigned char>& out, std::uint16_t v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), b, b + 2);
}
void HostU32(std::vector<unsigned char>& out, std::uint32_t v) {
    const auto* b = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), b, b + 4);
}
void NetU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v & 0xff));
}

std::uint16_t HeaderChecksum(const unsigned char* header, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2) sum += (header[i] << 8) | header[i + 1];
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

}  // namespace

bool WriteUdpPcap(const std::string& path, const UdpEnds& ends, const std::vector<unsigned char>& payload) {
    std::vector<unsigned char> frame;
    const unsigned char macs[12] = {0x02, 0, 0, 0, 0, 0x02, 0x02, 0, 0, 0, 0, 0x01};  // to, from
    frame.insert(frame.end(), std::begin(macs), std::end(macs));
    NetU16(frame, 0x0800);  // IPv4

    const std::size_t ipStart = frame.size();
    const auto udpLength = static_cast<std::uint16_t>(8 + payload.size());
    frame.push_back(0x45);  // version 4, 5 words of header
    frame.push_back(0x00);
    NetU16(frame, static_cast<std::uint16_t>(20 + udpLength));
    NetU16(frame, 0x0001);  // identification
    NetU16(frame, 0x4000);  // don't fragment
    frame.push_back(64);    // time to live
    frame.push_back(kProtocolUdp);
    NetU16(frame, 0);  // checksum, filled below
    frame.insert(frame.end(), ends.sourceAddress.begin(), ends.sourceAddress.end());
    frame.insert(frame.end(), ends.destinationAddress.begin(), ends.destinationAddress.end());
    const std::uint16_t checksum = HeaderChecksum(frame.data() + ipStart, 20);
    frame[ipStart + 10] = static_cast<unsigned char>(checksum >> 8);
    frame[ipStart + 11] = static_cast<unsigned char>(checksum & 0xff);

    NetU16(frame, ends.sourcePort);
    NetU16(frame, ends.destinationPort);
    NetU16(frame, udpLength);
    NetU16(frame, 0);  // no UDP checksum (allowed over IPv4)
    frame.insert(frame.end(), payload.begin(), payload.end());

    std::vector<unsigned char> file;
    HostU32(file, kPcapMagic);
    HostU16(file, 2);  // version 2.4
    HostU16(file, 4);
    HostU32(file, 0);  // time zone
    HostU32(file, 0);  // timestamp accuracy
    HostU32(file, kSnapLength);
    HostU32(file, kLinkTypeEthernet);
    HostU32(file, 0);  // timestamp seconds
    HostU32(file, 0);  // and microseconds
    HostU32(file, static_cast<std::uint32_t>(frame.size()));
    HostU32(file, static_cast<std::uint32_t>(frame.size()));
    file.insert(file.end(), frame.begin(), frame.end());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace netns
