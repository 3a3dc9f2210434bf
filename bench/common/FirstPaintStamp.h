// The line a program under the start-up benchmark prints on standard output
// once its main window has been painted for the first time:
//   first-paint-ns <CLOCK_MONOTONIC nanoseconds>
#pragma once

#include "MonotonicClock.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace bench {

inline constexpr const char* kFirstPaintTag = "first-paint-ns";

inline void PrintFirstPaintStamp() {
    std::printf("%s %" PRId64 "\n", kFirstPaintTag, MonotonicNanoseconds());
    std::fflush(stdout);
}

}  // namespace bench
