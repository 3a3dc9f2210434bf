// Icons from pictures: a colour bitmap with an alpha channel and the
// monochrome AND mask that systems without alpha use.
#include "Icons.h"

#include <cstdint>
#include <vector>

namespace fw::win32::sys::detail {

HICON CreateIconFromPicture(const IconPicture& picture) {
    const int width = picture.width;
    const int height = picture.height;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (width <= 0 || height <= 0 || picture.colors.size() != pixels || picture.opaque.size() != pixels) return nullptr;

    // Colour: 32 bits a pixel, in memory B, G, R, A. Mask: one bit a pixel,
    // rows padded to 16 bits as CreateBitmap wants them.
    std::vector<std::uint32_t> color(pixels, 0);
    const int maskStride = ((width + 15) / 16) * 2;
    std::vector<std::uint8_t> mask(std::size_t(maskStride) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (picture.opaque[i]) {
                const std::uint32_t c = picture.colors[i];  // 0x00BBGGRR
                const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                color[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
            } else {
                mask[std::size_t(y) * std::size_t(maskStride) + std::size_t(x / 8)] |= std::uint8_t(0x80u >> (x % 8));
            }
        }
    }

    HBITMAP colorBitmap = ::CreateBitmap(width, height, 1, 32, color.data());
    HBITMAP maskBitmap = ::CreateBitmap(width, height, 1, 1, mask.data());
    HICON icon = nullptr;
    if (colorBitmap && maskBitmap) {
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmMask = maskBitmap;
        info.hbmColor = colorBitmap;
        icon = ::CreateIconIndirect(&info);
    }
    // The icon holds copies of both bitmaps.
    if (colorBitmap) ::DeleteObject(colorBitmap);
    if (maskBitmap) ::DeleteObject(maskBitmap);
    return icon;
}

}  // namespace fw::win32::sys::detail
