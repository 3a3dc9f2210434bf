#include "rules/Registry.h"

#include <climits>
#include <map>
#include <mutex>

namespace ws::detail {

namespace {

struct Registry {
    std::mutex mutex;
    int startCount = 0;
    std::map<int, posix::SocketKind> sockets;
};

// Never destroyed, so that calls made during static destruction still work.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

std::optional<int> Descriptor(SOCKET s) {
    if (s > SOCKET(INT_MAX)) return std::nullopt;
    return int(s);
}

}  // namespace

int StartCount() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.startCount;
}

void AddStart() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    ++r.startCount;
}

std::vector<int> ReleaseStart() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<int> leftOpen;
    if (r.startCount > 0 && --r.startCount == 0) {
        for (const auto& [fd, kind] : r.sockets) leftOpen.push_back(fd);
        r.sockets.clear();
    }
    return leftOpen;
}

void AddSocket(int fd, posix::SocketKind kind) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.sockets[fd] = kind;
}

std::optional<posix::SocketKind> FindSocket(SOCKET s) {
    const std::optional<int> fd = Descriptor(s);
    if (!fd) return std::nullopt;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto found = r.sockets.find(*fd);
    if (found == r.sockets.end()) return std::nullopt;
    return found->second;
}

bool TakeSocket(SOCKET s) {
    const std::optional<int> fd = Descriptor(s);
    if (!fd) return false;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.sockets.erase(*fd) == 1;
}

}  // namespace ws::detail
