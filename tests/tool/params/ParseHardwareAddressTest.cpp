// ParseHardwareAddress: exactly 17 characters, colons at 2, 5, 8, 11 and 14,
// twelve hexadecimal digits in either case, and a maker prefix this program
// was built with (settings::kUnitMakerPrefixes). Refusals at the length and
// colon steps store nothing.
#include "AddressBytes.h"
#include "params/UnitParamsDialog.h"

#include <tarvelo/Settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::HardwareBytes;
using test::HardwareText;

constexpr int kColonPositions[] = {2, 5, 8, 11, 14};
constexpr int kDigitPositions[] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 16};

// Bytes stored before each refusal test, so that "unchanged" is visible.
const HardwareBytes kEarlier = {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02};

HardwareBytes Stored(const CUnitParamsDialog& d) {
    HardwareBytes bytes;
    std::copy(std::begin(d.m_hardwareAddress), std::end(d.m_hardwareAddress), bytes.begin());
    return bytes;
}

void Store(CUnitParamsDialog& d, const HardwareBytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), d.m_hardwareAddress);
}

HardwareBytes WithPrefix(const std::array<unsigned char, 3>& prefix, unsigned char d, unsigned char e,
                         unsigned char f) {
    return {prefix[0], prefix[1], prefix[2], d, e, f};
}

bool IsMakerPrefix(unsigned char a, unsigned char b, unsigned char c) {
    return std::any_of(settings::kUnitMakerPrefixes.begin(), settings::kUnitMakerPrefixes.end(),
                       [&](const auto& p) { return p[0] == a && p[1] == b && p[2] == c; });
}

// A well-formed text of an accepted unit.
std::string GoodText() { return HardwareText(WithPrefix(settings::kUnitMakerPrefixes[0], 0x1A, 0x2B, 0x3C)); }

TEST(ParseHardwareAddress, EitherPrefixWithAnyLastThreeBytes) {
    const unsigned char tails[][3] = {
        {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x12, 0x34, 0x56},
        {0xA0, 0x0B, 0xC9}, {0x7F, 0x80, 0x81}, {0x01, 0xFE, 0x10},
    };
    for (const auto& prefix : settings::kUnitMakerPrefixes) {
        for (const auto& tail : tails) {
            const HardwareBytes bytes = WithPrefix(prefix, tail[0], tail[1], tail[2]);
            for (bool capitals : {false, true}) {
                const std::string text = HardwareText(bytes, capitals);
                SCOPED_TRACE(text);
                CUnitParamsDialog dialog;
                Store(dialog, kEarlier);
                EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), 0);
                EXPECT_EQ(Stored(dialog), bytes);
            }
        }
    }
}

TEST(ParseHardwareAddress, EveryValueOfEachFreeByte) {
    for (int k = 3; k < 6; ++k) {
        for (int v = 0; v < 256; ++v) {
            HardwareBytes bytes = WithPrefix(settings::kUnitMakerPrefixes[1], 0x55, 0x66, 0x77);
            bytes[std::size_t(k)] = static_cast<unsigned char>(v);
            CUnitParamsDialog dialog;
            ASSERT_EQ(dialog.ParseHardwareAddress(CString(HardwareText(bytes))), 0) << k << " " << v;
            ASSERT_EQ(Stored(dialog), bytes);
        }
    }
}

TEST(ParseHardwareAddress, CaseMixedWithinAPair) {
    const HardwareBytes bytes = WithPrefix(settings::kUnitMakerPrefixes[0], 0xAB, 0xCD, 0xEF);
    std::string mixed = HardwareText(bytes);
    // Capitalise every other letter, so pairs such as "aB" and "Cd" occur.
    bool up = false;
    for (char& c : mixed)
        if (c >= 'a' && c <= 'f') {
            if (up) c = char(c - 'a' + 'A');
            up = !up;
        }
    ASSERT_NE(mixed, HardwareText(bytes));
    ASSERT_NE(mixed, HardwareText(bytes, true));
    CUnitParamsDialog dialog;
    EXPECT_EQ(dialog.ParseHardwareAddress(CString(mixed)), 0) << mixed;
    EXPECT_EQ(Stored(dialog), bytes);
}

