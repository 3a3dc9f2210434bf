// The one clock every bench figure is taken with: CLOCK_MONOTONIC, shared by
// all processes of the machine, so a parent and its child can compare stamps.
#pragma once

#include <cstdint>
#include <ctime>

namespace bench {

inline std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace bench
