// The cases of the shared suites that do not hold under Wine (see
// WineDifferences.h), with the reasons.
#include "WineDifferences.h"

namespace winetest {

namespace {

constexpr Difference kDifferences[] = {
    {"ErrnoTable.*", "the errno table belongs to the POSIX target; on Windows the system gives the codes"},
};

}  // namespace

std::span<const Difference> Differences() { return kDifferences; }

}  // namespace winetest
