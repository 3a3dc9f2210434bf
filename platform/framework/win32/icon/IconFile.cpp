// The icon file: ICONDIR, one ICONDIRENTRY, then the image as a
// BITMAPINFOHEADER of twice the height, the 16-colour palette, the colour
// bits (4 a pixel) and the AND mask (1 a pixel, set where transparent), both
// bottom row first with rows padded to 4 bytes. Little-endian throughout.
// No system header: built for the build machine as well.
#include "IconFile.h"

#include <string_view>

namespace fw::win32 {

namespace {

constexpr int kPaletteSize = 16;
constexpr int kBitsPerPixel = 4;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kDirectorySize = 6 + 16;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::uint32_t Stride(int width, int bitsPerPixel) { return std::uint32_t(((width * bitsPerPixel + 31) / 32) * 4); }

}  // namespace

std::vector<std::uint8_t> IconFileBytes(const IconResource& icon, std::string& error) {
    const int width = icon.width;
    const int height = icon.height;
    if (width <= 0 || height <= 0 || width > 256 || height > 256) {
        error = "icon size out of range";
        return {};
    }
    if (icon.rows.size() != std::size_t(height)) {
        error = "icon has " + std::to_string(icon.rows.size()) + " rows, not " + std::to_string(height);
        return {};
    }

    // Palette indices and transparency, top row first.
    std::vector<int> index(std::size_t(width) * std::size_t(height), 0);
    std::vector<bool> transparent(index.size(), false);
    for (int y = 0; y < height; ++y) {
        const std::string_view row = icon.rows[std::size_t(y)] ? icon.rows[std::size_t(y)] : "";
        if (row.size() != std::size_t(width)) {
            error = "icon row " + std::to_string(y) + " is not " + std::to_string(width) + " wide";
            return {};
        }
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (row[std::size_t(x)] == '.') {
                transparent[i] = true;  // colour index 0 (black) under a set mask bit
                continue;
            }
            index[i] = IconPaletteIndex(row[std::size_t(x)]);
            if (index[i] < 0) {
                error = "icon row " + std::to_string(y) + " column " + std::to_string(x) + " is no palette digit";
                return {};
            }
        }
    }

    const std::uint32_t colorStride = Stride(width, kBitsPerPixel);
    const std::uint32_t maskStride = Stride(width, 1);
    const std::uint32_t imageSize =
        kInfoHeaderSize + kPaletteSize * 4 + colorStride * std::uint32_t(height) + maskStride * std::uint32_t(height);

    std::vector<std::uint8_t> out;
    // ICONDIR: reserved, type 1 (icon), one image.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // ICONDIRENTRY: 256 is written as 0.
    out.push_back(std::uint8_t(width == 256 ? 0 : width));
    out.push_back(std::uint8_t(height == 256 ? 0 : height));
    out.push_back(kPaletteSize);
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, kBitsPerPixel);
    Put32(out, imageSize);
    Put32(out, kDirectorySize);

    // BITMAPINFOHEADER: the height counts the colour bits and the mask.
    Put32(out, kInfoHeaderSize);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height * 2));
    Put16(out, 1);
    Put16(out, kBitsPerPixel);
    Put32(out, 0);  // BI_RGB
    Put32(out, colorStride * std::uint32_t(height) + maskStride * std::uint32_t(height));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, kPaletteSize);
    Put32(out, 0);

    // Palette: blue, green, red, 0 (COLORREF is 0x00BBGGRR).
    for (COLORREF c : icon.palette) {
        out.push_back(std::uint8_t(c >> 16));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c));
        out.push_back(0);
    }

    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colorStride, 0);
        for (int x = 0; x < width; ++x) {
            const int value = index[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            row[std::size_t(x / 2)] |= std::uint8_t(x % 2 == 0 ? value << 4 : value);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (transparent[std::size_t(y) * std::size_t(width) + std::size_t(x)])
                row[std::size_t(x / 8)] |= std::uint8_t(0x80u >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace fw::win32
