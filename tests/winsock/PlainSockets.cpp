#include "PlainSockets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plain {

namespace {

constexpr int kWaitMs = 10000;

sockaddr_in AnyAddress(int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    return a;
}

}  // namespace

int BindSharing(int port, int* fd) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return errno;
    ShareAddressAndPort(s);
    const sockaddr_in local = AnyAddress(port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        ::close(s);
        return error;
    }
    *fd = s;
    return 0;
}

int SharingServerBind(int port) {
    int fd = -1;
    const int result = BindSharing(port, &fd);
    if (result == 0) ::close(fd);
    return result;
}

SharingServer::SharingServer() {
    int requests[2], answers[2];
    if (::pipe2(requests, O_CLOEXEC) != 0) return;
    if (::pipe2(answers, O_CLOEXEC) != 0) {
        ::close(requests[0]);
        ::close(requests[1]);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        // A port binds and lets go; a negative port binds and keeps it, until 0.
        int kept = -1;
        for (int port; ::read(requests[0], &port, sizeof port) == ssize_t(sizeof port);) {
            int result = 0;
            if (port > 0) {
                result = SharingServerBind(port);
            } else if (port < 0 && kept < 0) {
                result = BindSharing(-port, &kept);
            } else if (port == 0 && kept >= 0) {
                ::close(kept);
                kept = -1;
            }
            if (::write(answers[1], &result, sizeof result) != ssize_t(sizeof result)) break;
        }
        ::_exit(0);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    requests_ = requests[1];
    answers_ = answers[0];
    pid_ = pid;
}

SharingServer::~SharingServer() {
    if (requests_ >= 0) ::close(requests_);
    if (answers_ >= 0) ::close(answers_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

int SharingServer::Bind(int port) {
    int result = -1;
    if (pid_ <= 0 || ::write(requests_, &port, sizeof port) != ssize_t(sizeof port) ||
        ::read(answers_, &result, sizeof result) != ssize_t(sizeof result))
        return -1;
    return result;
}

int SharingServer::Hold(int port) { return Bind(-port); }

void SharingServer::Release() { Bind(0); }

int ChildrenBut(int except) {
    int count = 0;
    std::ifstream children("/proc/thread-self/children");
    for (int pid; children >> pid;)
        if (pid != except) ++count;
    return count;
}

int UdpSocketsOnPort(int port) {
    std::ifstream table("/proc/net/udp");
    if (!table) return -1;
    std::string line;
    std::getline(table, line);  // the heading
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X ", unsigned(port));
    int count = 0;
    while (std::getline(table, line)) {
        // "  sl  local_address rem_address ...": the local address is the second field.
        const std::size_t start = line.find(':') + 2;
        const std::size_t end = line.find(' ', start);
        const std::string local = line.substr(start, end - start) + " ";
        if (local.size() > 5 && local.compare(local.size() - 6, 6, wanted) == 0) ++count;
    }
    return count;
}

Listener::Listener(int port) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in local = AnyAddress(port);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

Listener::~Listener() { ::close(fd_); }

int Listener::NextFromPort() {
    pollfd entry = {fd_, POLLIN, 0};
    if (::poll(&entry, 1, kWaitMs) != 1) return -1;
    char buffer[2048];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    if (::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length) < 0) return -1;
    return ntohs(from.sin_port);
}

int DomainOf(int fd) {
    int domain = -1;
    socklen_t length = sizeof domain;
    return ::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 ? domain : -1;
}

void ShareAddressAndPort(int fd) {
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
}

int CopyBoundToDevice(int fd, const char* name) {
    const int copy = ::dup(fd);
    if (copy < 0) return -1;
    if (::setsockopt(copy, SOL_SOCKET, SO_BINDTODEVICE, name, socklen_t(std::strlen(name) + 1)) != 0) {
        ::close(copy);
        return -1;
    }
    return copy;
}

int BindDirectly(int fd, int port) {
    const sockaddr_in local = AnyAddress(port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
}

int RawSocketError() {
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

int LocalPortOf(int fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return -1;
    return ntohs(local.sin_port);
}

void Close(int fd) { ::close(fd); }

}  // namespace plain
