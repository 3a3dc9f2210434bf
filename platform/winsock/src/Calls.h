// The layer's calls under names of their own. The Windows Sockets names of
// <winsock/Winsock.h> are defined in one of two objects, chosen when a
// program is linked, never both: DirectCalls.cpp (tarvelo_winsock_direct),
// which goes straight to these, for the program; or the test library's
// (platform/winsock/testing), which records each call and gives the
// failures a test scheduled. The layer itself holds neither a record nor a
// schedule.
//
// On POSIX these are Calls.cpp and Startup.cpp; on Windows the calls
// forwarded to the system's Windows Sockets (win32/ForwardedCalls.cpp).
#pragma once

#include <winsock/Winsock.h>

namespace ws::calls {

int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int ioctlsocket(SOCKET s, long cmd, u_long* argp);
int bind(SOCKET s, const sockaddr* name, int namelen);
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen);
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen);
int getsockname(SOCKET s, sockaddr* name, int* namelen);

}  // namespace ws::calls
