#include "Namespace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SanitizerBuild.h"
#ifdef TARVELO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace netns {

namespace {

// First byte of the child's message.
constexpr char kPassed = 'P';
constexpr char kFailed = 'F';
constexpr char kSkipped = 'S';
constexpr char kUnavailable = 'U';  // no private network: skipped, the body never ran

std::string SystemError(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

bool WriteFile(const char* path, const std::string& text, std::string* why) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = SystemError(path, errno);
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (!written) *why = SystemError(path, errno);
    ::close(fd);
    return written;
}

// Maps the caller to root in the new user namespace.
bool MapToRoot(uid_t uid, gid_t gid, std::string* why) {
    return WriteFile("/proc/self/setgroups", "deny", why) &&
           WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1", why) &&
           WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1", why);
}

// One request on a socket opened for it; false with the reason in *why.
bool NetworkControl(unsigned long request, void* argument, const char* what, std::string* why) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = SystemError("socket for network control", errno);
        return false;
    }
    const bool done = ::ioctl(fd, request, argument) == 0;
    if (!done) *why = SystemError(what, errno);
    ::close(fd);
    return done;
}

bool LoopbackUp(std::string* why) {
    ifreq request;
    std::memset(&request, 0, sizeof request);
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (!NetworkControl(SIOCGIFFLAGS, &request, "reading the loopback interface's flags", why)) return false;
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    return NetworkControl(SIOCSIFFLAGS, &request, "bringing the loopback interface up", why);
}

// 255.255.255.255/32 dev lo: the limited broadcast goes out on loopback.
bool BroadcastOnLoopback(std::string* why) {
    sockaddr_in destination;
    std::memset(&destination, 0, sizeof destination);
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    rtentry route;
    std::memset(&route, 0, sizeof route);
    std::memcpy(&route.rt_dst, &destination, sizeof destination);
    std::memcpy(&route.rt_genmask, &destination, sizeof destination);
    route.rt_gateway.sa_family = AF_INET;
    route.rt_flags = RTF_UP | RTF_HOST;
    char device[] = "lo";
    route.rt_dev = device;
    return NetworkControl(SIOCADDRT, &route, "adding the route 255.255.255.255 dev lo", why);
}

void StayOnThisCpu() {
    const int cpu = ::sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

// In a sanitized build: the body's leaks, looked for before the child ends
// (it ends without the exit-time check).
void CheckForLeaks(ChildReport& report) {
#ifdef TARVELO_LEAK_CHECK
    if (__lsan_do_recoverable_leak_check() != 0) {
        report.Fail("LeakSanitizer found leaks in the private network (printed above)");
    }
#else
    (void)report;
#endif
}

bool gInside = false;  // set once the process is in its private network

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

[[noreturn]] void RunChild(int reportFd, const Body& body, const Options& options) {
    std::string message;
    const std::string why = EnterPrivateNetwork(options);
    if (!why.empty()) {
        message = kUnavailable + why;
    } else {
        ChildReport report;
        try {
            body(report);
        } catch (const std::exception& e) {
            report.Fail(std::string("the body threw: ") + e.what());
        } catch (...) {
            report.Fail("the body threw");
        }
        CheckForLeaks(report);
        if (!report.Failures().empty()) {
            message = kFailed + report.Failures();
        } else if (!report.SkipReason().empty()) {
            message = kSkipped + report.SkipReason();
        } else {
            message = std::string(1, kPassed);
        }
    }
    WriteAll(reportFd, message);
    std::fflush(nullptr);
    ::_exit(0);  // no exit handlers of the test program in the child
}

// Reads the child's message until it closes the pipe or the time is up.
bool ReadReport(int fd, std::chrono::seconds limit, std::string* text) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting = {fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text->append(buffer, std::size_t(n));
    }
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) return "the child was killed by signal " + std::to_string(WTERMSIG(status));
    return "the child exited with status " + std::to_string(WEXITSTATUS(status)) + " without a report";
}

}  // namespace

std::string EnterPrivateNetwork(const Options& options) {
    // The test's own launcher could make no private network (and says why):
    // nothing that broadcasts runs on this machine's network.
    if (const char* why = std::getenv("TARVELO_NO_ISOLATION"); why != nullptr && *why != '\0') {
        return std::string("not run on this machine's network: the test launcher found ") + why;
    }
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    std::string why;
    if (::unshare(CLONE_NEWNET) != 0) {
        const int plainError = errno;
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            return "no private network namespace can be made here (" +
                   SystemError("unshare(CLONE_NEWNET)", plainError) + "; " +
                   SystemError("unshare(CLONE_NEWUSER | CLONE_NEWNET)", errno) + ")";
        }
        if (!MapToRoot(uid, gid, &why)) return "the new user namespace cannot map root: " + why;
    }
    if (!LoopbackUp(&why)) return why;
    if (options.broadcastOnLoopback && !BroadcastOnLoopback(&why)) return why;
    if (options.oneCpu) StayOnThisCpu();
    gInside = true;
    return {};
}

bool InsidePrivateNetwork() { return gInside; }

bool LooksForLeaks() {
#ifdef TARVELO_LEAK_CHECK
    return true;
#else
    return false;
#endif
}

Run RunInPrivateNetwork(const Body& body, std::chrono::seconds limit) {
    Options options;
    options.limit = limit;
    return RunInPrivateNetwork(body, options);
}

Run RunInPrivateNetwork(const Body& body, const Options& options) {
    const std::chrono::seconds limit = options.limit;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {Outcome::Failed, SystemError("pipe2", errno)};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {Outcome::Failed, SystemError("fork", errno)};
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        RunChild(pipeFds[1], body, options);
    }
    ::close(pipeFds[1]);
    std::string message;
    const bool finished = ReadReport(pipeFds[0], limit, &message);
    ::close(pipeFds[0]);
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!finished) return {Outcome::Failed, "the body did not end within " + std::to_string(limit.count()) + " s"};
    if (message.empty()) return {Outcome::Failed, HowItEnded(status)};
    const std::string text = message.substr(1);
    switch (message[0]) {
    case kPassed: return {Outcome::Passed, text, true};
    case kSkipped: return {Outcome::Skipped, text, true};
    case kUnavailable: return {Outcome::Skipped, text, false};
    default: return {Outcome::Failed, text, true};
    }
}

}  // namespace netns
