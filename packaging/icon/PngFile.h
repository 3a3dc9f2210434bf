// Writing and reading 8-bit RGBA PNG files (libpng).
#pragma once

#include "IconImage.h"

#include <optional>
#include <string>

namespace packaging {

// False, with the reason in error, when the file cannot be written.
bool WritePng(const RgbaImage& image, const std::string& path, std::string& error);

// The file's pixels converted to 8-bit RGBA; empty, with the reason in error,
// when it is not a PNG file that can be read.
std::optional<RgbaImage> ReadPng(const std::string& path, std::string& error);

}  // namespace packaging
