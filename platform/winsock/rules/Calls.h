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

// Each with the parameters and result of its Windows Sockets name.
decltype(api::WSAStartup) WSAStartup;
decltype(api::WSACleanup) WSACleanup;
decltype(api::socket) socket;
decltype(api::closesocket) closesocket;
decltype(api::setsockopt) setsockopt;
decltype(api::ioctlsocket) ioctlsocket;
decltype(api::bind) bind;
decltype(api::sendto) sendto;
decltype(api::recvfrom) recvfrom;
decltype(api::getsockname) getsockname;

}  // namespace ws::calls
