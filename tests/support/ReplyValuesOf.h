// What the BOOTP reply writer is handed for typed fields, member by member:
// the one place the tests and benchmarks turn a unit's texts into
// bootp::ReplyValues.
#pragma once

#include "DialogFields.h"
#include "net/BootpReply.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace typed {

// A well-formed dotted-decimal address as the record holds it: its wire bytes.
inline std::uint32_t HeldAddress(std::string_view dotted) {
    const golden::Address bytes = golden::AddressBytes(dotted);
    std::uint32_t held;
    std::memcpy(&held, bytes.data(), sizeof held);
    return held;
}

// The values of well-formed fields.
inline bootp::ReplyValues ReplyValuesOf(const Fields& fields) {
    return bootp::ReplyValues{
        .ipAddress = HeldAddress(fields.ip),
        .subnetMask = HeldAddress(fields.mask),
        .gateway = HeldAddress(fields.gateway),
        .hardwareAddress = test::HardwareBytesOf(fields.hardware),
    };
}

}  // namespace typed
