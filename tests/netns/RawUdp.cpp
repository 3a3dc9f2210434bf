#include "RawUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace netns {

RawUdp::RawUdp(const std::string& address, std::uint16_t port, bool broadcast, const std::string& device) {
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    const int one = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (broadcast) setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (!device.empty() && setsockopt(m_fd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(), device.size()) != 0) {
        m_error = "SO_BINDTODEVICE " + device + ": " + std::strerror(errno);
        return;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        m_error = "bad address " + address;
        return;
    }
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        m_error = std::string("bind: ") + std::strerror(errno);
}

RawUdp::~RawUdp() {
    if (m_fd >= 0) close(m_fd);
}

int RawUdp::SendTo(const std::string& address, std::uint16_t port, const std::vector<unsigned char>& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return EINVAL;
    if (sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) return errno;
    return 0;
}

std::optional<RawUdp::Datagram> RawUdp::Receive(std::chrono::milliseconds limit) {
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return std::nullopt;
    unsigned char buffer[2048];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return std::nullopt;
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return Datagram{text, ntohs(from.sin_port), std::vector<unsigned char>(buffer, buffer + n)};
}

}  // namespace netns
