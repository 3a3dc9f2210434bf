#include "net/SocketLadder.h"

#include "net/MessageTexts.h"

namespace net {

SocketLadder::SocketLadder(Reporter& reporter, ws::SOCKET& socket) : m_reporter(reporter), m_socket(socket) {
    m_socket = INVALID_SOCKET;
}

bool SocketLadder::StartUp() {
    WSADATA data;
    const int startError = WSAStartup(kWinsockVersion, &data);
    if (startError == 0) return true;
    // Windows Sockets 1.1 reports this failure only as the result; make it
    // the last error so that the error box names it.
    WSASetLastError(startError);
    ReportFailedStep(m_reporter, net_text::kWsaStartupFailed);
    return false;
}

bool SocketLadder::OpenSocket() {
    m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_socket != INVALID_SOCKET) return true;
    ReportFailedStep(m_reporter, net_text::kInvalidSocket);
    WSACleanup();
    return false;
}

bool SocketLadder::EnableBroadcast() {
    const int on = kOptionOn;
    if (setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), int(sizeof on)) == 0)
        return true;
    GiveUp(net_text::kSocketOptionsFailed);
    return false;
}

bool SocketLadder::MakeNonBlocking() {
    ws::u_long on = kOptionOn;  // ws:: since the C library has its own u_long
    if (ioctlsocket(m_socket, FIONBIO, &on) == 0) return true;
    GiveUp(net_text::kSocketOptionsFailed);
    return false;
}

bool SocketLadder::Bind(const ws::sockaddr_in& local) {
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&local), kSocketAddressLength) == 0) return true;
    GiveUp(net_text::kBindError);
    return false;
}

void SocketLadder::GiveUp(const char* stepText) {
    ReportFailedStep(m_reporter, stepText);
    ReleaseSocket(m_socket);
}

void ReleaseSocket(ws::SOCKET& socket) {
    closesocket(socket);
    socket = INVALID_SOCKET;
    WSACleanup();
}

ws::sockaddr_in InetAddress(ws::u_short port, ws::u_long address) {
    ws::sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return a;
}

}  // namespace net
