// Start-up benchmark: the tool beside the toolkit floor, started alternately
// under the offscreen platform. For each, the time from exec to the first
// paint of the main window and the peak resident memory; medians over the
// runs, and their ratios.
//
// Both programs run unchanged: the first-paint probe (firstpaint/) is
// preloaded into each, prints the stamp after the first paint and quits.
//
//   tarvelo_bench_startup [--runs N] [--tool PATH] [--floor PATH] [--probe PATH] [--stderr]
#include "ChildRun.h"

#include "../common/Median.h"
#include "../common/ResultRows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kStartupGoal = 1.15;  // tool over floor, medians
constexpr double kMemoryGoal = 1.10;

struct Samples {
    std::vector<double> toFirstPaintMs;
    std::vector<double> peakResidentMiB;
    std::vector<double> cpuMs;
};

extern "C" char** environ;

// This process's environment, with the offscreen platform and the probe.
std::vector<std::string> ChildEnvironment(const std::string& probe) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("LD_PRELOAD="))
            environment.emplace_back(text);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("LD_PRELOAD=" + probe);
    return environment;
}

bool Measure(const std::string& program, const std::vector<std::string>& environment,
             bool showStderr, Samples* into) {
    std::string failure;
    const auto sample = bench::RunOnce(program, environment, showStderr, failure);
    if (!sample) {
        std::fprintf(stderr, "start-up benchmark: %s\n", failure.c_str());
        return false;
    }
    if (into) {
        into->toFirstPaintMs.push_back(sample->toFirstPaintMs);
        into->peakResidentMiB.push_back(sample->peakResidentMiB);
        into->cpuMs.push_back(sample->cpuMs);
    }
    return true;
}

std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

void Spread(const char* name, const std::vector<double>& values, const char* unit) {
    double low = values.front(), high = values.front();
    for (double v : values) {
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    std::fprintf(stderr, "  %-8s median %8.2f %s  (min %.2f, max %.2f, %zu runs)\n", name,
                 bench::Median(values), unit, low, high, values.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 30;
    std::string tool = TARVELO_PROGRAM_PATH;
    std::string floor = TOOLKIT_FLOOR_PATH;
    std::string probe = FIRST_PAINT_PROBE_PATH;
    bool showStderr = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--tool") && i + 1 < argc)
            tool = argv[++i];
        else if (!std::strcmp(argv[i], "--floor") && i + 1 < argc)
            floor = argv[++i];
        else if (!std::strcmp(argv[i], "--probe") && i + 1 < argc)
            probe = argv[++i];
        else if (!std::strcmp(argv[i], "--stderr"))
            showStderr = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--tool PATH] [--floor PATH] [--probe PATH] [--stderr]\n",
                         argv[0]);
            return 2;
        }
    }
    if (runs < 1)
        runs = 1;
    const std::vector<std::string> environment = ChildEnvironment(probe);

    // One start of each first, not counted: the page cache and the font
    // cache are then warm for both alike.
    if (!Measure(tool, environment, showStderr, nullptr) ||
        !Measure(floor, environment, showStderr, nullptr))
        return 1;

    Samples toolSamples, floorSamples;
    for (int run = 0; run < runs; ++run) {
        // Alternate which of the two goes first, so that neither always
        // follows the other.
        const bool toolFirst = run % 2 == 0;
        const bool ok = toolFirst ? Measure(tool, environment, showStderr, &toolSamples) &&
                                        Measure(floor, environment, showStderr, &floorSamples)
                                  : Measure(floor, environment, showStderr, &floorSamples) &&
                                        Measure(tool, environment, showStderr, &toolSamples);
        if (!ok)
            return 1;
    }

    std::fprintf(stderr, "start-up to first paint:\n");
    Spread("tarvelo", toolSamples.toFirstPaintMs, "ms");
    Spread("floor", floorSamples.toFirstPaintMs, "ms");
    std::fprintf(stderr, "peak resident memory:\n");
    Spread("tarvelo", toolSamples.peakResidentMiB, "MiB");
    Spread("floor", floorSamples.peakResidentMiB, "MiB");
    std::fprintf(stderr, "processor time, whole run to exit:\n");
    Spread("tarvelo", toolSamples.cpuMs, "ms");
    Spread("floor", floorSamples.cpuMs, "ms");

    const double toolStart = bench::Median(toolSamples.toFirstPaintMs);
    const double floorStart = bench::Median(floorSamples.toFirstPaintMs);
    const double toolMemory = bench::Median(toolSamples.peakResidentMiB);
    const double floorMemory = bench::Median(floorSamples.peakResidentMiB);
    const std::string runsText = std::to_string(runs);
    bench::PrintRow("Start-up to first paint, median of " + runsText + " (peer: Qt floor)", "ms", 1,
                    toolStart, floorStart);
    bench::PrintRow("Peak resident memory, median of " + runsText + " (peer: Qt floor)", "MiB", 1,
                    toolMemory, floorMemory);
    bench::PrintGoal("Start-up to first paint <= " + Ratio(kStartupGoal) + " floor",
                     toolStart <= kStartupGoal * floorStart, Ratio(toolStart / floorStart));
    bench::PrintGoal("Peak resident memory <= " + Ratio(kMemoryGoal) + " floor",
                     toolMemory <= kMemoryGoal * floorMemory, Ratio(toolMemory / floorMemory));
    return 0;
}
