// Fuzz target: the BOOTP reply writer (bootp::WriteReply) for any values it
// may carry, over any earlier content of the buffer.
//
// Input: 4 bytes each of the unit's address, mask and gateway (the wire
// bytes), 6 bytes of hardware address, 1 byte that fills the buffer first;
// shorter inputs are padded with zeros; every other value is the golden
// unit's. The reply must be the golden reply with those values in their
// fields (tests/support/GoldenPackets.h), whatever the buffer held.
#include "FuzzTarget.h"
#include "GoldenPackets.h"
#include "ReplyValuesOf.h"

#include "net/BootpReply.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kInputSize = 4 + 4 + 4 + 6 + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kInputSize> input{};
    std::memcpy(input.data(), data, size < kInputSize ? size : kInputSize);

    golden::Address ip, mask, gateway;
    golden::HardwareAddress mac;
    std::copy_n(input.begin(), 4, ip.begin());
    std::copy_n(input.begin() + 4, 4, mask.begin());
    std::copy_n(input.begin() + 8, 4, gateway.begin());
    std::copy_n(input.begin() + 12, 6, mac.begin());

    // The record holds each address in network byte order: its wire bytes.
    // What the input does not give is the golden unit's.
    bootp::ReplyValues values = typed::ReplyValuesOf(typed::GoldenUnit());
    std::memcpy(&values.ipAddress, ip.data(), 4);
    std::memcpy(&values.subnetMask, mask.data(), 4);
    std::memcpy(&values.gateway, gateway.data(), 4);
    values.hardwareAddress = mac;

    std::array<unsigned char, bootp::kReplySize> packet;
    packet.fill(input[18]);
    bootp::WriteReply(values, packet);
    const auto expected = golden::BootpReplyFor(ip, mask, gateway, mac);
    FUZZ_CHECK(std::equal(packet.begin(), packet.end(), expected.begin(), expected.end()),
               "the golden reply with the values in their fields, nothing of the earlier content");
    return 0;
}
