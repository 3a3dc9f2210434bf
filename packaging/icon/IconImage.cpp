#include "IconImage.h"

#include <cstring>

namespace packaging {

namespace {

// The palette index of one picture character, or -1 for transparent, or -2
// for a character that is neither.
int PaletteIndex(char c) {
    if (c == kIconTransparent) return -1;
    const int index = IconPaletteIndex(c);
    return index >= 0 ? index : -2;
}

}  // namespace

std::optional<RgbaImage> DecodeIcon(const IconResource& icon, std::string& error) {
    if (icon.width <= 0 || icon.height <= 0 || icon.rows.size() != std::size_t(icon.height)) {
        error = "icon " + std::to_string(icon.id) + ": " + std::to_string(icon.rows.size()) + " rows for a height of " +
                std::to_string(icon.height);
        return std::nullopt;
    }
    RgbaImage image{icon.width, icon.height, std::vector<std::uint8_t>(std::size_t(icon.width) * icon.height * 4)};
    for (int y = 0; y < icon.height; ++y) {
        const char* row = icon.rows[y];
        if (row == nullptr || std::strlen(row) != std::size_t(icon.width)) {
            error = "icon " + std::to_string(icon.id) + ": row " + std::to_string(y) + " is not " +
                    std::to_string(icon.width) + " characters long";
            return std::nullopt;
        }
        for (int x = 0; x < icon.width; ++x) {
            const int index = PaletteIndex(row[x]);
            if (index == -2) {
                error = "icon " + std::to_string(icon.id) + ": row " + std::to_string(y) + ", column " +
                        std::to_string(x) + " holds '" + row[x] + "', neither a palette index nor '.'";
                return std::nullopt;
            }
            std::uint8_t* pixel = &image.pixels[(std::size_t(y) * icon.width + x) * 4];
            if (index < 0) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
                continue;
            }
            const COLORREF colour = icon.palette[index];  // 0x00BBGGRR
            pixel[0] = std::uint8_t(colour & 0xFF);
            pixel[1] = std::uint8_t((colour >> 8) & 0xFF);
            pixel[2] = std::uint8_t((colour >> 16) & 0xFF);
            pixel[3] = 0xFF;
        }
    }
    return image;
}

RgbaImage ScaleNearest(const RgbaImage& image, int width, int height) {
    RgbaImage scaled{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        // The source row under the centre of target row y.
        const int sy = int((2 * std::int64_t(y) + 1) * image.height / (2 * std::int64_t(height)));
        for (int x = 0; x < width; ++x) {
            const int sx = int((2 * std::int64_t(x) + 1) * image.width / (2 * std::int64_t(width)));
            std::memcpy(&scaled.pixels[(std::size_t(y) * width + x) * 4],
                        &image.pixels[(std::size_t(sy) * image.width + sx) * 4], 4);
        }
    }
    return scaled;
}

}  // namespace packaging
