// Build-time generator of the desktop icons: writes the frame's icon
// (IDR_MAINFRAME, the same resource data the program shows) as
// OUTDIR/<N>x<N>/apps/tarvelo.png (the icon theme's layout) for each size N given, scaled by
// nearest-neighbour from the resource's own size (a square icon is assumed;
// N need not be a multiple of it).
//
//   tarvelo_icon_pngs OUTDIR N...
#include "IconImage.h"
#include "PngFile.h"

#include "res/Resource.h"
#include "res/ToolResources.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr int kLargestSize = 1024;

const IconResource* FrameIcon() {
    for (const IconResource& icon : res::ToolResources().icons)
        if (icon.id == IDR_MAINFRAME) return &icon;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const IconResource* icon = FrameIcon();
    if (icon == nullptr) {
        std::fprintf(stderr, "%s: the resources hold no icon %d\n", argv[0], IDR_MAINFRAME);
        return 1;
    }
    std::string error;
    const auto image = packaging::DecodeIcon(*icon, error);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    const std::filesystem::path outdir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc{} || end != text.data() + text.size() || size <= 0 || size > kLargestSize) {
            std::fprintf(stderr, "%s: size %s is not a number from 1 to %d\n", argv[0], argv[i], kLargestSize);
            return 2;
        }
        const auto dir = outdir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code fsError;
        std::filesystem::create_directories(dir, fsError);
        if (fsError) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], dir.c_str(), fsError.message().c_str());
            return 1;
        }
        if (!packaging::WritePng(packaging::ScaleNearest(*image, size, size), (dir / "tarvelo.png").string(), error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return 0;
}
