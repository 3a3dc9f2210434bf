// A peer program run to its end from the calling thread (so in that thread's
// network namespace), timed from just before it is started to its exit.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct TimedResult {
    bool started = false;
    int exitCode = -1;  // -1 when it did not exit normally
    double elapsedMs = 0;
    std::string output;  // its standard output
};

// argv[0] is looked up on PATH; standard error is dropped.
TimedResult RunTimed(const std::vector<std::string>& argv);

}  // namespace bench
