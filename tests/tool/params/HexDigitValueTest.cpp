// HexDigitValue over every byte value: the 22 hexadecimal digits give the
// values written out below; every other byte, those above 127 included, is
// refused and the value byte is left as it was.
#include "params/UnitParamsDialog.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every digit with its value; no other byte is one.
const std::map<unsigned char, unsigned char> kDigits = {
    {'0', 0},  {'1', 1},  {'2', 2},  {'3', 3},  {'4', 4},  {'5', 5},  {'6', 6},  {'7', 7},
    {'8', 8},  {'9', 9},  {'A', 10}, {'B', 11}, {'C', 12}, {'D', 13}, {'E', 14}, {'F', 15},
    {'a', 10}, {'b', 11}, {'c', 12}, {'d', 13}, {'e', 14}, {'f', 15},
};

TEST(HexDigitValue, EveryByteValue) {
    ASSERT_EQ(kDigits.size(), 22u);
    CUnitParamsDialog dialog;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const auto digit = kDigits.find(static_cast<unsigned char>(byte));
        for (unsigned char sentinel : {0x00, 0x5A, 0xA5, 0xFF}) {
            unsigned char value = sentinel;
            const int result = dialog.HexDigitValue(static_cast<char>(byte), &value);
            if (digit == kDigits.end()) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(value, sentinel) << "a refused byte leaves the value as it was";
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(value, digit->second);
            }
        }
    }
}

}  // namespace
