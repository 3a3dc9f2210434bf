// The sockets layer on Windows, against Wine's Windows Sockets: what the
// forwarding layer adds (the last error kept per thread, the seams), and
// where Wine answers otherwise than Windows does. Each of those cases asserts
// what Wine does and says what Windows does, so that a change in Wine shows.
#include "Layer.h"
#include "SocketAddress.h"
#include "ThreadLastError.h"

#include <winsock/Testing.h>
#include <winsock/Winsock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr WORD kVersion11 = MAKEWORD(1, 1);

using layer::Address;
using layer::AsAddress;

class WineSockets : public ::testing::Test {
protected:
    void SetUp() override {
        ws::testing::ClearFailures();
        ASSERT_EQ(WSAStartup(kVersion11, &data_), 0);
        receiver_ = Bound(htonl(INADDR_LOOPBACK), &receiverPort_);
        sender_ = Bound(htonl(INADDR_LOOPBACK), &senderPort_);
        ws::u_long on = 1;
        ASSERT_EQ(ioctlsocket(receiver_, FIONBIO, &on), 0);
    }
    void TearDown() override {
        closesocket(sender_);
        closesocket(receiver_);
        ws::testing::ClearFailures();
        layer::TakeBackEveryStart();
    }

    static SOCKET Bound(ws::u_long address, u_short* port) {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_NE(s, INVALID_SOCKET);
        const sockaddr_in local = Address(address, 0);
        EXPECT_EQ(bind(s, AsAddress(local), sizeof local), 0) << WSAGetLastError();
        sockaddr_in bound;
        int length = sizeof bound;
        EXPECT_EQ(getsockname(s, AsAddress(bound), &length), 0);
        *port = ntohs(bound.sin_port);
        return s;
    }

    // Polls the non-blocking receiver for up to about two seconds.
    int ReceiveSoon(char* buffer, int length, sockaddr_in* from, int* fromLength) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int got = recvfrom(receiver_, buffer, length, 0, AsAddress(*from), fromLength);
            if (got != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) return got;
            Sleep10ms();
        }
        return SOCKET_ERROR;
    }
    static void Sleep10ms() {
        // A blocking receive on a socket with nothing to come would hang; a
        // short wait between polls needs no system header.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        while (std::chrono::steady_clock::now() < until) {}
    }

    WSADATA data_ = {};
    SOCKET receiver_ = INVALID_SOCKET;
    SOCKET sender_ = INVALID_SOCKET;
    u_short receiverPort_ = 0;
    u_short senderPort_ = 0;
};

// The layer keeps the code of the last failed call for its thread: a window
// system's call between the failure and WSAGetLastError (the tool shows the
// failed step's box before the box that names the error) leaves it alone.
TEST_F(WineSockets, LastErrorOutlivesOtherSystemCalls) {
    const sockaddr_in broadcast = Address(INADDR_BROADCAST, 9);
    ASSERT_EQ(sendto(sender_, "x", 1, 0, AsAddress(broadcast), sizeof broadcast), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSAEACCES) << "a broadcast without SO_BROADCAST";
    wintest::OverwriteSystemLastError(0);
    EXPECT_EQ(WSAGetLastError(), WSAEACCES);
}

// Each thread has its own last error: a failure in another thread leaves the
// calling thread's alone. (Threads one after the other: the C++ library's
// std::latch of this cross compiler can hang, see WineDifferences.cpp.)
TEST_F(WineSockets, EachThreadKeepsItsOwnError) {
    WSASetLastError(WSAEINTR);
    int seen = 0;
    std::thread([&] {
        const sockaddr_in local = Address(htonl(INADDR_LOOPBACK), 0);
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_EQ(bind(s, AsAddress(local), 8), SOCKET_ERROR);  // too short
        seen = WSAGetLastError();
        closesocket(s);
    }).join();
    EXPECT_EQ(seen, WSAEFAULT);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR) << "the other thread's failure reached this thread";
}

