// A hardware address text ("02:54:56:1a:2b:3c") into m_hardwareAddress: six
// pairs of hexadecimal digits separated by single colons, nothing around them,
// beginning with one of the maker prefixes this program was built with. A
// text of the wrong length or form is refused before anything is stored; a
// bad digit or an unknown maker is refused after the bytes before it (or all
// six) are stored.
#include "params/UnitParamsDialog.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kHardwareAddressBytes = 6;
constexpr int kCharsPerByte = 3;  // two digits and a colon (none after the last)
constexpr int kHardwareAddressLength = kHardwareAddressBytes * kCharsPerByte - 1;  // 17
constexpr int kMakerPrefixBytes = 3;

static_assert(sizeof(CUnitParamsDialog::m_hardwareAddress) == kHardwareAddressBytes);
static_assert(kHardwareAddressLength == 17);

}  // namespace

int CUnitParamsDialog::ParseHardwareAddress(CString text) {
    if (text.GetLength() != kHardwareAddressLength) return -1;

    // Colons at 2, 5, 8, 11 and 14.
    for (int k = 0; k + 1 < kHardwareAddressBytes; ++k)
        if (text[k * kCharsPerByte + 2] != ':') return -1;

    for (int k = 0; k < kHardwareAddressBytes; ++k) {
        unsigned char high = 0;
        unsigned char low = 0;
        if (HexDigitValue(text[k * kCharsPerByte], &high) == -1 ||
            HexDigitValue(text[k * kCharsPerByte + 1], &low) == -1)
            return -1;
        m_hardwareAddress[k] = static_cast<unsigned char>(high * 16 + low);
    }

    const bool knownMaker = std::any_of(
        settings::kUnitMakerPrefixes.begin(), settings::kUnitMakerPrefixes.end(),
        [this](const auto& prefix) {
            return std::equal(prefix.begin(), prefix.begin() + kMakerPrefixBytes,
                              m_hardwareAddress);
        });
    return knownMaker ? 0 : -1;
}
