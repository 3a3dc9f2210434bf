// Runs the port helper with one end of a socket pair on its descriptor 3 and
// nothing else inherited, an empty environment and default signal
// dispositions; the other end takes the place of the program's socket.
#include "PortHelper.h"

#include "HelperChannel.h"
#include "StandIn.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

// WINSOCK_BIND_HELPER_PORTS: the ports compiled into the helper.
constexpr int kHelperPorts[] = {WINSOCK_BIND_HELPER_PORTS};
constexpr int kDefaultUnprivilegedPortStart = 1024;
constexpr const char kPortStartPath[] = "/proc/sys/net/ipv4/ip_unprivileged_port_start";
// What the program says on standard error when it may not run the helper.
constexpr const char kRefusedHint[] = WINSOCK_BIND_HELPER_REFUSED_HINT "\n";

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

// Starts the helper with `channel` on its descriptor 3; 0 and its pid, or the
// error of the start (EACCES: this user may not run it).
int StartHelper(const char* helper, int channel, int port, pid_t* pid) {
    const std::string portText = std::to_string(port);
    char* const argv[] = {const_cast<char*>(helper), const_cast<char*>(portText.c_str()), nullptr};
    char* const noEnvironment[] = {nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // The channel on descriptor 3 (close-on-exec cleared, also when it is 3
    // already), every descriptor above it closed whatever its flags.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int error = posix_spawn_file_actions_adddup2(&actions, channel, ph::kChannelDescriptor);
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, ph::kChannelDescriptor + 1);
    if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0) error = ::posix_spawn(pid, helper, &actions, &attributes, argv, noEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

void Say(const char* text) {
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
        // Standard error is closed: nothing more can be said.
    }
}

int IntOption(int fd, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(fd, SOL_SOCKET, name, &value, &length) != 0) return 0;
    return value;
}

// `channel` takes the place of `fd`, with the options the program set on it
// that a stand-in keeps (broadcasts allowed, not blocking); 0 or the errno.
int TakePlace(int channel, int fd) {
    const int broadcast = IntOption(fd, SO_BROADCAST);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return errno;
    if (::setsockopt(channel, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast) != 0) return errno;
    if ((flags & O_NONBLOCK) != 0 && ::fcntl(channel, F_SETFL, ::fcntl(channel, F_GETFL) | O_NONBLOCK) != 0)
        return errno;
    if (::dup3(channel, fd, O_CLOEXEC) < 0) return errno;
    return 0;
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

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return errno;
    pid_t pid = -1;
    const int started = StartHelper(helper, pair[1], port, &pid);
    ::close(pair[1]);
    if (started != 0) {
        ::close(pair[0]);
        if (started == EACCES) Say(kRefusedHint);
        return systemError;  // missing, or not this user's to run
    }

    ph::Answer answer{};
    const bool answered = ReadAnswer(pair[0], &answer);
    int error = answered ? answer.error : systemError;
    if (error == 0) error = TakePlace(pair[0], fd);
    ::close(pair[0]);
    if (error != 0) {
        AwaitHelper(pid);  // it ends as its end of the pair is closed
        return error;
    }
    AddStandIn(fd, pid, local);
    return 0;
}

}  // namespace ws::posix
