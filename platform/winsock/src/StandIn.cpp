#include "StandIn.h"

#include "HelperChannel.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

struct StandIn {
    pid_t helper;
    Endpoint local;
};

struct StandIns {
    std::mutex mutex;
    std::map<int, StandIn> byDescriptor;
    // One request and its answer at a time on any stand-in.
    std::mutex exchange;
};

// Never destroyed, so that sockets closed during static destruction still
// find their helper.
StandIns& TheStandIns() {
    static StandIns* standIns = new StandIns;
    return *standIns;
}

int IntOption(int fd, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(fd, SOL_SOCKET, name, &value, &length) != 0) return 0;
    return value;
}

}  // namespace

void AddStandIn(int fd, int pid, const Endpoint& local) {
    StandIns& s = TheStandIns();
    std::lock_guard lock(s.mutex);
    s.byDescriptor[fd] = StandIn{pid_t(pid), local};
}

bool StandsForHelper(int fd, Endpoint* local) {
    StandIns& s = TheStandIns();
    std::lock_guard lock(s.mutex);
    const auto found = s.byDescriptor.find(fd);
    if (found == s.byDescriptor.end()) return false;
    *local = found->second.local;
    return true;
}

int SendThroughHelper(int fd, const void* data, std::size_t length, int systemFlags, const Endpoint& to,
                      std::size_t* sent) {
    // The helper sends only broadcasts; as on any socket, they need the option.
    if (IntOption(fd, SO_BROADCAST) == 0) return EACCES;
    ph::SendRequest request{};
    std::memcpy(request.address, to.address, sizeof request.address);
    std::memcpy(request.port, to.port, sizeof request.port);
    request.flags = systemFlags;

    std::lock_guard lock(TheStandIns().exchange);
    ph::Answer answer{};
    if (!WriteRequest(fd, request, data, length)) return errno == EMSGSIZE ? EMSGSIZE : ENETDOWN;
    if (!ReadAnswer(fd, &answer)) return ENETDOWN;
    if (answer.error == 0) *sent = answer.sent;
    return answer.error;
}

int ReceiveOnStandIn(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) return EWOULDBLOCK;
    pollfd entry = {fd, POLLRDHUP, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
    return ENETDOWN;
}

int ForgetStandIn(int fd) {
    StandIns& s = TheStandIns();
    std::lock_guard lock(s.mutex);
    const auto found = s.byDescriptor.find(fd);
    if (found == s.byDescriptor.end()) return -1;
    const pid_t pid = found->second.helper;
    s.byDescriptor.erase(found);
    return pid;
}

void AwaitHelper(int pid) {
    int status = 0;
    while (::waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace ws::posix
