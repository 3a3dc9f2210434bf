// Failures scheduled by tests: when they fire, that they fire once, and what
// the failing call returns and records.
#include "Descriptors.h"
#include "Layer.h"

#include <functional>
#include <vector>

namespace {

using ws::testing::Call;
using ws::testing::CallLog;
using ws::testing::FailCall;

TEST(InjectedStartup, ReturnsTheCodeAndLeavesItAsTheLastError) {
    ws::testing::ClearFailures();
    FailCall(Call::WSAStartup, WSASYSNOTREADY);
    ws::testing::ResetCallLog();
    WSADATA data;
    WSASetLastError(0);
    EXPECT_EQ(WSAStartup(layer::kVersion11, &data), WSASYSNOTREADY);
    EXPECT_EQ(WSAGetLastError(), WSASYSNOTREADY);
    EXPECT_EQ(ws::testing::StartCount(), 0);
    const std::vector<ws::testing::CallRecord> log = CallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].call, Call::WSAStartup);
    EXPECT_EQ(log[0].result, WSASYSNOTREADY);
    EXPECT_EQ(log[0].error, WSASYSNOTREADY);

    // Once only.
    EXPECT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    EXPECT_EQ(ws::testing::StartCount(), 1);
    EXPECT_EQ(WSACleanup(), 0);
}

class Injected : public layer::Started {
protected:
    void SetUp() override {
        layer::Started::SetUp();
        receiver_ = layer::BoundLoopbackSocket(&port_);
        ASSERT_NE(receiver_, INVALID_SOCKET);
        to_ = layer::Loopback(port_);
        sender_ = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_NE(sender_, INVALID_SOCKET);
        ws::testing::ResetCallLog();
    }

    void TearDown() override {
        ws::testing::ClearFailures();
        closesocket(sender_);
        closesocket(receiver_);
        layer::Started::TearDown();
    }

    int Send() { return sendto(sender_, "x", 1, 0, layer::AsAddress(to_), sizeof to_); }

    SOCKET receiver_ = INVALID_SOCKET;
    SOCKET sender_ = INVALID_SOCKET;
    ws::u_short port_ = 0;
    sockaddr_in to_ = {};
};

TEST_F(Injected, FiresAfterTheSkippedCallsAndOnce) {
    FailCall(Call::sendto, WSAENETDOWN, 2);
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(Send(), 1);
    WSASetLastError(0);
    EXPECT_EQ(Send(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
    EXPECT_EQ(Send(), 1);
    EXPECT_EQ(Send(), 1);

    const std::vector<ws::testing::CallRecord> log = CallLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].call, Call::sendto);
    EXPECT_EQ(log[2].socket, sender_);
    EXPECT_EQ(log[2].result, SOCKET_ERROR);
    EXPECT_EQ(log[2].error, WSAENETDOWN);
    for (const std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(log[i].error, 0) << i;
}

TEST_F(Injected, NeverReachesTheSystem) {
    FailCall(Call::sendto, WSAENETUNREACH);
    ASSERT_EQ(Send(), SOCKET_ERROR);
    layer::MakeNonBlocking(receiver_);
    char buffer[4];
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK) << "the refused datagram was sent";
}

TEST_F(Injected, AFailedSocketOpensNoDescriptor) {
    FailCall(Call::socket, WSAEMFILE);
    const int before = descriptors::OpenCount();
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEMFILE);
    EXPECT_EQ(descriptors::OpenCount(), before);
    const std::vector<ws::testing::CallRecord> log = CallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].socket, INVALID_SOCKET);
    EXPECT_EQ(log[0].result, SOCKET_ERROR);
    EXPECT_EQ(log[0].error, WSAEMFILE);
}

TEST_F(Injected, FailuresOfOneKindFireInTheOrderScheduled) {
    FailCall(Call::sendto, WSAENETDOWN);
    FailCall(Call::sendto, WSAENOBUFS);
    FailCall(Call::bind, WSAEADDRINUSE);  // another kind: not counted by sendto
    EXPECT_EQ(Send(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
    EXPECT_EQ(Send(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOBUFS);
    EXPECT_EQ(Send(), 1);
}

TEST_F(Injected, ClearedFailuresDoNotFire) {
    FailCall(Call::sendto, WSAENETDOWN);
    FailCall(Call::recvfrom, WSAENETDOWN, 3);
    ws::testing::ClearFailures();
    EXPECT_EQ(Send(), 1);
}

TEST_F(Injected, CallsRefusedForTheStartCountAreNotCounted) {
    FailCall(Call::socket, WSAENOBUFS);
    ASSERT_EQ(WSACleanup(), 0);  // the sockets of the fixture are closed with it
    sender_ = receiver_ = INVALID_SOCKET;
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    WSADATA data;
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAENOBUFS);
}

// Each call of the layer can be made to fail.
struct InjectedCase {
    Call call;
    std::function<int(SOCKET s, const sockaddr_in& to)> make;
};

TEST_F(Injected, EveryCallCanFail) {
    static char buffer[4];
    static ws::u_long argument = 1;
    static const int on = 1;
    const std::vector<InjectedCase> cases = {
        {Call::socket,
         [](SOCKET, const sockaddr_in&) { return socket(AF_INET, SOCK_DGRAM, 0) == INVALID_SOCKET ? -1 : 0; }},
        {Call::setsockopt,
         [](SOCKET s, const sockaddr_in&) {
             return setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4);
         }},
        {Call::ioctlsocket, [](SOCKET s, const sockaddr_in&) { return ioctlsocket(s, FIONBIO, &argument); }},
        {Call::bind,
         [](SOCKET s, const sockaddr_in&) {
             const sockaddr_in local = layer::Loopback(0);
             return bind(s, layer::AsAddress(local), sizeof local);
         }},
        {Call::sendto,
         [](SOCKET s, const sockaddr_in& to) { return sendto(s, "x", 1, 0, layer::AsAddress(to), sizeof to); }},
        {Call::recvfrom,
         [](SOCKET s, const sockaddr_in&) { return recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr); }},
        {Call::getsockname,
         [](SOCKET s, const sockaddr_in&) {
             sockaddr_in local;
             int length = sizeof local;
             return getsockname(s, layer::AsAddress(local), &length);
         }},
        {Call::closesocket, [](SOCKET s, const sockaddr_in&) { return closesocket(s); }},
        {Call::WSACleanup, [](SOCKET, const sockaddr_in&) { return WSACleanup(); }},
    };
    int code = WSAEINTR;
    for (const InjectedCase& c : cases) {
        SCOPED_TRACE(ws::testing::CallName(c.call));
        ws::testing::ResetCallLog();
        FailCall(c.call, code);
        WSASetLastError(0);
        EXPECT_EQ(c.make(sender_, to_), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), code);
        const std::vector<ws::testing::CallRecord> log = CallLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].call, c.call);
        EXPECT_EQ(log[0].error, code);
        ++code;
    }
    EXPECT_EQ(ws::testing::StartCount(), 1) << "an injected cleanup released the start";
    EXPECT_TRUE(descriptors::IsOpen(int(sender_))) << "an injected close closed the socket";
}

}  // namespace
