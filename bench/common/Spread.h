// The spread of a bench program's samples, for the reader on standard error
// (the records for the table are ResultRows.h):
//   <name> median <value> <unit>  (min <value>, max <value>, <count> <counted>)
#pragma once

#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct SpreadFormat {
    int nameWidth = 8;
    int decimals = 2;
    const char* unit = "ms";
    const char* counted = "runs";
};

inline void PrintSpread(const char* name, const std::vector<double>& values, const SpreadFormat& format = {}) {
    if (values.empty()) return;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::fprintf(stderr, "  %-*s median %*.*f %s  (min %.*f, max %.*f, %zu %s)\n", format.nameWidth, name,
                 format.decimals + 6, format.decimals, Median(values), format.unit, format.decimals, *low,
                 format.decimals, *high, values.size(), format.counted);
}

// A ratio as the goals name it: "1.05x".
inline std::string RatioText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

}  // namespace bench
