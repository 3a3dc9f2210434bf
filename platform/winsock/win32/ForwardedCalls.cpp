// The Windows Sockets calls on Windows (src/Calls.h): each goes to the
// system's own Windows Sockets (SystemSockets.h).
//
// A limited broadcast from a socket bound to every address goes out on every
// broadcast interface, as on POSIX (BroadcastSend.cpp). The system decides
// everything else: which calls it refuses before WSAStartup, what a 0.0.0.0
// destination or an oversize datagram gives, and every error code. Two
// things are the layer's own, as on every target:
// - the last error is kept per thread by the layer, set from the system's at
//   the moment a call fails. The system keeps its value in the thread's
//   general last-error slot, which the window system's calls overwrite; the
//   tool shows a message box between a failed call and the box that names
//   its error, and that box must still name it.
// - after a failed WSAStartup the last error is the code it returned.
#include "rules/Calls.h"
#include "rules/LastError.h"
#include "rules/Outcome.h"
#include "SystemSockets.h"

namespace ws::calls {

namespace {

using detail::Fail;
using detail::Succeed;

// The system's answer: failing results carry the system's error code.
int Forward(int result) { return detail::Finish(result == SOCKET_ERROR ? Fail(system::LastError()) : Succeed(result)); }

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    const int code = system::Startup(versionRequested, data);
    detail::Finish({code, code});
    return code;
}

int WSACleanup() { return Forward(system::Cleanup()); }

SOCKET socket(int af, int type, int protocol) {
    const SOCKET made = system::OpenSocket(af, type, protocol);
    if (made == INVALID_SOCKET) detail::Finish(Fail(system::LastError()));
    return made;
}

int closesocket(SOCKET s) { return Forward(system::CloseSocket(s)); }

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    return Forward(system::SetOption(s, level, optname, optval, optlen));
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) { return Forward(system::Control(s, cmd, argp)); }

int bind(SOCKET s, const sockaddr* name, int namelen) { return Forward(system::Bind(s, name, namelen)); }

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    return Forward(system::SendDatagram(s, buf, len, flags, to, tolen));
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    return Forward(system::ReceiveFrom(s, buf, len, flags, from, fromlen));
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) { return Forward(system::LocalName(s, name, namelen)); }

}  // namespace ws::calls

namespace ws::detail {

void SetSystemLastError(int error) { system::SetLastError(error); }

}  // namespace ws::detail

namespace ws::inline api {

u_short htons(u_short v) { return system::HostToNetwork16(v); }
u_short ntohs(u_short v) { return system::NetworkToHost16(v); }
u_long htonl(u_long v) { return system::HostToNetwork32(v); }
u_long ntohl(u_long v) { return system::NetworkToHost32(v); }

}  // namespace ws::inline api
