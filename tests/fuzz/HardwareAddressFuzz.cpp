// Fuzz target: ParseHardwareAddress, against a plain reading of its rule.
//
// A text is accepted exactly when it is 17 characters long, has colons at
// 2, 5, 8, 11 and 14 and hexadecimal digits (either case) everywhere else,
// and its first three bytes are one of the maker prefixes the program was
// built with. What it leaves in m_hardwareAddress:
// - the wrong length or a missing colon: the earlier bytes, untouched;
// - a bad digit in pair k: pairs 0 to k-1 stored, k to 5 untouched;
// - six good pairs: all six stored, whether the maker is known or not.
// The whole input is the text, NUL bytes included (CString holds them).
#include "FuzzTarget.h"

#include "params/UnitParamsDialog.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kLength = 17;
constexpr int kBytes = 6;
constexpr unsigned char kUntouched = 0xEE;

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool KnownMaker(const unsigned char* bytes) {
    return std::any_of(settings::kUnitMakerPrefixes.begin(), settings::kUnitMakerPrefixes.end(),
                       [bytes](const auto& prefix) { return std::equal(prefix.begin(), prefix.end(), bytes); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the rule says this text leaves behind.
    std::array<unsigned char, kBytes> expected;
    expected.fill(kUntouched);
    bool accepted = false;
    bool shaped = size == kLength;
    for (std::size_t colon = 2; shaped && colon < kLength; colon += 3) shaped = data[colon] == ':';
    if (shaped) {
        int k = 0;
        for (; k < kBytes; ++k) {
            const int high = HexValue(data[3 * k]);
            const int low = HexValue(data[3 * k + 1]);
            if (high < 0 || low < 0) break;
            expected[std::size_t(k)] = static_cast<unsigned char>(high * 16 + low);
        }
        accepted = k == kBytes && KnownMaker(expected.data());
    }

    static CUnitParamsDialog record;
    std::memset(record.m_hardwareAddress, kUntouched, sizeof record.m_hardwareAddress);
    const int result = record.ParseHardwareAddress(CString(reinterpret_cast<const char*>(data), int(size)));

    FUZZ_CHECK(result == (accepted ? 0 : -1), "accepted exactly by the rule");
    FUZZ_CHECK(std::equal(expected.begin(), expected.end(), record.m_hardwareAddress),
               "m_hardwareAddress holds what the rule leaves");
    return 0;
}
