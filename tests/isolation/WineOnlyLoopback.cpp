// Under Wine, the network that every Wine test's sockets live in (the shared
// wineserver's) has no address but loopback, and no route to the limited
// broadcast or to any address off the machine. Sends nothing: a datagram
// socket's connect only looks the route up. Exit status 0 when all holds.
#include <winsock2.h>
#include <iphlpapi.h>

#include <cstdio>
#include <vector>

namespace {

int failures = 0;

void Fail(const char* what, unsigned long value) {
    std::printf("FAILED: %s (%lu)\n", what, value);
    ++failures;
}

// The IPv4 addresses of every interface, each in 127.0.0.0/8.
void OnlyLoopbackAddresses() {
    ULONG size = 0;
    DWORD result = GetIpAddrTable(nullptr, &size, FALSE);
    if (result != ERROR_INSUFFICIENT_BUFFER) return Fail("GetIpAddrTable for its size", result);
    std::vector<char> buffer(size);
    auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
    result = GetIpAddrTable(table, &size, FALSE);
    if (result != NO_ERROR) return Fail("GetIpAddrTable", result);
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        const unsigned long address = ntohl(table->table[i].dwAddr);
        std::printf("address %lu.%lu.%lu.%lu\n", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                    address & 0xFF);
        if ((address >> 24) != 127) Fail("an address outside loopback", address);
    }
}

// A datagram socket connected to the address: 0 when the kernel has a route,
// else the error.
int RouteTo(const char* text) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    const BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    to.sin_addr.s_addr = inet_addr(text);
    const int result = connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : WSAGetLastError();
    closesocket(s);
    return result;
}

}  // namespace

int main() {
    WSADATA data;
    if (const int result = WSAStartup(MAKEWORD(2, 2), &data); result != 0) {
        Fail("WSAStartup", result);
        return 1;
    }
    OnlyLoopbackAddresses();
    // Documentation addresses, which no network uses.
    for (const char* address : {"255.255.255.255", "192.0.2.1", "198.51.100.1", "203.0.113.1"}) {
        const int result = RouteTo(address);
        std::printf("connect to %s: %d\n", address, result);
        if (result != WSAENETUNREACH) Fail("a route off the machine, or an error other than WSAENETUNREACH", result);
    }
    if (const int result = RouteTo("127.0.0.1"); result != 0) Fail("no route to 127.0.0.1", result);
    WSACleanup();
    if (failures == 0) {
        std::printf("only loopback: checked\n");
    } else {
        std::printf("%d failure(s)\n", failures);
    }
    return failures == 0 ? 0 : 1;
}
