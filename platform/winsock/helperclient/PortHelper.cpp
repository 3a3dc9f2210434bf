#include "helperclient/PortHelper.h"

#include "helperclient/HelperSocket.h"
#include "helperclient/HelperStart.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace ws::posix {

namespace {

constexpr int kDefaultUnprivilegedPortStart = 1024;
constexpr const char kPortStartPath[] = "/proc/sys/net/ipv4/ip_unprivileged_port_start";

int PortOf(const Endpoint& endpoint) { return (endpoint.port[0] << 8) | endpoint.port[1]; }

bool IsAnyAddress(const Endpoint& endpoint) {
    return (endpoint.address[0] | endpoint.address[1] | endpoint.address[2] | endpoint.address[3]) == 0;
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

}  // namespace

int BindThroughHelper(int fd, const Endpoint& local, int systemError) {
    const int port = PortOf(local);
    if (systemError != EACCES || !IsAnyAddress(local) || port == 0 || port >= UnprivilegedPortStart())
        return systemError;
    int channel = -1;
    int pid = -1;
    if (const int error = StartHelper(port, systemError, &channel, &pid)) return error;
    return BecomeHelperSocket(fd, channel, pid, local);
}

}  // namespace ws::posix
