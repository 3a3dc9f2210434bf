// The system calls beneath the Windows Sockets layer.
#include "posix/PosixSockets.h"

#include "send/BroadcastSend.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ws::posix {

namespace {

sockaddr_in ToSystem(const Endpoint& endpoint) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    std::memcpy(&address.sin_port, endpoint.port, sizeof endpoint.port);
    std::memcpy(&address.sin_addr.s_addr, endpoint.address, sizeof endpoint.address);
    return address;
}

Endpoint FromSystem(const sockaddr_in& address) {
    Endpoint endpoint;
    std::memcpy(endpoint.port, &address.sin_port, sizeof endpoint.port);
    std::memcpy(endpoint.address, &address.sin_addr.s_addr, sizeof endpoint.address);
    return endpoint;
}

}  // namespace

int SystemFlags(MessageFlags flags) {
    return (flags.outOfBand ? MSG_OOB : 0) | (flags.peek ? MSG_PEEK : 0) | (flags.dontRoute ? MSG_DONTROUTE : 0);
}

int OpenSocket(SocketKind kind, int protocol, int* fd) {
    const int type = kind == SocketKind::Datagram ? SOCK_DGRAM : SOCK_STREAM;
    const int result = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (result < 0) return errno;
    *fd = result;
    return 0;
}

int CloseSocket(int fd) {
    // Linux releases the descriptor even when close reports EINTR.
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
}

int SetIntOption(int fd, Option option, int value) {
    const int name = option == Option::Broadcast ? SO_BROADCAST : SO_RCVBUF;
    if (::setsockopt(fd, SOL_SOCKET, name, &value, sizeof value) != 0) return errno;
    return 0;
}

int SetNonBlocking(int fd, bool nonBlocking) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return errno;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (wanted != flags && ::fcntl(fd, F_SETFL, wanted) != 0) return errno;
    return 0;
}

int PendingBytes(int fd, int* bytes) {
    int pending = 0;
    if (::ioctl(fd, FIONREAD, &pending) != 0) return errno;
    *bytes = pending;
    return 0;
}

int Bind(int fd, const Endpoint& local) {
    const sockaddr_in address = ToSystem(local);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return errno;
    return 0;
}

int LocalEndpoint(int fd, Endpoint* local) {
    sockaddr_in address;
    socklen_t length = sizeof address;
    std::memset(&address, 0, sizeof address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return errno;
    *local = FromSystem(address);
    return 0;
}

int SendTo(int fd, const void* data, std::size_t length, MessageFlags flags, const Endpoint* to, std::size_t* sent) {
    if (to != nullptr) return SendDatagram(fd, data, length, SystemFlags(flags), ToSystem(*to), sent);
    const ssize_t result = ::send(fd, data, length, SystemFlags(flags) | MSG_NOSIGNAL);
    if (result < 0) return errno;
    *sent = std::size_t(result);
    return 0;
}

int ReceiveFrom(int fd, void* buffer, std::size_t length, MessageFlags flags, bool datagram, std::size_t* fullLength,
                Endpoint* from, bool* hasFrom) {
    sockaddr_in address;
    socklen_t addressLength = sizeof address;
    std::memset(&address, 0, sizeof address);
    // On a datagram socket MSG_TRUNC reports the whole datagram's length; on a
    // stream it would discard data, so it is left out there.
    const int systemFlags = SystemFlags(flags) | (datagram ? MSG_TRUNC : 0);
    const ssize_t result =
        ::recvfrom(fd, buffer, length, systemFlags, reinterpret_cast<sockaddr*>(&address), &addressLength);
    if (result < 0) return errno;
    *fullLength = std::size_t(result);
    *hasFrom = addressLength >= sizeof address && address.sin_family == AF_INET;
    if (*hasFrom) *from = FromSystem(address);
    return 0;
}

long MaxDescriptors() {
    rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
    return long(limit.rlim_cur);
}

}  // namespace ws::posix
