#include "ChildRun.h"

#include "../common/FirstPaintStamp.h"
#include "../common/MonotonicClock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace bench {

namespace {

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return text;
}

std::optional<long long> FindStamp(const std::string& output) {
    const std::string_view tag = kFirstPaintTag;
    const std::size_t at = output.find(tag);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtoll(output.c_str() + at + tag.size(), nullptr, 10);
}

}  // namespace

std::optional<StartupSample> RunOnce(const std::string& program,
                                     const std::vector<std::string>& environment, bool showStderr,
                                     std::string& failure) {
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        failure = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (!showStderr)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const long long start = MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        failure = program + ": " + std::strerror(spawned);
        return std::nullopt;
    }

    const std::string output = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    const std::optional<long long> stamp = FindStamp(output);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = program + ": did not exit with code 0";
        return std::nullopt;
    }
    if (!stamp) {
        failure = program + ": printed no first-paint stamp";
        return std::nullopt;
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return StartupSample{static_cast<double>(*stamp - start) / 1e6,
                         static_cast<double>(usage.ru_maxrss) / 1024.0,
                         ms(usage.ru_utime) + ms(usage.ru_stime)};
}

}  // namespace bench
