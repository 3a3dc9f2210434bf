// Runs the port helper with the socket on its descriptor 3 and nothing else
// inherited, an empty environment, default signal dispositions, and takes
// its exit status as the result of the bind.
#include "PortHelper.h"

#include "PortHelperProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

// WINSOCK_BIND_HELPER_PORTS: the ports compiled into the helper.
constexpr int kHelperPorts[] = {WINSOCK_BIND_HELPER_PORTS};
constexpr int kDefaultUnprivilegedPortStart = 1024;
constexpr const char kPortStartPath[] = "/proc/sys/net/ipv4/ip_unprivileged_port_start";

int PortOf(const Endpoint& endpoint) { return (endpoint.port[0] << 8) | endpoint.port[1]; }

bool IsAnyAddress(const Endpoint& endpoint) {
    return (endpoint.address[0] | endpoint.address[1] | endpoint.address[2] | endpoint.address[3]) == 0;
}

bool HelperMayBind(int port) {
    for (const int allowed : kHelperPorts)
        if (port == allowed) return true;
    return false;
}

// The lowest port the system lets anyone bind (net.ipv4.ip_unprivileged_port_start).
int UnprivilegedPortStart() {
    const int fd = ::open(kPortStartPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kDefaultUnprivilegedPortStart;
    char text[16] = {};
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0) return kDefaultUnprivilegedPortStart;
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1) return kDefaultUnprivilegedPortStart;
    return value;
}

std::string FindHelper() {
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return {};
    std::string path(program, std::size_t(length));
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    return path + WINSOCK_BIND_HELPER_FROM_PROGRAM;
}

// Starts the helper; its pid, or -1.
pid_t StartHelper(const char* helper, int fd, int port) {
    const std::string portText = std::to_string(port);
    char* const argv[] = {const_cast<char*>(helper), const_cast<char*>(ph::kAnyAddress),
                          const_cast<char*>(portText.c_str()), nullptr};
    char* const noEnvironment[] = {nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // The socket on descriptor 3 (close-on-exec cleared, also when it is 3
    // already), every descriptor above it closed whatever its flags.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ready = posix_spawn_file_actions_adddup2(&actions, fd, ph::kSocketDescriptor) == 0 &&
                 posix_spawn_file_actions_addclosefrom_np(&actions, ph::kSocketDescriptor + 1) == 0 &&
                 posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
                 posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t pid = -1;
    if (ready && ::posix_spawn(&pid, helper, &actions, &attributes, argv, noEnvironment) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The helper's wait status; -1 if it could not be had (it was reaped by
// someone else).
int WaitFor(pid_t pid) {
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid) return status;
        if (errno != EINTR) return -1;
    }
}

bool BoundTo(int fd, int port) {
    Endpoint bound;
    return LocalEndpoint(fd, &bound) == 0 && PortOf(bound) == port && IsAnyAddress(bound);
}

}  // namespace

const char* HelperPath() {
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] { path = FindHelper(); });
    return path.c_str();
}

int BindThroughHelper(int fd, const Endpoint& local, int systemError) {
    const int port = PortOf(local);
    if (systemError != EACCES || !IsAnyAddress(local) || !HelperMayBind(port) || port >= UnprivilegedPortStart())
        return systemError;
    const char* helper = HelperPath();
    if (helper[0] == '\0') return systemError;

    const pid_t pid = StartHelper(helper, fd, port);
    if (pid < 0) return systemError;  // missing or not executable
    const int status = WaitFor(pid);

    // The socket itself says whether it was bound; the status says why not.
    if (BoundTo(fd, port)) return 0;
    if (status != -1 && WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code >= 1 && code <= ph::kLastErrno) return code;
    }
    return systemError;
}

}  // namespace ws::posix
