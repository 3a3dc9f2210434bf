// Build-time generator: writes the icon ID of the resources linked into it
// as a Windows icon file, for the resource compiler.
//
//   write-icon-file OUTPUT.ico ID
#include "IconFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico ID\n", argv[0]);
        return 2;
    }
    const IconResource* icon = FindIconResource(UINT(std::strtoul(argv[2], nullptr, 0)));
    if (!icon) {
        std::fprintf(stderr, "%s: the resources hold no icon %s\n", argv[0], argv[2]);
        return 1;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes = fw::win32::IconFileBytes(*icon, error);
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
