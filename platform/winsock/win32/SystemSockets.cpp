// The only file that includes the system's <winsock.h>: forwards each call
// to wsock32, and proves at compile time that the layer's constants and
// structures are the system's, so that values and addresses pass through
// unchanged.
#include "SystemSockets.h"

#include <winsock/Winsock.h>

#include <cstddef>

namespace ours {

// The layer's values, taken before the system header defines macros of the
// same names.
constexpr int kSocketError = ws::SOCKET_ERROR;
constexpr ws::SOCKET kInvalidSocket = ws::INVALID_SOCKET;
constexpr int kAfInet = ws::AF_INET;
constexpr int kSockStream = ws::SOCK_STREAM;
constexpr int kSockDgram = ws::SOCK_DGRAM;
constexpr int kIpprotoUdp = ws::IPPROTO_UDP;
constexpr int kSolSocket = ws::SOL_SOCKET;
constexpr int kSoBroadcast = ws::SO_BROADCAST;
constexpr int kSoRcvbuf = ws::SO_RCVBUF;
constexpr long kFionbio = ws::FIONBIO;
constexpr long kFionread = ws::FIONREAD;
constexpr int kMsgOob = ws::MSG_OOB;
constexpr int kMsgPeek = ws::MSG_PEEK;
constexpr int kMsgDontroute = ws::MSG_DONTROUTE;
constexpr ws::u_long kInaddrAny = ws::INADDR_ANY;
constexpr ws::u_long kInaddrLoopback = ws::INADDR_LOOPBACK;
constexpr ws::u_long kInaddrBroadcast = ws::INADDR_BROADCAST;
constexpr ws::u_long kInaddrNone = ws::INADDR_NONE;
constexpr int kWsadescriptionLen = ws::WSADESCRIPTION_LEN;
constexpr int kWsasysStatusLen = ws::WSASYS_STATUS_LEN;
constexpr int kErrors[] = {
    ws::WSAEINTR,           ws::WSAEBADF,        ws::WSAEACCES,       ws::WSAEFAULT,          ws::WSAEINVAL,
    ws::WSAEMFILE,          ws::WSAEWOULDBLOCK,  ws::WSAEINPROGRESS,  ws::WSAEALREADY,        ws::WSAENOTSOCK,
    ws::WSAEDESTADDRREQ,    ws::WSAEMSGSIZE,     ws::WSAEPROTOTYPE,   ws::WSAENOPROTOOPT,     ws::WSAEPROTONOSUPPORT,
    ws::WSAESOCKTNOSUPPORT, ws::WSAEOPNOTSUPP,   ws::WSAEPFNOSUPPORT, ws::WSAEAFNOSUPPORT,    ws::WSAEADDRINUSE,
    ws::WSAEADDRNOTAVAIL,   ws::WSAENETDOWN,     ws::WSAENETUNREACH,  ws::WSAENETRESET,       ws::WSAECONNABORTED,
    ws::WSAECONNRESET,      ws::WSAENOBUFS,      ws::WSAEISCONN,      ws::WSAENOTCONN,        ws::WSAESHUTDOWN,
    ws::WSAETOOMANYREFS,    ws::WSAETIMEDOUT,    ws::WSAECONNREFUSED, ws::WSAELOOP,           ws::WSAENAMETOOLONG,
    ws::WSAEHOSTDOWN,       ws::WSAEHOSTUNREACH, ws::WSASYSNOTREADY,  ws::WSAVERNOTSUPPORTED, ws::WSANOTINITIALISED,
};
constexpr ws::WORD kVersion11 = ws::MAKEWORD(1, 1);

using LayerAddressIn = ws::sockaddr_in;
using LayerAddress = ws::sockaddr;
using LayerData = ws::WSADATA;

}  // namespace ours

#include <winsock.h>

