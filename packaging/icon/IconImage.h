// An icon resource as straight RGBA pixels, at its own size or scaled up by
// nearest-neighbour, so that the pixel art stays crisp at every size.
#pragma once

#include <framework/Resources.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace packaging {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel: R, G, B, A
};

// The icon's pixels; '.' gives a fully transparent pixel, a palette index an
// opaque one. Empty when the rows do not match the icon's size or hold a
// character that is neither; error then says which row and column.
std::optional<RgbaImage> DecodeIcon(const IconResource& icon, std::string& error);

// Scales to width x height, each target pixel taking the source pixel under
// its centre.
RgbaImage ScaleNearest(const RgbaImage& image, int width, int height);

}  // namespace packaging
