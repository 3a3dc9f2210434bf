// Start-up of the Windows program under Wine, beside the least Win32
// program (bench/win32): the time from just before `wine PROGRAM.exe` is
// started to the end of the first WM_PAINT that the program's own window
// procedure handles, for each in turn; medians over the pairs, and their
// ratio.
//
// The first paint is seen the same way for both, without changing either:
// Wine's "relay" debug channel writes a line when a window procedure returns
// ("Ret  window proc ... msg=WM_PAINT"), and the time is taken when that line
// arrives on the pipe of the program's standard error. The program is then
// killed. Wine's server is expected to be running already for the prefix
// (wineserver -p), and the display to be set: bench/wine/run.sh does both.
//
//   tarvelo_bench_wine_startup --tool EXE --floor EXE [--runs N] [--wine PATH] [--stderr] [--samples]
//
// --runs: pairs of starts (40; the goal wants 15 at least); --stderr: Wine's
// output as it comes; --samples: the time of each start.
#include "../common/Median.h"
#include "../common/MonotonicClock.h"
#include "../common/ResultRows.h"
#include "../common/Spread.h"

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr double kStartupGoal = 1.05;  // the program over the least Win32 program, medians
constexpr int kGoalPairs = 15;         // fewer pairs say nothing about the goal
constexpr int kDefaultPairs = 40;
constexpr int kPaintWaitMs = 60'000;  // a start that takes longer has failed
// Between two starts: the killed program's windows are gone from the
// desktop, so that the next start finds it as the first did.
constexpr auto kSettle = std::chrono::milliseconds(300);

// What Wine's relay channel prints when a window procedure returns from the
// first paint; only the program's own procedures paint at start-up.
constexpr std::string_view kPaintReturnLine = "Ret  window proc ";
constexpr std::string_view kPaintMessage = "msg=WM_PAINT,";

extern "C" char** environ;

struct Options {
    std::string tool;
    std::string floor;
    std::string wine = "wine";
    int pairs = kDefaultPairs;
    bool showStderr = false;
    bool showSamples = false;
};

// This process's environment with the relay channel as Wine's only debug
// output and Wine's own installers off.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("WINEDEBUG=") && !text.starts_with("WINEDLLOVERRIDES=")) environment.emplace_back(text);
    }
    environment.push_back("WINEDEBUG=-all,+relay");
    environment.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d");
    return environment;
}

// Whether `text` holds a whole line that reports the end of a paint.
bool HoldsPaintReturn(std::string_view text) {
    for (std::size_t at = text.find(kPaintReturnLine); at != std::string_view::npos;
         at = text.find(kPaintReturnLine, at + 1)) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return false;  // the line is not whole yet
        if (text.substr(at, end - at).find(kPaintMessage) != std::string_view::npos) return true;
    }
    return false;
}

// One start: milliseconds from just before the start to the first paint's
// end, or nothing when the program never painted.
std::optional<double> Measure(const Options& options, const std::string& program,
                              const std::vector<std::string>& environment) {
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) return std::nullopt;
    std::vector<char*> argv{const_cast<char*>(options.wine.c_str()), const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const std::int64_t startedAt = bench::MonotonicNanoseconds();
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(errors[1]);

    std::string seen;
    std::optional<double> result;
    for (;;) {
        pollfd ready{errors[0], POLLIN, 0};
        if (poll(&ready, 1, kPaintWaitMs) <= 0) break;
        char buffer[8192];
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // Only the unfinished last line is kept between reads.
        const std::size_t keepFrom = seen.rfind('\n');
        seen.erase(0, keepFrom == std::string::npos ? 0 : keepFrom + 1);
        seen.append(buffer, std::size_t(got));
        if (options.showStderr) std::fwrite(buffer, 1, std::size_t(got), stderr);
        if (HoldsPaintReturn(seen)) {
            result = double(bench::MonotonicNanoseconds() - startedAt) / 1e6;
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(errors[0]);
    std::this_thread::sleep_for(kSettle);
    if (!result) std::fprintf(stderr, "wine start-up benchmark: %s: no first paint\n", program.c_str());
    return result;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--tool") && hasValue)
            options.tool = argv[++i];
        else if (!std::strcmp(argv[i], "--floor") && hasValue)
            options.floor = argv[++i];
        else if (!std::strcmp(argv[i], "--wine") && hasValue)
            options.wine = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && hasValue)
            options.pairs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--stderr"))
            options.showStderr = true;
        else if (!std::strcmp(argv[i], "--samples"))
            options.showSamples = true;
        else
            return false;
    }
    if (options.pairs < 1) options.pairs = 1;
    return !options.tool.empty() && !options.floor.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s --tool EXE --floor EXE [--runs N] [--wine PATH] [--stderr] [--samples]\n",
                     argv[0]);
        return 2;
    }
    const std::vector<std::string> environment = ChildEnvironment();

    // One start of each first, not counted: Wine's desktop is up and the
    // caches are warm for both alike.
    if (!Measure(options, options.tool, environment) || !Measure(options, options.floor, environment)) return 1;

    std::vector<double> tool, floor;
    for (int pair = 0; pair < options.pairs; ++pair) {
        // Which of the two goes first alternates, so that neither always
        // follows the other.
        for (int turn = 0; turn < 2; ++turn) {
            const bool toolTurn = (pair + turn) % 2 == 0;
            const std::optional<double> ms = Measure(options, toolTurn ? options.tool : options.floor, environment);
            if (!ms) return 1;
            (toolTurn ? tool : floor).push_back(*ms);
            if (options.showSamples) std::fprintf(stderr, "  %s %.2f\n", toolTurn ? "tarvelo" : "least", *ms);
        }
    }

    std::fprintf(stderr, "start-up to first paint under Wine:\n");
    bench::PrintSpread("tarvelo", tool, {.counted = "starts"});
    bench::PrintSpread("least", floor, {.counted = "starts"});
    const double toolMs = bench::Median(tool);
    const double floorMs = bench::Median(floor);
    bench::PrintRow("Windows program under Wine: start-up to first paint, median of " + std::to_string(options.pairs) +
                        " pairs (peer: least Win32 program)",
                    "ms", 1, toolMs, floorMs);
    const std::string goal =
        "Windows start-up under Wine <= " + bench::RatioText(kStartupGoal) + " least Win32 program";
    if (options.pairs < kGoalPairs)
        bench::PrintSkippedGoal(goal, "fewer than " + std::to_string(kGoalPairs) + " pairs");
    else
        bench::PrintGoal(goal, toolMs <= kStartupGoal * floorMs, bench::RatioText(toolMs / floorMs));
    return 0;
}
