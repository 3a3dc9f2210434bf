// HexDigitValue over every byte value: the 22 hexadecimal digits give their
// value; every other byte, those above 127 included, is refused and the value
// byte is left as it was.
#include "params/UnitParamsDialog.h"

#include <gtest/gtest.h>

namespace {

// The expected value of a byte, or -1 when it is no digit.
int ExpectedDigit(int byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

TEST(HexDigitValue, EveryByteValue) {
    CUnitParamsDialog dialog;
    int digits = 0;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        for (unsigned char sentinel : {0x00, 0xA5, 0xFF}) {
            unsigned char value = sentinel;
            const int result = dialog.HexDigitValue(static_cast<char>(byte), &value);
            const int expected = ExpectedDigit(byte);
            if (expected < 0) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(value, sentinel);
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(value, expected);
            }
        }
        digits += ExpectedDigit(byte) >= 0;
    }
    EXPECT_EQ(digits, 22);
}

TEST(HexDigitValue, CapitalsAndSmallLettersAgree) {
    CUnitParamsDialog dialog;
    for (char small = 'a', capital = 'A'; small <= 'f'; ++small, ++capital) {
        unsigned char a = 0, b = 0;
        ASSERT_EQ(dialog.HexDigitValue(small, &a), 0);
        ASSERT_EQ(dialog.HexDigitValue(capital, &b), 0);
        EXPECT_EQ(a, b);
    }
}

// Neighbours of the digit ranges, as the byte values around them.
TEST(HexDigitValue, RangeEdges) {
    CUnitParamsDialog dialog;
    for (char c : {'/', ':', '@', 'G', '`', 'g', 'x', 'X', ' ', '\0', '\x7f', '\x80', '\xff'}) {
        unsigned char value = 0x5A;
        EXPECT_EQ(dialog.HexDigitValue(c, &value), -1) << int(static_cast<unsigned char>(c));
        EXPECT_EQ(value, 0x5A);
    }
}

}  // namespace
