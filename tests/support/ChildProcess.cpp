#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace netns {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_status(other.m_status), m_usage(other.m_usage) {
    other.m_pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        m_pid = other.m_pid;
        m_status = other.m_status;
        m_usage = other.m_usage;
        other.m_pid = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() { Stop(); }

ChildProcess ChildProcess::Start(const Argv& argv, const std::string& logPath, const Environment& environment,
                                 const std::string& errorLogPath) {
    Launch launch;
    launch.argv = argv;
    launch.environment = environment;
    return Start(launch, logPath, errorLogPath);
}

ChildProcess ChildProcess::Start(const Launch& launch, const std::string& logPath, const std::string& errorLogPath) {
    if (launch.argv.empty()) return ChildProcess();

    // Everything the child needs is prepared before fork: after it, the child
    // only redirects, sets its death signal, changes directory and executes.
    std::vector<std::string> args = launch.argv;
    std::vector<std::string> env;
    if (launch.inheritEnvironment)
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const auto& extra : launch.environment) {
        const auto name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& s) { return s.starts_with(name); });
        env.push_back(extra);
    }
    auto cArgs = CStrings(args);
    auto cEnv = CStrings(env);
    const char* workingDirectory = launch.workingDirectory.empty() ? nullptr : launch.workingDirectory.c_str();

    constexpr int kFlags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    const int logFd = open(logPath.c_str(), kFlags, 0600);
    if (logFd < 0) return ChildProcess();
    const int errorFd = errorLogPath.empty() ? dup(logFd) : open(errorLogPath.c_str(), kFlags, 0600);
    if (errorFd < 0) {
        close(logFd);
        return ChildProcess();
    }
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        close(logFd);
        close(errorFd);
        return ChildProcess();
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        const int nullFd = open("/dev/null", O_RDONLY);
        if (nullFd < 0 || dup2(nullFd, 0) < 0 || dup2(logFd, 1) < 0 || dup2(errorFd, 2) < 0) _exit(127);
        if (workingDirectory && chdir(workingDirectory) != 0) _exit(126);
        execvpe(cArgs[0], cArgs.data(), cEnv.data());
        _exit(127);
    }
    close(logFd);
    close(errorFd);
    return ChildProcess(pid);
}

void ChildProcess::Reaped(int status, const ::rusage& usage) {
    m_status = status;
    m_usage.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m_usage.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
}

bool ChildProcess::Running() {
    if (m_pid <= 0) return false;
    int status = 0;
    struct rusage usage {};
    const pid_t r = wait4(m_pid, &status, WNOHANG, &usage);
    if (r == 0) return true;
    if (r == m_pid) Reaped(status, usage);
    m_pid = -1;
    return false;
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
    // A process descriptor becomes readable the moment the child ends, so the
    // end is seen at once (timed runs count on that); polling is the fallback
    // where the kernel has none.
    const int pidFd = m_pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0)) : -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        if (pidFd >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            pollfd ended{pidFd, POLLIN, 0};
            poll(&ended, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(kPollInterval);
        }
    }
    if (pidFd >= 0) close(pidFd);
    return Running() ? -1 : m_status;
}

int ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
    if (!Running()) return m_status;
    kill(m_pid, signal);
    if (Wait(grace) != -1 || !Running()) return m_status;
    kill(m_pid, SIGKILL);
    int status = 0;
    struct rusage usage {};
    if (wait4(m_pid, &status, 0, &usage) == m_pid) Reaped(status, usage);
    m_pid = -1;
    return m_status;
}

namespace {

std::string TakeFile(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

}  // namespace

RunResult RunProgram(const Launch& launch, std::chrono::milliseconds limit) {
    RunResult result;
    char outPath[] = "/tmp/tarvelo-run-XXXXXX";
    char errPath[] = "/tmp/tarvelo-run-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    if (outFd >= 0) close(outFd);
    if (errFd >= 0) close(errFd);
    if (outFd < 0 || errFd < 0) {
        if (outFd >= 0) unlink(outPath);
        if (errFd >= 0) unlink(errPath);
        return result;
    }
    {
        result.startedAtNs = MonotonicNs();
        auto child = ChildProcess::Start(launch, outPath, errPath);
        if (child.Valid()) {
            result.started = true;
            const int status = child.Wait(limit);
            if (status == -1)
                child.Stop(SIGKILL);
            else if (WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
            result.elapsedMs = static_cast<double>(MonotonicNs() - result.startedAtNs) / 1e6;
            result.usage = child.Usage();
        }
    }
    result.output = TakeFile(outPath);
    result.errors = TakeFile(errPath);
    return result;
}

RunResult RunProgram(const Argv& argv, const Environment& environment, std::chrono::milliseconds limit) {
    Launch launch;
    launch.argv = argv;
    launch.environment = environment;
    return RunProgram(launch, limit);
}

std::string Describe(const Argv& argv) {
    std::string text;
    for (const auto& a : argv) {
        if (!text.empty()) text += ' ';
        text += a;
    }
    return text;
}

}  // namespace netns
