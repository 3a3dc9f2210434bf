// Fuzz target: the probe's decision whether one receive brought the unit's
// answer (snmp::IsAnswerFromUnit), for any receive result, any sender
// address bytes and any unit address.
//
// Input: 4 bytes of the receive result, 16 bytes of the sender's address as
// recvfrom leaves it, 4 bytes of the unit's address (network byte order);
// shorter inputs are padded with zeros. The answer counts exactly when at
// least one byte came, from family AF_INET, port 161 and the unit's address;
// the other 8 bytes of the address play no part.
#include "FuzzTarget.h"

#include "net/ProbeExchange.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t kInputSize = 4 + 16 + 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kInputSize> input{};
    std::memcpy(input.data(), data, size < kInputSize ? size : kInputSize);

    int received;
    ws::sockaddr from;
    ws::u_long unit;
    std::memcpy(&received, input.data(), 4);
    std::memcpy(&from, input.data() + 4, 16);
    std::memcpy(&unit, input.data() + 20, 4);

    ws::sockaddr_in sender;
    std::memcpy(&sender, &from, sizeof sender);
    const bool expected = received > 0 && sender.sin_family == ws::AF_INET &&
                          sender.sin_port == ws::htons(snmp::kAgentPort) && sender.sin_addr.s_addr == unit;
    FUZZ_CHECK(snmp::IsAnswerFromUnit(received, from, unit) == expected,
               "an answer exactly when data came from the unit's address and port 161");

    // The padding bytes of the sender's address change nothing.
    ws::sockaddr_in padded = sender;
    std::memset(padded.sin_zero, 0x5A, sizeof padded.sin_zero);
    ws::sockaddr other;
    std::memcpy(&other, &padded, sizeof other);
    FUZZ_CHECK(snmp::IsAnswerFromUnit(received, other, unit) == expected, "the address padding plays no part");
    return 0;
}
