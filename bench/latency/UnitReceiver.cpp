#include "UnitReceiver.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

namespace bench {

std::int64_t RealtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

UnitReceiver::~UnitReceiver() {
    if (m_fd >= 0) close(m_fd);
}

std::string UnitReceiver::Open(const std::string& ns, std::uint16_t port) {
    std::string error;
    // A socket stays in the namespace it was made in, whichever thread uses
    // it later; the helper thread ends there and takes the namespace with it.
    std::thread helper([&] {
        const std::string path = "/run/netns/" + ns;
        const int nsFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (nsFd < 0) {
            error = "cannot open " + path + ": " + std::strerror(errno);
            return;
        }
        const int entered = setns(nsFd, CLONE_NEWNET);
        const int savedErrno = errno;
        close(nsFd);
        if (entered != 0) {
            error = std::string("setns into the unit's namespace: ") + std::strerror(savedErrno);
            return;
        }
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = std::string("socket: ") + std::strerror(errno);
            return;
        }
        const int on = 1;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0 ||
            bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            error = std::string("receiver socket: ") + std::strerror(errno);
            close(fd);
            return;
        }
        m_fd = fd;
    });
    helper.join();
    return error;
}

std::vector<std::int64_t> UnitReceiver::Receive(int count, std::size_t size, std::chrono::milliseconds limit) {
    std::vector<std::int64_t> stamps;
    while (m_fd >= 0 && static_cast<int>(stamps.size()) < count) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(limit.count())) <= 0) break;
        unsigned char datagram[2048];
        alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(timespec))];
        iovec buffer{datagram, sizeof datagram};
        msghdr message{};
        message.msg_iov = &buffer;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t received = recvmsg(m_fd, &message, 0);
        if (received < 0 || static_cast<std::size_t>(received) != size) continue;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec at{};
                std::memcpy(&at, CMSG_DATA(c), sizeof at);
                stamps.push_back(static_cast<std::int64_t>(at.tv_sec) * 1'000'000'000 + at.tv_nsec);
            }
        }
    }
    return stamps;
}

void UnitReceiver::Drain() {
    unsigned char datagram[2048];
    while (m_fd >= 0 && recv(m_fd, datagram, sizeof datagram, MSG_DONTWAIT) >= 0) {}
}

}  // namespace bench
