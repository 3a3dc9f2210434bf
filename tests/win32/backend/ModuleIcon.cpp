#include "ModuleIcon.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace wintest {

namespace {

// GRPICONDIR and its entries as a resource holds them (2-byte packed).
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

std::vector<std::uint8_t> ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = ::FindResourceW(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    const auto* data = static_cast<const std::uint8_t*>(::LockResource(loaded));
    if (!data) return {};
    return std::vector<std::uint8_t>(data, data + ::SizeofResource(module, found));
}

}  // namespace

std::vector<std::uint8_t> ModuleIconImage(const std::string& path, unsigned groupId, std::string& error) {
    const std::wstring widePath(path.begin(), path.end());
    HMODULE module = ::LoadLibraryExW(widePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        error = "cannot open " + path + " (error " + std::to_string(::GetLastError()) + ")";
        return {};
    }
    std::vector<std::uint8_t> image;
    const std::vector<std::uint8_t> group =
        ResourceBytes(module, MAKEINTRESOURCEW(groupId), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (group.size() < sizeof(GroupHeader) + sizeof(GroupEntry)) {
        error = "no icon group " + std::to_string(groupId);
    } else {
        GroupEntry first;
        std::memcpy(&first, group.data() + sizeof(GroupHeader), sizeof first);
        image = ResourceBytes(module, MAKEINTRESOURCEW(first.id), MAKEINTRESOURCEW(3));  // RT_ICON
        if (image.empty()) error = "no icon image " + std::to_string(first.id);
    }
    ::FreeLibrary(module);
    return image;
}

}  // namespace wintest
