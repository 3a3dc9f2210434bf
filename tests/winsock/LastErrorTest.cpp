// The last error belongs to the thread whose call failed.
#include "Layer.h"

#include <latch>
#include <thread>

namespace {

using LastError = layer::Started;

TEST_F(LastError, SetAndRead) {
    WSASetLastError(WSAEINTR);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    WSASetLastError(0);
    EXPECT_EQ(WSAGetLastError(), 0);
}

TEST_F(LastError, EachThreadKeepsItsOwn) {
    WSASetLastError(WSAEINTR);
    std::latch bothFailed(2);
    int firstSeen = 0;
    int secondSeen = 0;
    std::thread first([&] {
        const sockaddr_in local = layer::Loopback(0);
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        bind(s, layer::AsAddress(local), 8);  // too short: WSAEFAULT
        bothFailed.arrive_and_wait();
        firstSeen = WSAGetLastError();
        closesocket(s);
    });
    std::thread second([&] {
        closesocket(INVALID_SOCKET);  // WSAENOTSOCK
        bothFailed.arrive_and_wait();
        secondSeen = WSAGetLastError();
    });
    first.join();
    second.join();
    EXPECT_EQ(firstSeen, WSAEFAULT);
    EXPECT_EQ(secondSeen, WSAENOTSOCK);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR) << "the main thread's error was touched";
}

TEST_F(LastError, ANewThreadStartsWithNone) {
    WSASetLastError(WSAEACCES);
    int seen = -1;
    std::thread([&] { seen = WSAGetLastError(); }).join();
    EXPECT_EQ(seen, 0);
}

}  // namespace
