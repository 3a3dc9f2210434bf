#include "Layer.h"

namespace layer {

void Started::SetUp() {
    ws::testing::ClearFailures();
    ASSERT_EQ(ws::testing::StartCount(), 0) << "start-ups left counted by an earlier case";
    ASSERT_EQ(WSAStartup(kVersion11, &data_), 0);
    ws::testing::ResetCallLog();
}

void Started::TearDown() {
    ws::testing::ClearFailures();
    TakeBackEveryStart();
}

void TakeBackEveryStart() {
    for (int left = ws::testing::StartCount(); left > 0; left = ws::testing::StartCount()) {
        if (WSACleanup() != 0) {
            ADD_FAILURE() << "WSACleanup failed with " << WSAGetLastError() << " while the layer counts " << left
                          << " start-up(s): the system's start count and the layer's differ";
            return;
        }
    }
}

SOCKET BoundLoopbackSocket(u_short* port) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(s, INVALID_SOCKET) << WSAGetLastError();
    if (s == INVALID_SOCKET) return s;
    const sockaddr_in local = Loopback(0);
    EXPECT_EQ(bind(s, AsAddress(local), sizeof local), 0) << WSAGetLastError();
    *port = PortOf(s);
    EXPECT_NE(*port, 0);
    return s;
}

u_short PortOf(SOCKET s) {
    sockaddr_in local;
    int length = sizeof local;
    if (getsockname(s, AsAddress(local), &length) != 0) return 0;
    return ntohs(local.sin_port);
}

void MakeNonBlocking(SOCKET s) {
    ws::u_long on = 1;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &on), 0) << WSAGetLastError();
}

void WaitForDatagram(SOCKET s) {
    char byte;
    sockaddr_in from;
    int fromLength = sizeof from;
    const int result = recvfrom(s, &byte, 1, MSG_PEEK, AsAddress(from), &fromLength);
    // A datagram longer than one byte reports WSAEMSGSIZE, also when peeking.
    EXPECT_TRUE(result >= 0 || WSAGetLastError() == WSAEMSGSIZE) << WSAGetLastError();
}

}  // namespace layer
