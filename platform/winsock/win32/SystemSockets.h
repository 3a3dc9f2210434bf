// The system's Windows Sockets 1.1 (wsock32), reached through plain types.
//
// The system's <winsock.h> brings <windows.h> with it: macros such as TRUE,
// MAKEWORD, SOCKET_ERROR and s_addr, and types such as DWORD and HWND, that
// the framework and this layer's own header spell with meanings of their
// own. So the system header is included by one file only (SystemSockets.cpp;
// BroadcastSend.cpp includes the Windows Sockets 2 and IP Helper headers for
// the broadcast on every interface), and the layer's calls reach the system
// through these functions, whose arguments have the same layout as the
// system's (SystemSockets.cpp checks it at compile time).
#pragma once

#include <cstdint>

namespace ws::system {

using Socket = std::uintptr_t;

int Startup(std::uint16_t version, void* wsaData);
int Cleanup();
int LastError();
void SetLastError(int error);

Socket OpenSocket(int af, int type, int protocol);
int CloseSocket(Socket s);
int SetOption(Socket s, int level, int name, const char* value, int length);
int Control(Socket s, long command, std::uint32_t* argument);
int Bind(Socket s, const void* address, int length);
int SendTo(Socket s, const char* data, int length, int flags, const void* to, int toLength);
// The layer's sendto (BroadcastSend.cpp): a limited broadcast from a socket
// bound to every address goes out on every broadcast interface, else SendTo.
int SendDatagram(Socket s, const char* data, int length, int flags, const void* to, int toLength);
int ReceiveFrom(Socket s, char* buffer, int length, int flags, void* from, int* fromLength);
int LocalName(Socket s, void* address, int* length);

std::uint16_t HostToNetwork16(std::uint16_t v);
std::uint16_t NetworkToHost16(std::uint16_t v);
std::uint32_t HostToNetwork32(std::uint32_t v);
std::uint32_t NetworkToHost32(std::uint32_t v);

}  // namespace ws::system
