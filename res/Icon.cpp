// Icon 128, the frame's class icon: a network unit with its antenna sending,
// and the cable to its plug. 32 x 32 in the 16 standard colours; each
// character is a palette index in hexadecimal, '.' is transparent.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

constexpr COLORREF kPalette[16] = {
    RGB(0x00, 0x00, 0x00), RGB(0x80, 0x00, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x80, 0x80, 0x00),
    RGB(0x00, 0x00, 0x80), RGB(0x80, 0x00, 0x80), RGB(0x00, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
    RGB(0x80, 0x80, 0x80), RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0xFF, 0xFF, 0x00),
    RGB(0x00, 0x00, 0xFF), RGB(0xFF, 0x00, 0xFF), RGB(0x00, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF),
};

constexpr int kIconSize = 32;

constexpr LPCTSTR kPicture[kIconSize] = {
    "..................E...........E.",
    ".................E...C.....C...E",
    ".................E..C..000..C..E",
    ".................E..C..090..C..E",
    ".................E..C..000..C..E",
    ".................E...C..0..C...E",
    "..................E.....0.....E.",
    "........................0.......",
    "........................0.......",
    "........................0.......",
    "........................0.......",
    ".......................888......",
    ".......................888......",
    ".......................888......",
    ".000000000000000000000000000000.",
    ".0FFFFFFFFFFFFFFFFFFFFFFFFFFF80.",
    ".0F7777777777777777777777777780.",
    ".0F7888888888888888888888888780.",
    ".0F7877777777777000007000007780.",
    ".0F787AA7BB7AA77044407044407780.",
    ".0F787AA7BB7AA77044407044407780.",
    ".0F7877777777777040407040407780.",
    ".0F7877777777777777777777777780.",
    ".0F7777777777777777777777777780.",
    ".088888888888888888888888888880.",
    ".000000000000000000000004000000.",
    "........................4.......",
    "........44444444444444444.......",
    ".....0000000....................",
    ".....0EEEEE0....................",
    ".....0EEEEE0....................",
    ".....0EBBBE0....................",
};

constexpr IconResource kIconTable[] = {
    {IDR_MAINFRAME, kIconSize, kIconSize, kPalette, kPicture},
};

}  // namespace

namespace res {
constinit const std::span<const IconResource> kIcons{kIconTable};
}
