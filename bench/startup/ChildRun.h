// One start of a program under the start-up benchmark: the time from just
// before it is executed to the first-paint stamp it prints, and its peak
// resident memory as the kernel counted it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct StartupSample {
    double toFirstPaintMs;
    double peakResidentMiB;
    double cpuMs;  // user and system time of the whole run, to its exit
};

// Runs the program with no arguments in the given environment (NAME=value
// each), its standard error shown or dropped. Empty when it failed to start,
// printed no stamp, or did not exit with code 0; the reason goes into
// `failure`.
std::optional<StartupSample> RunOnce(const std::string& program,
                                     const std::vector<std::string>& environment, bool showStderr,
                                     std::string& failure);

}  // namespace bench
