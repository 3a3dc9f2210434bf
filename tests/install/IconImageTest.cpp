// The icon writer of packaging/: palette rows to RGBA pixels, nearest-neighbour
// scaling, and PNG files that read back as the same pixels.
#include "IconImage.h"
#include "PngFile.h"

#include "TempDir.h"

#include "res/Resource.h"
#include "res/ToolResources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using packaging::DecodeIcon;
using packaging::RgbaImage;
using packaging::ScaleNearest;

// A 16-colour palette whose entries tell their own index apart in every byte.
constexpr COLORREF kTestPalette[16] = {
    RGB(0, 1, 2),       RGB(10, 11, 12),    RGB(20, 21, 22),    RGB(30, 31, 32),
    RGB(40, 41, 42),    RGB(50, 51, 52),    RGB(60, 61, 62),    RGB(70, 71, 72),
    RGB(80, 81, 82),    RGB(90, 91, 92),    RGB(100, 101, 102), RGB(110, 111, 112),
    RGB(120, 121, 122), RGB(130, 131, 132), RGB(140, 141, 142), RGB(250, 251, 252),
};

const IconResource& FrameIcon() {
    for (const IconResource& icon : res::ToolResources().icons)
        if (icon.id == IDR_MAINFRAME) return icon;
    ADD_FAILURE() << "no icon " << IDR_MAINFRAME;
    static const IconResource none{0, 0, 0, kTestPalette, {}};
    return none;
}

std::array<std::uint8_t, 4> Pixel(const RgbaImage& image, int x, int y) {
    std::array<std::uint8_t, 4> p{};
    std::memcpy(p.data(), &image.pixels[(std::size_t(y) * image.width + x) * 4], 4);
    return p;
}

TEST(IconImage, EveryPixelOfTheFrameIconIsItsPaletteColourOrTransparent) {
    const IconResource& icon = FrameIcon();
    std::string error;
    const auto image = DecodeIcon(icon, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char c = icon.rows[y][x];
            const auto p = Pixel(*image, x, y);
            if (c == '.') {
                EXPECT_EQ(p, (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << x << "," << y;
                ++transparent;
                continue;
            }
            const int index = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            const COLORREF colour = icon.palette[index];
            EXPECT_EQ(p, (std::array<std::uint8_t, 4>{std::uint8_t(colour), std::uint8_t(colour >> 8),
                                                      std::uint8_t(colour >> 16), 255}))
                << "pixel " << x << "," << y << " '" << c << "'";
        }
    }
    EXPECT_GT(transparent, 0) << "the icon has a transparent background";
}

TEST(IconImage, ChannelsComeOutInRgbOrderFromTheColorref) {
    // 0x00BBGGRR: a colour with different red, green and blue bytes.
    const LPCTSTR rows[] = {"0F", ".1"};
    const IconResource icon{1, 2, 2, kTestPalette, rows};
    std::string error;
    const auto image = DecodeIcon(icon, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(Pixel(*image, 0, 0), (std::array<std::uint8_t, 4>{0, 1, 2, 255}));
    EXPECT_EQ(Pixel(*image, 1, 0), (std::array<std::uint8_t, 4>{250, 251, 252, 255}));
    EXPECT_EQ(Pixel(*image, 0, 1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(*image, 1, 1), (std::array<std::uint8_t, 4>{10, 11, 12, 255}));
}

TEST(IconImage, LowerCaseHexDigitsAreTheSameIndices) {
    const LPCTSTR upper[] = {"ABCDEF"};
    const LPCTSTR lower[] = {"abcdef"};
    std::string error;
    const auto a = DecodeIcon(IconResource{1, 6, 1, kTestPalette, upper}, error);
    const auto b = DecodeIcon(IconResource{1, 6, 1, kTestPalette, lower}, error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->pixels, b->pixels);
}

TEST(IconImage, MalformedPicturesAreRefusedWithTheirPlace) {
    const LPCTSTR shortRow[] = {"00", "0"};
    const LPCTSTR longRow[] = {"00", "000"};
    const LPCTSTR badChar[] = {"00", "0G"};
    const LPCTSTR space[] = {"0 ", "00"};
    const LPCTSTR nullRow[] = {"00", nullptr};
    const LPCTSTR oneRow[] = {"00"};
    struct Case {
        const char* what;
        std::span<LPCTSTR const> rows;
        const char* errorMentions;
    };
    const Case cases[] = {
        {"a row too short", shortRow, "row 1"},   {"a row too long", longRow, "row 1"},
        {"a letter past F", badChar, "column 1"}, {"a space", space, "column 1"},
        {"a missing row text", nullRow, "row 1"}, {"fewer rows than the height", oneRow, "rows"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto image = DecodeIcon(IconResource{7, 2, 2, kTestPalette, c.rows}, error);
        EXPECT_FALSE(image) << c.what;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.what << ": " << error;
    }
}

TEST(IconImage, NearestNeighbourTakesTheSourcePixelUnderEachCentre) {
    const IconResource& icon = FrameIcon();
    std::string error;
    const auto image = DecodeIcon(icon, error);
    ASSERT_TRUE(image) << error;
    for (const int size : {32, 48, 64, 100, 128, 256}) {
        const auto scaled = ScaleNearest(*image, size, size);
        ASSERT_EQ(scaled.width, size);
        ASSERT_EQ(scaled.height, size);
        ASSERT_EQ(scaled.pixels.size(), std::size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The centre of target pixel x lies at (x + 0.5) * 32 / size.
                const int sx = int((x + 0.5) * 32 / size);
                const int sy = int((y + 0.5) * 32 / size);
                ASSERT_EQ(Pixel(scaled, x, y), Pixel(*image, sx, sy)) << "size " << size << ", pixel " << x << "," << y;
            }
    }
}

TEST(IconImage, WholeFactorsGiveSquareBlocks) {
    const LPCTSTR rows[] = {"01", "23"};
    std::string error;
    const auto image = DecodeIcon(IconResource{1, 2, 2, kTestPalette, rows}, error);
    ASSERT_TRUE(image) << error;
    const auto scaled = ScaleNearest(*image, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(scaled, x, y), Pixel(*image, x / 4, y / 4)) << x << "," << y;
}

TEST(IconImage, PngFileReadsBackAsTheSamePixels) {
    netns::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const LPCTSTR rows[] = {"0123", "4567", "89AB", "CDE."};
    std::string error;
    const auto image = DecodeIcon(IconResource{1, 4, 4, kTestPalette, rows}, error);
    ASSERT_TRUE(image) << error;
    const auto path = dir.File("icon.png");
    ASSERT_TRUE(packaging::WritePng(*image, path, error)) << error;
    const auto back = packaging::ReadPng(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->height, 4);
    EXPECT_EQ(back->pixels, image->pixels);

    // The same pixels give the same bytes: no time stamp in the file.
    const auto again = dir.File("again.png");
    ASSERT_TRUE(packaging::WritePng(*image, again, error)) << error;
    EXPECT_EQ(netns::ReadFile(path), netns::ReadFile(again));
}

TEST(IconImage, WritingWhereNoFileCanBeMadeFailsWithTheReason) {
    const LPCTSTR rows[] = {"0"};
    std::string error;
    const auto image = DecodeIcon(IconResource{1, 1, 1, kTestPalette, rows}, error);
    ASSERT_TRUE(image) << error;
    EXPECT_FALSE(packaging::WritePng(*image, "/nonexistent-dir/icon.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/icon.png"), std::string::npos) << error;
    EXPECT_FALSE(packaging::ReadPng("/nonexistent-dir/icon.png", error));
}

}  // namespace
