// Programs that tests and benchmarks start: always from an argument vector (no
// shell, no command line assembled from text), and ended by whoever started
// them. A child is killed if the process (the thread) that started it dies
// first, so nothing outlives a crashed test. A child starts in the network
// namespace of the thread that starts it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct rusage;

namespace netns {

using Argv = std::vector<std::string>;

// Environment entries, "NAME=value" each.
using Environment = std::vector<std::string>;

// What the kernel counted for a child that has ended.
struct ChildUsage {
    double peakResidentMiB = 0;
    double cpuMs = 0;  // user and system time
};

// How a child starts: argv[0] is looked up on PATH unless it holds a '/'.
struct Launch {
    Argv argv;
    // Added to the caller's own environment, each replacing an entry of the
    // same name; with inheritEnvironment false, exactly these.
    Environment environment;
    bool inheritEnvironment = true;
    std::string workingDirectory;  // empty: the caller's
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // ends it (Stop) if still running

    // Starts argv[0] (looked up on PATH) with stdin from /dev/null and stdout
    // and stderr appended to logPath (stderr to errorLogPath if one is given).
    // An invalid ChildProcess on failure.
    static ChildProcess Start(const Argv& argv, const std::string& logPath, const Environment& environment = {},
                              const std::string& errorLogPath = "");
    static ChildProcess Start(const Launch& launch, const std::string& logPath, const std::string& errorLogPath = "");

    bool Valid() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    bool Running();

    // Sends `signal`, waits up to `grace`, then kills; returns the wait status
    // (or -1 when there was nothing to wait for).
    int Stop(int signal = 15 /* SIGTERM */, std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // Waits up to `limit` for the child to end on its own; the wait status, or
    // -1 when it is still running (it is then left running).
    int Wait(std::chrono::milliseconds limit);

    // Once it has ended: its peak memory and processor time.
    const ChildUsage& Usage() const { return m_usage; }

private:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    void Reaped(int status, const ::rusage& usage);
    pid_t m_pid = -1;
    int m_status = -1;
    ChildUsage m_usage;
};

struct RunResult {
    bool started = false;
    int exitCode = -1;             // -1 when it did not start, did not end in time, or was signalled
    std::string output;            // what it wrote to stdout
    std::string errors;            // what it wrote to stderr
    std::int64_t startedAtNs = 0;  // CLOCK_MONOTONIC just before it was started
    double elapsedMs = 0;          // from then to its end
    ChildUsage usage;
    bool Exited() const { return exitCode != -1; }
    std::string Both() const { return output + errors; }
};

// Runs a program to its end (at most `limit`; killed then) and returns its
// exit code and output.
RunResult RunProgram(const Launch& launch, std::chrono::milliseconds limit = std::chrono::milliseconds(30000));
RunResult RunProgram(const Argv& argv, const Environment& environment = {},
                     std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

// "a b c" for messages.
std::string Describe(const Argv& argv);

}  // namespace netns