// A scheduled failure gives its code and never reaches the system.
TEST_F(WineSockets, ScheduledFailuresTakeTheSystemsPlace) {
    ws::testing::FailCall(ws::testing::Call::sendto, WSAENETUNREACH);
    const sockaddr_in to = Address(htonl(INADDR_LOOPBACK), receiverPort_);
    EXPECT_EQ(sendto(sender_, "x", 1, 0, AsAddress(to), sizeof to), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETUNREACH);
    char buffer[4];
    sockaddr_in from;
    int fromLength = sizeof from;
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fromLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK) << "the failed send must not have sent";
}

// Windows refuses a datagram to 0.0.0.0 with WSAEADDRNOTAVAIL. Wine hands it
// to Linux, which takes 0.0.0.0 as this host and delivers it here.
TEST_F(WineSockets, ZeroDestination) {
    const sockaddr_in zero = Address(INADDR_ANY, receiverPort_);
    EXPECT_EQ(sendto(sender_, "z", 1, 0, AsAddress(zero), sizeof zero), 1)
        << "Wine now refuses 0.0.0.0 (error " << WSAGetLastError() << "), as Windows does";
    char buffer[4];
    sockaddr_in from;
    int fromLength = sizeof from;
    EXPECT_EQ(ReceiveSoon(buffer, sizeof buffer, &from, &fromLength), 1) << "delivered to this host";
}

// Windows refuses every call before WSAStartup with WSANOTINITIALISED. Wine
// does so for socket() and closesocket() only; the calls on a socket do not
// look at the start-up and say that the handle is no socket.
TEST(WineSocketsUnstarted, CallsOnAHandleBeforeStartup) {
    ASSERT_EQ(ws::testing::StartCount(), 0);
    const SOCKET none = 12345;
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(closesocket(none), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

    const int on = 1;
    ws::u_long argument = 1;
    const sockaddr_in address = Address(htonl(INADDR_LOOPBACK), 9);
    struct Case {
        const char* call;
        int result;
    };
    const Case onAHandle[] = {
        {"setsockopt", setsockopt(none, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4)},
        {"ioctlsocket", ioctlsocket(none, FIONBIO, &argument)},
        {"bind", bind(none, AsAddress(address), sizeof address)},
    };
    for (const Case& c : onAHandle) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.result, SOCKET_ERROR);
    }
    EXPECT_EQ(sendto(none, "x", 1, 0, AsAddress(address), sizeof address), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK) << "Windows: WSANOTINITIALISED";
}

// Windows refuses a sender-address buffer shorter than a sockaddr with
// WSAEFAULT and keeps the datagram queued; Wine takes the datagram.
TEST_F(WineSockets, ShortSenderBuffer) {
    const sockaddr_in to = Address(htonl(INADDR_LOOPBACK), receiverPort_);
    ASSERT_EQ(sendto(sender_, "kept", 4, 0, AsAddress(to), sizeof to), 4);
    char buffer[8];
    sockaddr_in from;
    int shortLength = 15;
    EXPECT_EQ(ReceiveSoon(buffer, sizeof buffer, &from, &shortLength), 4) << "Windows: SOCKET_ERROR, WSAEFAULT";
    int fullLength = sizeof from;
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fullLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK) << "the datagram was taken by the short receive";
}

// The system's WSAStartup: Wine grants 1.0 to 2.2 and reports 2.2 as the
// highest version. (The POSIX layer describes itself as 1.1 and refuses
// anything below.) Each grant needs its WSACleanup.
TEST(WineSocketsUnstarted, StartupVersions) {
    struct Case {
        WORD requested;
        int result;
        WORD granted;
    };
    const Case cases[] = {
        {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
        {MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},
        {MAKEWORD(1, 0), 0, MAKEWORD(1, 0)},
        {MAKEWORD(0, 1), WSAVERNOTSUPPORTED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        WSADATA data = {};
        EXPECT_EQ(WSAStartup(c.requested, &data), c.result);
        EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
        if (c.result == 0) {
            EXPECT_EQ(data.wVersion, c.granted);
            EXPECT_EQ(ws::testing::StartCount(), 1);
            EXPECT_EQ(WSACleanup(), 0);
        } else {
            EXPECT_EQ(ws::testing::StartCount(), 0);
            EXPECT_EQ(WSAGetLastError(), c.result) << "a failed start-up leaves its code as the last error";
        }
    }
    EXPECT_EQ(ws::testing::StartCount(), 0);
}

}  // namespace
