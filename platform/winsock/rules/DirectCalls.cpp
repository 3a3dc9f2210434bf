// The Windows Sockets names as the program links them: each call goes
// straight to the layer's (Calls.h), with nothing recorded and nothing
// scheduled. A test links the test library's names instead.
#include "rules/Calls.h"

namespace ws::inline api {

int WSAStartup(WORD versionRequested, LPWSADATA data) { return calls::WSAStartup(versionRequested, data); }
int WSACleanup() { return calls::WSACleanup(); }
SOCKET socket(int af, int type, int protocol) { return calls::socket(af, type, protocol); }
int closesocket(SOCKET s) { return calls::closesocket(s); }
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    return calls::setsockopt(s, level, optname, optval, optlen);
}
int ioctlsocket(SOCKET s, long cmd, u_long* argp) { return calls::ioctlsocket(s, cmd, argp); }
int bind(SOCKET s, const sockaddr* name, int namelen) { return calls::bind(s, name, namelen); }
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    return calls::sendto(s, buf, len, flags, to, tolen);
}
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    return calls::recvfrom(s, buf, len, flags, from, fromlen);
}
int getsockname(SOCKET s, sockaddr* name, int* namelen) { return calls::getsockname(s, name, namelen); }

}  // namespace ws::inline api
