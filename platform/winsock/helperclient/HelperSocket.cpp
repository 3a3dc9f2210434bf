#include "helperclient/HelperSocket.h"

#include "helperclient/HelperChannel.h"
#include "helperclient/HelperStart.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

// The error of a send whose helper cannot be started again at all (gone from
// its place, or no longer this user's to run).
constexpr int kHelperUnavailable = EACCES;

struct HelperSocket {
    pid_t helper;  // -1 once it has ended and was waited for
    Endpoint local;
};

struct HelperSockets {
    std::mutex mutex;
    std::map<int, HelperSocket> byDescriptor;
    // One request and its answer at a time on any helper socket.
    std::mutex exchange;
};

// Never destroyed, so that sockets closed during static destruction still
// find their helper.
HelperSockets& TheHelperSockets() {
    static HelperSockets* sockets = new HelperSockets;
    return *sockets;
}

int IntOption(int fd, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(fd, SOL_SOCKET, name, &value, &length) != 0) return 0;
    return value;
}

// `channel` takes the place of `fd`, with the options of `fd` it keeps.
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

void AwaitHelper(pid_t pid) {
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

int PortOf(const Endpoint& endpoint) { return (endpoint.port[0] << 8) | endpoint.port[1]; }

// The helper of `fd` has ended (its end of the channel is shut): waited for,
// so that its port is free, and another started in its place. 0, or the
// errno of the new helper's bind.
int StartAgain(int fd) {
    HelperSockets& s = TheHelperSockets();
    HelperSocket socket{};
    {
        std::lock_guard lock(s.mutex);
        const auto found = s.byDescriptor.find(fd);
        if (found == s.byDescriptor.end()) return EBADF;
        socket = found->second;
        found->second.helper = -1;
    }
    AwaitHelper(socket.helper);
    int channel = -1;
    int pid = -1;
    if (const int error = StartHelper(PortOf(socket.local), kHelperUnavailable, &channel, &pid)) return error;
    return BecomeHelperSocket(fd, channel, pid, socket.local);
}

}  // namespace

int BecomeHelperSocket(int fd, int channel, int pid, const Endpoint& local) {
    const int error = TakePlace(channel, fd);
    ::close(channel);
    if (error != 0) {
        AwaitHelper(pid);  // it ends as its end of the pair is closed
        return error;
    }
    HelperSockets& s = TheHelperSockets();
    std::lock_guard lock(s.mutex);
    s.byDescriptor[fd] = HelperSocket{pid_t(pid), local};
    return 0;
}

bool IsHelperSocket(int fd, Endpoint* local) {
    HelperSockets& s = TheHelperSockets();
    std::lock_guard lock(s.mutex);
    const auto found = s.byDescriptor.find(fd);
    if (found == s.byDescriptor.end()) return false;
    *local = found->second.local;
    return true;
}

bool IsHelperSocket(int fd) {
    Endpoint local;
    return IsHelperSocket(fd, &local);
}

int SendThroughHelper(int fd, const void* data, std::size_t length, int systemFlags, const Endpoint& to,
                      std::size_t* sent) {
    // The helper sends only broadcasts; as on any socket, they need the option.
    if (IntOption(fd, SO_BROADCAST) == 0) return EACCES;
    ph::SendRequest request{};
    std::memcpy(request.address, to.address, sizeof request.address);
    std::memcpy(request.port, to.port, sizeof request.port);
    request.flags = systemFlags;

    std::lock_guard lock(TheHelperSockets().exchange);
    bool written = WriteRequest(fd, request, data, length);
    // EPIPE: the helper has shut its end (its time is up) or has ended. A
    // request written before that is still answered, so none is sent twice.
    if (!written && errno == EPIPE) {
        if (const int error = StartAgain(fd)) return error;
        written = WriteRequest(fd, request, data, length);
    }
    if (!written) return errno == EMSGSIZE ? EMSGSIZE : ENETDOWN;
    ph::Answer answer{};
    if (!ReadAnswer(fd, &answer)) return ENETDOWN;
    if (answer.error == 0) *sent = answer.sent;
    return answer.error;
}

int ReceiveOnHelperSocket(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) return EWOULDBLOCK;
    pollfd entry = {fd, POLLRDHUP, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
    return ENETDOWN;
}

int CloseHelperSocket(int fd) {
    HelperSockets& s = TheHelperSockets();
    pid_t helper = -1;
    {
        std::lock_guard lock(s.mutex);
        const auto found = s.byDescriptor.find(fd);
        if (found != s.byDescriptor.end()) {
            helper = found->second.helper;
            s.byDescriptor.erase(found);
        }
    }
    // Linux releases the descriptor even when close reports EINTR.
    const int error = ::close(fd) != 0 && errno != EINTR ? errno : 0;
    AwaitHelper(helper);
    return error;
}

}  // namespace ws::posix
