// Shared pieces of the sockets layer's tests: a fixture with the layer
// started, and loopback sockets with the ports the system chose.
#pragma once

#include "SocketAddress.h"

#include <winsock/Testing.h>
#include <winsock/Winsock.h>

#include <gtest/gtest.h>

namespace layer {

constexpr WORD kVersion11 = MAKEWORD(1, 1);

// The layer started once for the test; every start it left is taken back and
// every scheduled failure cleared afterwards.
class Started : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    WSADATA data_ = {};
};

// WSACleanup until the layer counts no start-up. A clean-up that fails (the
// system counts fewer start-ups than the layer) fails the test and ends it,
// rather than calling again for ever.
void TakeBackEveryStart();

// A UDP socket bound to 127.0.0.1 on a port the system chose; INVALID_SOCKET
// (and a test failure) if any step failed.
SOCKET BoundLoopbackSocket(u_short* port);
u_short PortOf(SOCKET s);  // 0 if unknown
void MakeNonBlocking(SOCKET s);

// Waits until a datagram is queued on a blocking socket, without taking it.
void WaitForDatagram(SOCKET s);

}  // namespace layer
