// Start-up benchmark: the tool beside the toolkit floor, started alternately
// under the offscreen platform. For each, the time from exec to the first
// paint of the main window and the peak resident memory; medians over the
// runs, and their ratios.
//
// Both programs run unchanged: the first-paint watcher (firstpaint/) is
// preloaded into each, prints the stamp after the first paint and quits.
//
//   tarvelo_bench_startup [--runs N] [--tool PATH] [--floor PATH] [--watcher PATH] [--stderr]
#include "../common/FirstPaintStamp.h"
#include "../common/Median.h"
#include "../common/ResultRows.h"
#include "../common/Spread.h"

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"

namespace {

constexpr double kStartupGoal = 1.15;  // tool over floor, medians
constexpr double kMemoryGoal = 1.10;

struct Samples {
    std::vector<double> toFirstPaintMs;
    std::vector<double> peakResidentMiB;
    std::vector<double> cpuMs;
};

extern "C" char** environ;

// This process's environment, with the offscreen platform and the watcher.
std::vector<std::string> ChildEnvironment(const std::string& watcher) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("LD_PRELOAD=")) environment.emplace_back(text);
    }
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("LD_PRELOAD=" + watcher);
    return environment;
}

// The first-paint stamp in what the program printed.
std::optional<long long> FindStamp(const std::string& output) {
    const std::string_view tag = bench::kFirstPaintTag;
    const std::size_t at = output.find(tag);
    if (at == std::string::npos) return std::nullopt;
    return std::strtoll(output.c_str() + at + tag.size(), nullptr, 10);
}

// One start of the program with no arguments in exactly `environment`: the
// time from just before it is started to the stamp it prints, its peak
// resident memory and its processor time to its exit, as the kernel counted
// them.
bool Measure(const std::string& program, const std::vector<std::string>& environment, bool showStderr, Samples* into) {
    netns::Launch launch;
    launch.argv = {program};
    launch.environment = environment;
    launch.inheritEnvironment = false;
    const netns::RunResult run = netns::RunProgram(launch, std::chrono::minutes(2));
    if (showStderr) std::fputs(run.errors.c_str(), stderr);
    const char* failure = nullptr;
    const std::optional<long long> stamp = FindStamp(run.output);
    if (run.exitCode != 0)
        failure = "did not exit with code 0";
    else if (!stamp)
        failure = "printed no first-paint stamp";
    if (failure) {
        std::fprintf(stderr, "start-up benchmark: %s: %s\n", program.c_str(), failure);
        return false;
    }
    if (into) {
        into->toFirstPaintMs.push_back(static_cast<double>(*stamp - run.startedAtNs) / 1e6);
        into->peakResidentMiB.push_back(run.usage.peakResidentMiB);
        into->cpuMs.push_back(run.usage.cpuMs);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 30;
    std::string tool = TARVELO_PROGRAM_PATH;
    std::string floor = TOOLKIT_FLOOR_PATH;
    std::string watcher = FIRST_PAINT_WATCHER_PATH;
    bool showStderr = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--tool") && i + 1 < argc)
            tool = argv[++i];
        else if (!std::strcmp(argv[i], "--floor") && i + 1 < argc)
            floor = argv[++i];
        else if (!std::strcmp(argv[i], "--watcher") && i + 1 < argc)
            watcher = argv[++i];
        else if (!std::strcmp(argv[i], "--stderr"))
            showStderr = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--tool PATH] [--floor PATH] [--watcher PATH] [--stderr]\n",
                         argv[0]);
            return 2;
        }
    }
    if (runs < 1) runs = 1;
    const std::vector<std::string> environment = ChildEnvironment(watcher);

    // One start of each first, not counted: the page cache and the font
    // cache are then warm for both alike.
    if (!Measure(tool, environment, showStderr, nullptr) || !Measure(floor, environment, showStderr, nullptr)) return 1;

    Samples toolSamples, floorSamples;
    for (int run = 0; run < runs; ++run) {
        // Alternate which of the two goes first, so that neither always
        // follows the other.
        const bool toolFirst = run % 2 == 0;
        const bool ok = toolFirst ? Measure(tool, environment, showStderr, &toolSamples) &&
                                        Measure(floor, environment, showStderr, &floorSamples)
                                  : Measure(floor, environment, showStderr, &floorSamples) &&
                                        Measure(tool, environment, showStderr, &toolSamples);
        if (!ok) return 1;
    }

    std::fprintf(stderr, "start-up to first paint:\n");
    bench::PrintSpread("tarvelo", toolSamples.toFirstPaintMs);
    bench::PrintSpread("floor", floorSamples.toFirstPaintMs);
    std::fprintf(stderr, "peak resident memory:\n");
    bench::PrintSpread("tarvelo", toolSamples.peakResidentMiB, {.unit = "MiB"});
    bench::PrintSpread("floor", floorSamples.peakResidentMiB, {.unit = "MiB"});
    std::fprintf(stderr, "processor time, whole run to exit:\n");
    bench::PrintSpread("tarvelo", toolSamples.cpuMs);
    bench::PrintSpread("floor", floorSamples.cpuMs);

    const double toolStart = bench::Median(toolSamples.toFirstPaintMs);
    const double floorStart = bench::Median(floorSamples.toFirstPaintMs);
    const double toolMemory = bench::Median(toolSamples.peakResidentMiB);
    const double floorMemory = bench::Median(floorSamples.peakResidentMiB);
    const std::string runsText = std::to_string(runs);
    bench::PrintRow("Start-up to first paint, median of " + runsText + " (peer: Qt floor)", "ms", 1, toolStart,
                    floorStart);
    bench::PrintRow("Peak resident memory, median of " + runsText + " (peer: Qt floor)", "MiB", 1, toolMemory,
                    floorMemory);
    bench::PrintGoal("Start-up to first paint <= " + bench::RatioText(kStartupGoal) + " floor",
                     toolStart <= kStartupGoal * floorStart, bench::RatioText(toolStart / floorStart));
    bench::PrintGoal("Peak resident memory <= " + bench::RatioText(kMemoryGoal) + " floor",
                     toolMemory <= kMemoryGoal * floorMemory, bench::RatioText(toolMemory / floorMemory));
    return 0;
}
