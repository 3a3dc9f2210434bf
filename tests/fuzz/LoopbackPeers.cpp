#include "LoopbackPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace loopback {

namespace {

sockaddr_in LoopbackAddress(int host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl((127u << 24) | unsigned(host));
    return address;
}

// Where the delivery marker goes; no peer of a target uses it.
constexpr int kMarkerHost = 254;
constexpr std::uint16_t kMarkerPort = 9;
constexpr int kMarkerWaitMs = 10000;

}  // namespace

Peer::Peer(int host, std::uint16_t port) : m_host(host), m_port(port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    const sockaddr_in local = LoopbackAddress(host, port);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        m_error = "bind 127.0.0." + std::to_string(host) + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
    }
}

Peer::~Peer() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Peer::SendTo(int host, std::uint16_t port, const std::vector<std::uint8_t>& bytes) const {
    const sockaddr_in to = LoopbackAddress(host, port);
    return ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           ssize_t(bytes.size());
}

int Peer::Drain() const {
    int taken = 0;
    char buffer[2048];
    while (::recv(m_fd, buffer, sizeof buffer, 0) >= 0) ++taken;
    return taken;
}

bool Peer::WaitForDatagram(int waitMs) const {
    pollfd waiting{m_fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0;
    }
}

bool WaitForLoopbackDelivery() {
    static Peer receiver(kMarkerHost, kMarkerPort);
    static Peer sender(kMarkerHost, 0);
    if (!receiver.ok() || !sender.ok()) return false;
    receiver.Drain();
    if (!sender.SendTo(kMarkerHost, kMarkerPort, {0x4D})) return false;
    // The marker passed the same queue after everything sent before it.
    return receiver.WaitForDatagram(kMarkerWaitMs) && receiver.Drain() == 1;
}

int RaiseReceiveBuffer(int fd, int bytes) {
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int got = 0;
    socklen_t length = sizeof got;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &got, &length);
    return got;
}

long ReceiveBufferDrops() {
    std::ifstream snmp("/proc/net/snmp");
    std::string header, values;
    while (std::getline(snmp, header)) {
        if (header.rfind("Udp:", 0) != 0) continue;
        if (!std::getline(snmp, values)) break;
        std::istringstream names(header), numbers(values);
        std::string name, number;
        while (names >> name && numbers >> number)
            if (name == "RcvbufErrors") return std::stol(number);
    }
    return -1;
}

}  // namespace loopback
