// The image of an icon group in a program file, as the file manager finds it
// (the group's first icon, RT_ICON data).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

std::vector<std::uint8_t> ModuleIconImage(const std::string& path, unsigned groupId, std::string& error);

}  // namespace wintest
