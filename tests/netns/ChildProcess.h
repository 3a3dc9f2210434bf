// Programs that the network tests start: always from an argument vector (no
// shell, no command line assembled from text), with their output in a log
// file, and ended by the test that started them. A child is killed if the test
// process dies first, so nothing outlives a crashed test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace netns {

using Argv = std::vector<std::string>;

// Extra environment entries ("NAME=value") on top of the test's own.
using Environment = std::vector<std::string>;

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
    static ChildProcess Start(const Argv& argv, const std::string& logPath,
                              const Environment& environment = {},
                              const std::string& errorLogPath = "");

    bool Valid() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    bool Running();

    // Sends `signal`, waits up to `grace`, then kills; returns the wait status
    // (or -1 when there was nothing to wait for).
    int Stop(int signal = 15 /* SIGTERM */,
             std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // Waits up to `limit` for the child to end on its own; the wait status, or
    // -1 when it is still running (it is then left running).
    int Wait(std::chrono::milliseconds limit);

private:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    pid_t m_pid = -1;
    int m_status = -1;
};

struct RunResult {
    int exitCode = -1;    // -1 when it did not start, did not end in time, or was signalled
    std::string output;   // what it wrote to stdout
    std::string errors;   // what it wrote to stderr
    std::string Both() const { return output + errors; }
};

// Runs a program to its end (at most `limit`) and returns its exit code and output.
RunResult RunProgram(const Argv& argv, const Environment& environment = {},
                     std::chrono::milliseconds limit = std::chrono::milliseconds(30000));

// "a b c" for messages.
std::string Describe(const Argv& argv);

}  // namespace netns
