// The tool's BOOTP reply beside datagrams that only resemble it: one table of
// cases, built on the golden reply (GoldenPackets.h), for the writer's tests
// (tests/tool/net/BootpReplyTest.cpp: what WriteReply writes) and for the
// port helper's check (tests/porthelper: what the helper sends), so that the
// two are tried on the same datagrams.
#pragma once

#include "GoldenPackets.h"

#include "tarvelo/Settings.h"

#include <string>
#include <vector>

namespace replycases {

struct Case {
    std::string name;
    std::vector<unsigned char> bytes;
    // WriteReply writes these bytes for the values they carry (address,
    // mask, gateway, hardware address, at their fields).
    bool writerWrites;
    // ... and the hardware address begins with a maker prefix of the build:
    // the reply the dialog can make the tool send, which the helper sends.
    bool helperSends;
};

namespace detail {

using Bytes = std::vector<unsigned char>;

inline Bytes Golden() { return Bytes(golden::kBootpReply.begin(), golden::kBootpReply.end()); }

inline Bytes With(Bytes bytes, std::size_t at, std::initializer_list<unsigned char> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + long(at));
    return bytes;
}

// The golden reply with `option` (tag, length, value) first in the vendor
// area after the cookie, the mask, router and End options after it: still
// 300 bytes.
inline Bytes WithOptionFirst(std::initializer_list<unsigned char> option) {
    Bytes bytes = Golden();
    const std::size_t options = golden::kSubnetMaskAt - 2;  // after the cookie
    const Bytes rest(bytes.begin() + long(options), bytes.begin() + long(options) + 13);  // 1, 3, End
    std::copy(option.begin(), option.end(), bytes.begin() + long(options));
    std::copy(rest.begin(), rest.end(), bytes.begin() + long(options + option.size()));
    return bytes;
}

inline golden::HardwareAddress WithPrefix(const std::array<unsigned char, 3>& prefix) {
    return {prefix[0], prefix[1], prefix[2], 0x01, 0x02, 0x03};
}

}  // namespace detail

inline std::vector<Case> Cases() {
    using namespace detail;
    const auto& prefixes = settings::kUnitMakerPrefixes;
    const auto other = golden::BootpReplyFor(golden::AddressBytes("192.168.7.9"), golden::AddressBytes("255.255.0.0"),
                                             golden::AddressBytes("192.168.0.1"), WithPrefix(prefixes[1]));
    Bytes longer = Golden();
    longer.push_back(0x00);
    const Bytes shorter(golden::kBootpReply.begin(), golden::kBootpReply.end() - 1);
    const std::size_t end = golden::kRouterAt + 4;  // the End option
    return {
        {"TheGoldenReply", golden::BootpReplyFor(golden::AddressBytes(golden::kIpAddress),
                                                 golden::AddressBytes(golden::kSubnetMask),
                                                 golden::AddressBytes(golden::kGateway), WithPrefix(prefixes[0])),
         true, true},
        {"AnotherUnitOfTheSecondPrefix", other, true, true},
        {"AHardwareAddressOutsideThePrefixes", With(Golden(), golden::kChaddrAt, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}),
         true, false},
        {"ADhcpOffer", WithOptionFirst({53, 1, 2}), false, false},
        {"ADhcpAck", WithOptionFirst({53, 1, 5}), false, false},
        {"OptionOverload52", WithOptionFirst({52, 1, 3}), false, false},
        {"AnotherOption", WithOptionFirst({6, 4, 10, 1, 2, 1}), false, false},
        {"AStrayByteAfterEnd", With(Golden(), end + 1, {0x01}), false, false},
        {"AnotherTransactionId", With(Golden(), 4, {0x79}), false, false},
        {"ARequest", With(Golden(), 0, {0x01}), false, false},
        {"AnotherHardwareType", With(Golden(), 1, {0x06}), false, false},
        {"OtherSeconds", With(Golden(), 8, {0x65}), false, false},
        {"TheBroadcastFlag", With(Golden(), 10, {0x80}), false, false},
        {"AServerAddress", With(Golden(), 20, {0x0A, 0x01, 0x02, 0x01}), false, false},
        {"AServerName", With(Golden(), 44, {'x'}), false, false},
        {"AnotherMagicCookie", With(Golden(), golden::kSubnetMaskAt - 6, {0x00}), false, false},
        {"OneByteShorter", shorter, false, false},
        {"OneByteLonger", longer, false, false},
        {"NothingAtAll", {}, false, false},
    };
}

}  // namespace replycases
