// Windows Sockets 1.1, as far as a small UDP tool uses it: the types, the
// constants and the calls, with their Windows Sockets meanings. On Linux this
// layer runs on POSIX sockets; on Windows the system's own interface serves.
//
// The names live in namespace ws and are brought into the global namespace for
// the code that uses them; the layer's own sources define TARVELO_WINSOCK_IMPL
// to keep them apart from the POSIX names of the same spelling. They sit in
// the inline namespace ws::api, so that bringing them in leaves the layer's
// test library (ws::testing) out of the global namespace, where GoogleTest's
// `testing` lives. Write ws::u_long where the C library's own u_long (of
// another width) may be in sight.
#pragma once

#include <cstdint>

namespace ws {
inline namespace api {

using u_char = std::uint8_t;
using u_short = std::uint16_t;
using u_int = std::uint32_t;
using u_long = std::uint32_t;  // 32 bits, as on the original platform
using WORD = std::uint16_t;
using SOCKET = std::uintptr_t;

constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_UDP = 17;
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_BROADCAST = 0x0020;
constexpr int SO_RCVBUF = 0x1002;
constexpr long FIONBIO = long(0x8004667EUL);
constexpr long FIONREAD = 0x4004667F;

// Flags of sendto and recvfrom.
constexpr int MSG_OOB = 0x1;
constexpr int MSG_PEEK = 0x2;
constexpr int MSG_DONTROUTE = 0x4;

constexpr u_long INADDR_ANY = 0x00000000;
constexpr u_long INADDR_LOOPBACK = 0x7F000001;  // host order
constexpr u_long INADDR_BROADCAST = 0xFFFFFFFF;
constexpr u_long INADDR_NONE = 0xFFFFFFFF;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

struct in_addr {
    u_long s_addr;  // network byte order
};

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port;  // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};

static_assert(sizeof(sockaddr) == 16 && sizeof(sockaddr_in) == 16);

// Error codes.
constexpr int WSABASEERR = 10000;
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETOOMANYREFS = 10059;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAELOOP = 10062;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;

constexpr WORD MAKEWORD(std::uint8_t low, std::uint8_t high) { return WORD(low | (high << 8)); }

// Start-up and clean-up keep a count: every successful WSAStartup needs one
// WSACleanup. While the count is 0 every other call fails with
// WSANOTINITIALISED. WSAStartup returns 0 or an error code (also left as the
// last error); a version below 1.1 gives WSAVERNOTSUPPORTED. The last
// WSACleanup closes the sockets still open.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();

// The last error of the calling thread, set by every failing call.
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int ioctlsocket(SOCKET s, long cmd, u_long* argp);
int bind(SOCKET s, const sockaddr* name, int namelen);
// A destination of 0.0.0.0 is refused with WSAEADDRNOTAVAIL; a broadcast
// without SO_BROADCAST with WSAEACCES.
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen);
// A datagram larger than the buffer fills it and fails with WSAEMSGSIZE; a
// non-blocking socket with nothing queued fails with WSAEWOULDBLOCK.
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen);
// The local address a socket is bound to (after bind, or after the first
// sendto chose one); WSAEINVAL while it has none.
int getsockname(SOCKET s, sockaddr* name, int* namelen);

u_short htons(u_short v);
u_short ntohs(u_short v);
u_long htonl(u_long v);
u_long ntohl(u_long v);

// One to four numbers separated by dots, each decimal, octal (leading 0) or
// hexadecimal (leading 0x or 0X), the last filling the bytes left; nothing else
// is accepted. INADDR_NONE for every refusal. Network byte order.
u_long inet_addr(const char* text);

}  // namespace api
}  // namespace ws

#ifndef TARVELO_WINSOCK_IMPL
using namespace ws::api;
#endif
