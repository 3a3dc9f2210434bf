#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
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

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(other.m_pid), m_status(other.m_status) {
    other.m_pid = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Stop();
        m_pid = other.m_pid;
        m_status = other.m_status;
        other.m_pid = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() { Stop(); }

ChildProcess ChildProcess::Start(const Argv& argv, const std::string& logPath,
                                 const Environment& environment, const std::string& errorLogPath) {
    if (argv.empty()) return ChildProcess();

    // Everything the child needs is prepared before fork: after it, the child
    // only redirects, sets its death signal and executes.
    std::vector<std::string> args = argv;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const auto& extra : environment) {
        const auto name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& s) { return s.starts_with(name); });
        env.push_back(extra);
    }
    auto cArgs = CStrings(args);
    auto cEnv = CStrings(env);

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
        execvpe(cArgs[0], cArgs.data(), cEnv.data());
        _exit(127);
    }
    close(logFd);
    close(errorFd);
    return ChildProcess(pid);
}

bool ChildProcess::Running() {
    if (m_pid <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == m_pid) m_status = status;
    m_pid = -1;
    return false;
}

int ChildProcess::Wait(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(kPollInterval);
    }
    return m_status;
}

int ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
    if (!Running()) return m_status;
    kill(m_pid, signal);
    if (Wait(grace) != -1 || !Running()) return m_status;
    kill(m_pid, SIGKILL);
    int status = 0;
    if (waitpid(m_pid, &status, 0) == m_pid) m_status = status;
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

RunResult RunProgram(const Argv& argv, const Environment& environment, std::chrono::milliseconds limit) {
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
        auto child = ChildProcess::Start(argv, outPath, environment, errPath);
        if (child.Valid()) {
            const int status = child.Wait(limit);
            if (status == -1) child.Stop(SIGKILL);
            else if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        }
    }
    result.output = TakeFile(outPath);
    result.errors = TakeFile(errPath);
    return result;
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
