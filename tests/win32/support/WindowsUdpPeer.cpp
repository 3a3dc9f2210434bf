// The other end of the shared net tests' exchanges on Windows: a plain UDP
// socket of the system's Windows Sockets, beside the layer under test (its
// own WSAStartup for its lifetime: the system counts start-ups per process,
// so a start-up kept beyond the peer would let calls of the layer succeed
// that a test expects the system to refuse before WSAStartup).
#include "UdpPeer.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>

#include <cstring>
#include <string>

namespace nettest {

// Long enough for Wine on loopback; only reached when a datagram never comes.
const int kLoopbackDeliveryWaitMs = 2000;

namespace {

sockaddr_in Address(const char* dotted, std::uint16_t port) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = ::htons(port);
    address.sin_addr.s_addr = ::inet_addr(dotted);
    return address;
}

std::string Dotted(const in_addr& address) {
    const auto* b = reinterpret_cast<const unsigned char*>(&address.s_addr);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

}  // namespace

UdpPeer::UdpPeer(const char* address, std::uint16_t port) {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        m_error = "WSAStartup failed";
        return;
    }
    // From here on a failure takes the start-up back; a peer that holds a
    // socket holds a start-up.
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) {
        m_error = "socket: " + std::to_string(::WSAGetLastError());
        ::WSACleanup();
        return;
    }
    BOOL on = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    const sockaddr_in local = Address(address, port);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        m_error =
            "bind " + std::string(address) + ":" + std::to_string(port) + ": " + std::to_string(::WSAGetLastError());
        ::closesocket(s);
        ::WSACleanup();
        return;
    }
    sockaddr_in bound;
    int length = sizeof bound;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ::ntohs(bound.sin_port);
    m_fd = int(s);
}

UdpPeer::~UdpPeer() {
    if (m_fd < 0) return;
    ::closesocket(SOCKET(m_fd));
    ::WSACleanup();
}

bool UdpPeer::SendTo(const char* address, std::uint16_t port, std::span<const unsigned char> bytes) {
    if (m_fd < 0) return false;
    const sockaddr_in to = Address(address, port);
    const int sent = ::sendto(SOCKET(m_fd), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0,
                              reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent == int(bytes.size());
}

std::optional<Datagram> UdpPeer::Receive(int waitMs) {
    if (m_fd < 0) return std::nullopt;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(SOCKET(m_fd), &readable);
    timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
    if (::select(0, &readable, nullptr, nullptr, &wait) != 1) return std::nullopt;
    Datagram datagram;
    datagram.bytes.resize(65536);
    sockaddr_in from;
    int fromLength = sizeof from;
    const int length = ::recvfrom(SOCKET(m_fd), reinterpret_cast<char*>(datagram.bytes.data()),
                                  int(datagram.bytes.size()), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) return std::nullopt;
    datagram.bytes.resize(std::size_t(length));
    datagram.fromAddress = Dotted(from.sin_addr);
    datagram.fromPort = ::ntohs(from.sin_port);
    return datagram;
}

}  // namespace nettest
