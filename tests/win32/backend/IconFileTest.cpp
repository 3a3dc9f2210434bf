// The icon file written for the resource compiler, read back: one 16-colour
// image of the resource's size whose palette, colour bits and mask give the
// resource's picture; and the program's own icon resource, compiled in by
// windres, holds the same image.
#include "ModuleIcon.h"

#include "IconFile.h"

#include <framework/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr UINT kFrameIcon = 128;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

int PaletteIndex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

class IconFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_icon = FindIconResource(kFrameIcon);
        ASSERT_NE(m_icon, nullptr);
        std::string error;
        m_file = fw::win32::IconFileBytes(*m_icon, error);
        ASSERT_FALSE(m_file.empty()) << error;
    }
    const IconResource* m_icon = nullptr;
    std::vector<std::uint8_t> m_file;
};

TEST_F(IconFile, OneSixteenColourImageOfTheResourcesSize) {
    const int w = m_icon->width, h = m_icon->height;
    const std::size_t image =
        40 + 16 * 4 + std::size_t(h) * ((w * 4 + 31) / 32 * 4) + std::size_t(h) * ((w + 31) / 32 * 4);
    ASSERT_EQ(m_file.size(), 6 + 16 + image);
    EXPECT_EQ(U16(m_file, 0), 0u);
    EXPECT_EQ(U16(m_file, 2), 1u) << "an icon";
    EXPECT_EQ(U16(m_file, 4), 1u) << "one image";
    EXPECT_EQ(m_file[6], w);
    EXPECT_EQ(m_file[7], h);
    EXPECT_EQ(m_file[8], 16) << "colours";
    EXPECT_EQ(U16(m_file, 12), 4u) << "bits a pixel";
    EXPECT_EQ(U32(m_file, 14), image);
    EXPECT_EQ(U32(m_file, 18), 22u) << "where the image starts";
    EXPECT_EQ(U32(m_file, 22), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(U32(m_file, 26), std::uint32_t(w));
    EXPECT_EQ(U32(m_file, 30), std::uint32_t(2 * h)) << "colour bits and mask";
}

TEST_F(IconFile, PaletteAndPixelsGiveThePicture) {
    const int w = m_icon->width, h = m_icon->height;
    const std::size_t palette = 22 + 40;
    for (int i = 0; i < 16; ++i) {
        const COLORREF c = m_icon->palette[std::size_t(i)];
        EXPECT_EQ(m_file[palette + 4 * i + 0], (c >> 16) & 0xFF) << "blue of " << i;
        EXPECT_EQ(m_file[palette + 4 * i + 1], (c >> 8) & 0xFF) << "green of " << i;
        EXPECT_EQ(m_file[palette + 4 * i + 2], c & 0xFF) << "red of " << i;
    }
    const std::size_t colourStride = std::size_t((w * 4 + 31) / 32 * 4);
    const std::size_t maskStride = std::size_t((w + 31) / 32 * 4);
    const std::size_t colours = palette + 64;
    const std::size_t mask = colours + colourStride * std::size_t(h);
    for (int y = 0; y < h; ++y) {
        const std::size_t row = std::size_t(h - 1 - y);  // bottom row first
        for (int x = 0; x < w; ++x) {
            const char c = m_icon->rows[std::size_t(y)][x];
            const std::uint8_t pair = m_file[colours + row * colourStride + std::size_t(x / 2)];
            const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            const bool transparent = (m_file[mask + row * maskStride + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(transparent, c == '.');
            EXPECT_EQ(index, c == '.' ? 0 : PaletteIndex(c));
        }
    }
}

// The program's icon group IDR_MAINFRAME holds the image of the icon file.
TEST_F(IconFile, TheProgramCarriesTheSameIcon) {
    const char* program = std::getenv("TARVELO_EXE");
    if (!program) GTEST_SKIP() << "TARVELO_EXE is not set";
    std::string error;
    const std::vector<std::uint8_t> embedded = wintest::ModuleIconImage(program, kFrameIcon, error);
    ASSERT_FALSE(embedded.empty()) << error;
    const std::vector<std::uint8_t> image(m_file.begin() + 22, m_file.end());
    EXPECT_EQ(embedded, image);
}

}  // namespace
