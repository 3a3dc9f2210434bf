// One datagram on the wire on Windows, as on POSIX (src/BroadcastSend.h): a
// limited broadcast (255.255.255.255) from a socket bound to INADDR_ANY
// leaves on every IPv4 interface that is up, can broadcast and is not
// loopback, read from the IP Helper at the moment of the send; each copy is
// sent with the system's IP_UNICAST_IF (the IPv4 interface index in network
// byte order), which makes the system send it by that interface alone, and
// the socket's own value is put back afterwards. The result is the byte count
// when every interface took it, else SOCKET_ERROR with the error of the first
// refusal, the remaining interfaces having been sent to still. Any other
// datagram, and a limited broadcast on a machine with no such interface, is
// one plain sendto.
//
// IP_UNICAST_IF belongs to Windows Sockets 2: wsock32 numbers the IPPROTO_IP
// options of version 1.1 and translates them, so the option is set, and the
// copies sent, through ws2_32's own calls, on the same socket handle.
#include "SystemSockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstdlib>
#include <cstring>

namespace ws::system {

namespace {

using SendToCall = int(WSAAPI*)(SOCKET, const char*, int, int, const sockaddr*, int);
using OptionCall = int(WSAAPI*)(SOCKET, int, int, char*, int*);
using SetOptionCall = int(WSAAPI*)(SOCKET, int, int, const char*, int);
using NameCall = int(WSAAPI*)(SOCKET, sockaddr*, int*);

// ws2_32's own calls; all null when it cannot be had.
struct Sockets2 {
    SendToCall sendTo = nullptr;
    OptionCall getOption = nullptr;
    SetOptionCall setOption = nullptr;
    NameCall localName = nullptr;
};

template <class Call>
Call Find(HMODULE module, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Sockets2& Calls2() {
    static const Sockets2 calls = [] {
        Sockets2 found;
        const HMODULE module = LoadLibraryA("ws2_32.dll");
        if (module == nullptr) return found;
        found.sendTo = Find<SendToCall>(module, "sendto");
        found.getOption = Find<OptionCall>(module, "getsockopt");
        found.setOption = Find<SetOptionCall>(module, "setsockopt");
        found.localName = Find<NameCall>(module, "getsockname");
        if (!found.sendTo || !found.getOption || !found.setOption || !found.localName) found = Sockets2{};
        return found;
    }();
    return calls;
}

bool IsLimitedBroadcast(const void* to, int toLength) {
    if (to == nullptr || toLength < int(sizeof(sockaddr_in))) return false;
    sockaddr_in address;
    std::memcpy(&address, to, sizeof address);
    return address.sin_family == AF_INET && address.sin_addr.s_addr == htonl(INADDR_BROADCAST);
}

bool BoundToEveryAddress(const Sockets2& calls, SOCKET s) {
    sockaddr_in local;
    int length = sizeof local;
    std::memset(&local, 0, sizeof local);
    // A socket not bound yet is bound to every address by its first send.
    if (calls.localName(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) return WSAGetLastError() == WSAEINVAL;
    return local.sin_family == AF_INET && local.sin_addr.s_addr == htonl(INADDR_ANY);
}

// Point-to-point kinds carry no broadcast.
bool CanBroadcast(IFTYPE type) {
    return type != IF_TYPE_SOFTWARE_LOOPBACK && type != IF_TYPE_TUNNEL && type != IF_TYPE_PPP;
}

// The IPv4 adapters as the IP Helper lists them; null when they cannot be
// read. Freed with std::free.
IP_ADAPTER_ADDRESSES* ReadAdapters() {
    constexpr ULONG kFlags = GAA_FLAG_SKIP_UNICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                             GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME;
    constexpr int kAttempts = 3;  // the list may grow between the size and the read
    ULONG size = 16384;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto* adapters = static_cast<IP_ADAPTER_ADDRESSES*>(std::malloc(size));
        if (adapters == nullptr) return nullptr;
        const ULONG result = GetAdaptersAddresses(AF_INET, kFlags, nullptr, adapters, &size);
        if (result == NO_ERROR) return adapters;
        std::free(adapters);
        if (result != ERROR_BUFFER_OVERFLOW) return nullptr;
    }
    return nullptr;
}

}  // namespace

int SendDatagram(Socket s, const char* data, int length, int flags, const void* to, int toLength) {
    const Sockets2& calls = Calls2();
    if (!IsLimitedBroadcast(to, toLength) || calls.sendTo == nullptr || !BoundToEveryAddress(calls, s))
        return SendTo(s, data, length, flags, to, toLength);

    DWORD original = 0;
    int originalLength = sizeof original;
    if (calls.getOption(s, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<char*>(&original), &originalLength) != 0)
        return SendTo(s, data, length, flags, to, toLength);
    IP_ADAPTER_ADDRESSES* adapters = ReadAdapters();
    if (adapters == nullptr) return SendTo(s, data, length, flags, to, toLength);

    int interfaces = 0;
    int firstError = 0;
    int sent = 0;
    for (const IP_ADAPTER_ADDRESSES* adapter = adapters; adapter != nullptr; adapter = adapter->Next) {
        if (adapter->IfIndex == 0 || adapter->OperStatus != IfOperStatusUp || !CanBroadcast(adapter->IfType)) continue;
        ++interfaces;
        const DWORD index = htonl(adapter->IfIndex);
        int result = calls.setOption(s, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&index), sizeof index);
        if (result == 0) result = calls.sendTo(s, data, length, flags, static_cast<const sockaddr*>(to), toLength);
        if (result == SOCKET_ERROR) {
            if (firstError == 0) firstError = WSAGetLastError();
        } else {
            sent = result;
        }
    }
    std::free(adapters);
    if (interfaces == 0) return SendTo(s, data, length, flags, to, toLength);
    calls.setOption(s, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&original), originalLength);
    if (firstError != 0) {
        WSASetLastError(firstError);
        return SOCKET_ERROR;
    }
    return sent;
}

}  // namespace ws::system
