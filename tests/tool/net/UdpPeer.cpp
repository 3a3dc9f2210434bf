#include "UdpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nettest {

// Long enough for any machine; only reached when a datagram never comes.
const int kLoopbackDeliveryWaitMs = 10000;

namespace {

sockaddr_in Address(const char* dotted, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
}

}  // namespace

UdpPeer::UdpPeer(const char* address, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    const sockaddr_in a = Address(address, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        m_error = std::string("bind ") + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
    m_fd = fd;
}

UdpPeer::~UdpPeer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool UdpPeer::SendTo(const char* address, std::uint16_t port, std::span<const unsigned char> bytes) {
    const sockaddr_in a = Address(address, port);
    return ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
           ssize_t(bytes.size());
}

std::optional<Datagram> UdpPeer::Receive(int waitMs) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) != 1) return std::nullopt;
    unsigned char buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return std::nullopt;
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, dotted, sizeof dotted);
    return Datagram{std::vector<unsigned char>(buffer, buffer + n), dotted, ntohs(from.sin_port)};
}

}  // namespace nettest