namespace {

constexpr int kSystemErrors[] = {
    WSAEINTR,        WSAEBADF,       WSAEACCES,          WSAEFAULT,          WSAEINVAL,       WSAEMFILE,
    WSAEWOULDBLOCK,  WSAEINPROGRESS, WSAEALREADY,        WSAENOTSOCK,        WSAEDESTADDRREQ, WSAEMSGSIZE,
    WSAEPROTOTYPE,   WSAENOPROTOOPT, WSAEPROTONOSUPPORT, WSAESOCKTNOSUPPORT, WSAEOPNOTSUPP,   WSAEPFNOSUPPORT,
    WSAEAFNOSUPPORT, WSAEADDRINUSE,  WSAEADDRNOTAVAIL,   WSAENETDOWN,        WSAENETUNREACH,  WSAENETRESET,
    WSAECONNABORTED, WSAECONNRESET,  WSAENOBUFS,         WSAEISCONN,         WSAENOTCONN,     WSAESHUTDOWN,
    WSAETOOMANYREFS, WSAETIMEDOUT,   WSAECONNREFUSED,    WSAELOOP,           WSAENAMETOOLONG, WSAEHOSTDOWN,
    WSAEHOSTUNREACH, WSASYSNOTREADY, WSAVERNOTSUPPORTED, WSANOTINITIALISED,
};

constexpr bool SameErrors() {
    static_assert(sizeof ours::kErrors == sizeof kSystemErrors);
    for (std::size_t i = 0; i < sizeof kSystemErrors / sizeof kSystemErrors[0]; ++i)
        if (ours::kErrors[i] != kSystemErrors[i]) return false;
    return true;
}

static_assert(SameErrors(), "the layer's error codes are the system's");
static_assert(ours::kSocketError == SOCKET_ERROR && ours::kInvalidSocket == INVALID_SOCKET);
static_assert(ours::kAfInet == AF_INET && ours::kSockStream == SOCK_STREAM && ours::kSockDgram == SOCK_DGRAM);
static_assert(ours::kIpprotoUdp == IPPROTO_UDP);
static_assert(ours::kSolSocket == SOL_SOCKET && ours::kSoBroadcast == SO_BROADCAST && ours::kSoRcvbuf == SO_RCVBUF);
static_assert(ours::kFionbio == long(FIONBIO) && ours::kFionread == long(FIONREAD));
static_assert(ours::kMsgOob == MSG_OOB && ours::kMsgPeek == MSG_PEEK && ours::kMsgDontroute == MSG_DONTROUTE);
static_assert(ours::kInaddrAny == INADDR_ANY && ours::kInaddrLoopback == INADDR_LOOPBACK);
static_assert(ours::kInaddrBroadcast == INADDR_BROADCAST && ours::kInaddrNone == INADDR_NONE);
static_assert(ours::kWsadescriptionLen == WSADESCRIPTION_LEN && ours::kWsasysStatusLen == WSASYS_STATUS_LEN);
static_assert(ours::kVersion11 == MAKEWORD(1, 1));

static_assert(sizeof(ws::system::Socket) == sizeof(SOCKET));
static_assert(sizeof(ws::u_long) == sizeof(u_long));
static_assert(sizeof(ours::LayerAddress) == sizeof(sockaddr));
static_assert(sizeof(ours::LayerAddressIn) == sizeof(sockaddr_in));
static_assert(offsetof(ours::LayerAddressIn, sin_family) == offsetof(sockaddr_in, sin_family));
static_assert(offsetof(ours::LayerAddressIn, sin_port) == offsetof(sockaddr_in, sin_port));
static_assert(offsetof(ours::LayerAddressIn, sin_addr) == offsetof(sockaddr_in, sin_addr));
static_assert(sizeof(ours::LayerData) == sizeof(WSADATA));
static_assert(offsetof(ours::LayerData, szDescription) == offsetof(WSADATA, szDescription));
static_assert(offsetof(ours::LayerData, szSystemStatus) == offsetof(WSADATA, szSystemStatus));
static_assert(offsetof(ours::LayerData, iMaxSockets) == offsetof(WSADATA, iMaxSockets));
static_assert(offsetof(ours::LayerData, iMaxUdpDg) == offsetof(WSADATA, iMaxUdpDg));
static_assert(offsetof(ours::LayerData, lpVendorInfo) == offsetof(WSADATA, lpVendorInfo));

}  // namespace

namespace ws::system {

int Startup(std::uint16_t version, void* wsaData) { return ::WSAStartup(version, static_cast<::WSADATA*>(wsaData)); }

int Cleanup() { return ::WSACleanup(); }

int LastError() { return ::WSAGetLastError(); }

void SetLastError(int error) { ::WSASetLastError(error); }

Socket OpenSocket(int af, int type, int protocol) { return ::socket(af, type, protocol); }

int CloseSocket(Socket s) { return ::closesocket(s); }

int SetOption(Socket s, int level, int name, const char* value, int length) {
    return ::setsockopt(s, level, name, value, length);
}

int Control(Socket s, long command, std::uint32_t* argument) {
    return ::ioctlsocket(s, command, reinterpret_cast<::u_long*>(argument));
}

int Bind(Socket s, const void* address, int length) {
    return ::bind(s, static_cast<const ::sockaddr*>(address), length);
}

int SendTo(Socket s, const char* data, int length, int flags, const void* to, int toLength) {
    return ::sendto(s, data, length, flags, static_cast<const ::sockaddr*>(to), toLength);
}

int ReceiveFrom(Socket s, char* buffer, int length, int flags, void* from, int* fromLength) {
    return ::recvfrom(s, buffer, length, flags, static_cast<::sockaddr*>(from), fromLength);
}

int LocalName(Socket s, void* address, int* length) {
    return ::getsockname(s, static_cast<::sockaddr*>(address), length);
}

std::uint16_t HostToNetwork16(std::uint16_t v) { return ::htons(v); }
std::uint16_t NetworkToHost16(std::uint16_t v) { return ::ntohs(v); }
std::uint32_t HostToNetwork32(std::uint32_t v) { return ::htonl(v); }
std::uint32_t NetworkToHost32(std::uint32_t v) { return ::ntohl(v); }

}  // namespace ws::system
