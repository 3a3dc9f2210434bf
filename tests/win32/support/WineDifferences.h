// The cases of the shared suites that do not hold under Wine, each with the
// reason. They are not run there; the test program names each one with its
// reason before it starts, and the Wine-specific suites assert what Wine
// does instead.
#pragma once

#include <span>

namespace winetest {

struct Difference {
    const char* test;  // Suite.Name, as GoogleTest names it ('*' allowed)
    const char* reason;
};

std::span<const Difference> Differences();

}  // namespace winetest