TEST(ParseHardwareAddress, NeitherPrefixIsRefusedWithTheSixBytesStored) {
    std::vector<HardwareBytes> unknown;
    // Each prefix with one of its three bytes changed.
    for (const auto& prefix : settings::kUnitMakerPrefixes)
        for (int k = 0; k < 3; ++k) {
            HardwareBytes bytes = WithPrefix(prefix, 0x10, 0x20, 0x30);
            bytes[std::size_t(k)] ^= 0x01;
            if (!IsMakerPrefix(bytes[0], bytes[1], bytes[2])) unknown.push_back(bytes);
        }
    // The first byte of one prefix with the rest of the other.
    const auto& p = settings::kUnitMakerPrefixes;
    if (!IsMakerPrefix(p[0][0], p[1][1], p[1][2])) unknown.push_back({p[0][0], p[1][1], p[1][2], 1, 2, 3});
    if (!IsMakerPrefix(0, 0, 0)) unknown.push_back({0, 0, 0, 0, 0, 0});
    if (!IsMakerPrefix(0xFF, 0xFF, 0xFF)) unknown.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_GE(unknown.size(), 6u);

    for (const HardwareBytes& bytes : unknown) {
        const std::string text = HardwareText(bytes);
        SCOPED_TRACE(text);
        CUnitParamsDialog dialog;
        Store(dialog, kEarlier);
        EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), -1);
        EXPECT_EQ(Stored(dialog), bytes);
    }
}

TEST(ParseHardwareAddress, WrongLengthIsRefusedAndStoresNothing) {
    const std::string good = GoodText();
    const std::vector<std::string> texts = {
        good.substr(0, 16),     // 16: last digit missing
        good.substr(1),         // 16: first digit missing
        good + "0",             // 18: one digit more
        good + ":",             // 18: a trailing colon
        " " + good,             // 18: a leading space
        good + " ",             // 18: a trailing space
        "",                     // empty
        good.substr(0, 14),     // five pairs
        good + ":4d",           // seven pairs
        std::string(255, 'a'),  // as long as a field can be
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("\"" + text + "\"");
        CUnitParamsDialog dialog;
        Store(dialog, kEarlier);
        EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), -1);
        EXPECT_EQ(Stored(dialog), kEarlier);
    }
}

TEST(ParseHardwareAddress, AnythingButAColonInAColonPositionIsRefused) {
    const std::string good = GoodText();
    for (int position : kColonPositions) {
        for (char c : {'-', '.', ' ', ';', '0', 'a', '_', '\0'}) {
            std::string text = good;
            text[std::size_t(position)] = c;
            SCOPED_TRACE("position " + std::to_string(position) + " char " + std::to_string(int(c)));
            CUnitParamsDialog dialog;
            Store(dialog, kEarlier);
            EXPECT_EQ(dialog.ParseHardwareAddress(CString(text.data(), int(text.size()))), -1);
            EXPECT_EQ(Stored(dialog), kEarlier);
        }
    }
}

TEST(ParseHardwareAddress, HyphenatedFormIsRefused) {
    std::string text = GoodText();
    std::replace(text.begin(), text.end(), ':', '-');
    CUnitParamsDialog dialog;
    Store(dialog, kEarlier);
    EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), -1);
    EXPECT_EQ(Stored(dialog), kEarlier);
}

TEST(ParseHardwareAddress, ABadCharacterInAnyDigitPositionIsRefused) {
    const std::string good = GoodText();
    for (int position : kDigitPositions) {
        for (char c : {'g', 'G', 'z', 'x', ' ', '-', ':', '.', '/', '@', '`', '\xe9'}) {
            std::string text = good;
            text[std::size_t(position)] = c;
            SCOPED_TRACE("position " + std::to_string(position) + " \"" + text + "\"");
            CUnitParamsDialog dialog;
            EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), -1);
        }
    }
}

// A refusal at the length or colon step keeps what an earlier accepted text
// stored; one at a later step may overwrite it.
TEST(ParseHardwareAddress, EarlierBytesSurviveLengthAndColonRefusals) {
    const HardwareBytes first = WithPrefix(settings::kUnitMakerPrefixes[1], 0x0C, 0x0D, 0x0E);
    CUnitParamsDialog dialog;
    ASSERT_EQ(dialog.ParseHardwareAddress(CString(HardwareText(first))), 0);

    std::string hyphen = GoodText();
    hyphen[8] = '-';
    for (const std::string& text : {GoodText().substr(0, 16), GoodText() + "f", hyphen}) {
        EXPECT_EQ(dialog.ParseHardwareAddress(CString(text)), -1) << text;
        EXPECT_EQ(Stored(dialog), first) << text;
    }
}

}  // namespace
