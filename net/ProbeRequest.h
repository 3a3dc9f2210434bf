// The probe request: an SNMP version 1 GetRequest (RFC 1157, BER) for
// ifNumber.0 under the configured community. For a community of n characters
// it is 38 + n bytes:
//   30 36+n | 02 01 00 | 04 n <community> | <GetRequest-PDU, 31 bytes>
// Every length is one short-form byte, so n is at most 91.
#pragma once

#include <tarvelo/Settings.h>

#include <array>
#include <cstddef>
#include <span>

namespace snmp {

// Message header up to the community's length byte.
inline constexpr unsigned char kSequenceTag = 0x30;
inline constexpr unsigned char kIntegerTag = 0x02;
inline constexpr unsigned char kOctetStringTag = 0x04;
inline constexpr std::array<unsigned char, 3> kVersion1{kIntegerTag, 0x01, 0x00};

// The GetRequest-PDU, the same for every community.
inline constexpr std::array<unsigned char, 31> kGetRequestPdu{
    0xA0, 0x1D,                                                  // GetRequest-PDU, 29 bytes
    0x02, 0x04, 0x4C, 0xED, 0x2D, 0x58,                          // request-id 1290612056
    0x02, 0x01, 0x00,                                            // error-status noError
    0x02, 0x01, 0x00,                                            // error-index 0
    0x30, 0x0F,                                                  // variable-bindings, 15 bytes
    0x30, 0x0D,                                                  // VarBind, 13 bytes
    0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x02, 0x01, 0x00,  // 1.3.6.1.2.1.2.1.0 (ifNumber.0)
    0x02, 0x01, 0x01,                                            // value INTEGER 1
};

// Bytes of the request around the community: tag and length of the message,
// the version, tag and length of the community, the PDU.
inline constexpr std::size_t kHeaderSize = 2 + kVersion1.size() + 2;            // 7
inline constexpr std::size_t kFixedSize = kHeaderSize + kGetRequestPdu.size();  // 38
inline constexpr std::size_t kMaxCommunityLength = 127 - (kFixedSize - 2);      // 91

constexpr std::size_t RequestLength(std::size_t communityLength) { return kFixedSize + communityLength; }

// Writes the request for this community (1 to kMaxCommunityLength
// characters) into `out`, which is exactly RequestLength(community.size())
// bytes: the request and nothing else.
void WriteProbeRequest(std::span<const char> community, std::span<unsigned char> out);

// The request as this program sends it, with the configured community.
inline constexpr std::size_t kProbeRequestLength = RequestLength(settings::kProbeCommunity.size());
static_assert(settings::kProbeCommunity.size() >= 1 && settings::kProbeCommunity.size() <= kMaxCommunityLength);
static_assert(kFixedSize == 38 && kMaxCommunityLength == 91);

}  // namespace snmp
