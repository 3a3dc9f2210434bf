// Datagrams between sockets of the layer on 127.0.0.1, and the Windows
// Sockets meanings where POSIX differs.
#include "Descriptors.h"
#include "Layer.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using layer::AsAddress;
using layer::Loopback;

class LoopbackSockets : public layer::Started {
protected:
    void SetUp() override {
        layer::Started::SetUp();
        receiver_ = layer::BoundLoopbackSocket(&receiverPort_);
        sender_ = layer::BoundLoopbackSocket(&senderPort_);
        ASSERT_NE(receiver_, INVALID_SOCKET);
        ASSERT_NE(sender_, INVALID_SOCKET);
        to_ = Loopback(receiverPort_);
    }

    void TearDown() override {
        closesocket(sender_);
        closesocket(receiver_);
        layer::Started::TearDown();
    }

    void Send(const std::string& data) {
        ASSERT_EQ(sendto(sender_, data.data(), int(data.size()), 0, AsAddress(to_), sizeof to_), int(data.size()))
            << WSAGetLastError();
    }

    void ExpectFromSender(const sockaddr_in& from, int fromLength) {
        EXPECT_EQ(fromLength, 16);
        EXPECT_EQ(from.sin_family, AF_INET);
        EXPECT_EQ(ntohs(from.sin_port), senderPort_);
        EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
        EXPECT_EQ(std::string(from.sin_zero, sizeof from.sin_zero), std::string(8, '\0'));
    }

    SOCKET receiver_ = INVALID_SOCKET;
    SOCKET sender_ = INVALID_SOCKET;
    ws::u_short receiverPort_ = 0;
    ws::u_short senderPort_ = 0;
    sockaddr_in to_ = {};
};

TEST_F(LoopbackSockets, DeliversADatagramWithItsSender) {
    Send("hello");
    char buffer[300];
    sockaddr_in from;
    std::memset(&from, 0x5A, sizeof from);
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fromLength), 5) << WSAGetLastError();
    EXPECT_EQ(std::string(buffer, 5), "hello");
    ExpectFromSender(from, fromLength);
}

TEST_F(LoopbackSockets, ReceivesWithoutAskingForTheSender) {
    Send("abc");
    char buffer[8];
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, nullptr, nullptr), 3) << WSAGetLastError();
}

TEST_F(LoopbackSockets, AnEmptyDatagramGivesZero) {
    Send("");
    char buffer[8];
    sockaddr_in from;
    int fromLength = sizeof from;
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fromLength), 0) << WSAGetLastError();
    ExpectFromSender(from, fromLength);
}

TEST_F(LoopbackSockets, AnOversizeDatagramFillsTheBufferAndFailsWithMsgSize) {
    std::string data;
    for (int i = 0; i < 100; ++i) data += char('A' + i % 26);
    Send(data);
    char buffer[10 + 1];
    std::memset(buffer, '#', sizeof buffer);
    sockaddr_in from;
    int fromLength = sizeof from;
    EXPECT_EQ(recvfrom(receiver_, buffer, 10, 0, AsAddress(from), &fromLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(std::string(buffer, 10), data.substr(0, 10));
    EXPECT_EQ(buffer[10], '#') << "wrote past the buffer";
    ExpectFromSender(from, fromLength);

    // The rest of the datagram is gone.
    layer::MakeNonBlocking(receiver_);
    EXPECT_EQ(recvfrom(receiver_, buffer, 10, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(LoopbackSockets, AnEmptyNonBlockingReceiveFailsWithWouldBlock) {
    layer::MakeNonBlocking(receiver_);
    char buffer[300];
    sockaddr_in from;
    int fromLength = sizeof from;
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fromLength), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
}

TEST_F(LoopbackSockets, ANonBlockingReceiveTakesWhatIsQueued) {
    Send("queued");
    layer::WaitForDatagram(receiver_);
    layer::MakeNonBlocking(receiver_);
    char buffer[300];
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, nullptr, nullptr), 6) << WSAGetLastError();
}

TEST_F(LoopbackSockets, PeekLeavesTheDatagramQueued) {
    Send("peek");
    char buffer[8];
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, MSG_PEEK, nullptr, nullptr), 4);
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, nullptr, nullptr), 4);
}

TEST_F(LoopbackSockets, ReadableCountIsTheNextDatagramsLength) {
    Send("seven!!");
    layer::WaitForDatagram(receiver_);
    ws::u_long pending = 0;
    ASSERT_EQ(ioctlsocket(receiver_, FIONREAD, &pending), 0) << WSAGetLastError();
    EXPECT_EQ(pending, 7u);
}

TEST_F(LoopbackSockets, TheAnyAddressIsNoDestination) {
    const sockaddr_in any = layer::Address(INADDR_ANY, receiverPort_);
    EXPECT_EQ(sendto(sender_, "x", 1, 0, AsAddress(any), sizeof any), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRNOTAVAIL);
}

TEST_F(LoopbackSockets, ABoundPortIsInUse) {
    const SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(second, INVALID_SOCKET);
    const sockaddr_in same = Loopback(receiverPort_);
    EXPECT_EQ(bind(second, AsAddress(same), sizeof same), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    EXPECT_EQ(closesocket(second), 0);
}

TEST_F(LoopbackSockets, APortIsFreeAgainOnceItsSocketIsClosed) {
    ASSERT_EQ(closesocket(receiver_), 0);
    receiver_ = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(receiver_, INVALID_SOCKET);
    const sockaddr_in same = Loopback(receiverPort_);
    EXPECT_EQ(bind(receiver_, AsAddress(same), sizeof same), 0) << WSAGetLastError();
}

TEST_F(LoopbackSockets, BindingTwiceIsInvalid) {
    const sockaddr_in other = Loopback(0);
    EXPECT_EQ(bind(receiver_, AsAddress(other), sizeof other), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(LoopbackSockets, AShortOrMissingAddressIsAFault) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    const sockaddr_in local = Loopback(0);
    EXPECT_EQ(bind(s, AsAddress(local), 15), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(bind(s, nullptr, 16), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(sendto(sender_, "x", 1, 0, AsAddress(to_), 15), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(sendto(sender_, nullptr, 1, 0, AsAddress(to_), sizeof to_), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(closesocket(s), 0);
}

TEST_F(LoopbackSockets, AShortSenderBufferIsAFaultAndKeepsTheDatagram) {
    Send("kept");
    char buffer[8];
    sockaddr_in from;
    int shortLength = 15;
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &shortLength), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    int fromLength = sizeof from;
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, 0, AsAddress(from), &fromLength), 4);
}

TEST_F(LoopbackSockets, AnotherFamilyIsNotSupported) {
    sockaddr_in other = Loopback(0);
    other.sin_family = 23;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(bind(s, AsAddress(other), sizeof other), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    other.sin_port = htons(receiverPort_);
    EXPECT_EQ(sendto(sender_, "x", 1, 0, AsAddress(other), sizeof other), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    EXPECT_EQ(closesocket(s), 0);
}

TEST_F(LoopbackSockets, UnknownFlagsAreNotSupported) {
    char buffer[8];
    EXPECT_EQ(sendto(sender_, "x", 1, 0x8, AsAddress(to_), sizeof to_), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
    EXPECT_EQ(recvfrom(receiver_, buffer, sizeof buffer, MSG_DONTROUTE, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
}

TEST_F(LoopbackSockets, OptionsAtTheSocketLevel) {
    const int on = 1;
    const char* value = reinterpret_cast<const char*>(&on);
    EXPECT_EQ(setsockopt(sender_, SOL_SOCKET, SO_BROADCAST, value, 4), 0) << WSAGetLastError();
    const int size = 65536;
    EXPECT_EQ(setsockopt(sender_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), 4), 0);

    EXPECT_EQ(setsockopt(sender_, SOL_SOCKET, SO_BROADCAST, value, 2), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(setsockopt(sender_, SOL_SOCKET, SO_BROADCAST, nullptr, 4), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(setsockopt(sender_, SOL_SOCKET, 0x0004 /* SO_REUSEADDR, not provided */, value, 4), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    EXPECT_EQ(setsockopt(sender_, 0 /* IPPROTO_IP */, SO_BROADCAST, value, 4), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(LoopbackSockets, ControlCommands) {
    ws::u_long argument = 0;
    EXPECT_EQ(ioctlsocket(sender_, FIONBIO, &argument), 0);
    EXPECT_EQ(ioctlsocket(sender_, FIONBIO, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(ioctlsocket(sender_, 0x4004667B /* not provided */, &argument), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(LoopbackSockets, TheLocalNameExistsOnceBound) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in local;
    int length = sizeof local;
    EXPECT_EQ(getsockname(s, AsAddress(local), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    length = 8;
    EXPECT_EQ(getsockname(s, AsAddress(local), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // The first datagram sent chooses a local port.
    ASSERT_EQ(sendto(s, "x", 1, 0, AsAddress(to_), sizeof to_), 1) << WSAGetLastError();
    length = sizeof local;
    ASSERT_EQ(getsockname(s, AsAddress(local), &length), 0) << WSAGetLastError();
    EXPECT_EQ(length, 16);
    EXPECT_EQ(local.sin_family, AF_INET);
    EXPECT_NE(local.sin_port, 0);
    EXPECT_EQ(closesocket(s), 0);
}

TEST_F(LoopbackSockets, SocketsAreCloseOnExec) {
    EXPECT_TRUE(descriptors::IsCloseOnExec(int(sender_)));
    EXPECT_TRUE(descriptors::IsCloseOnExec(int(receiver_)));
}

TEST_F(LoopbackSockets, SocketCreationRefusals) {
    EXPECT_EQ(socket(23, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    EXPECT_EQ(socket(AF_INET, 3 /* SOCK_RAW, not provided */, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 6 /* TCP */), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEPROTONOSUPPORT);
    const SOCKET udp = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(udp, INVALID_SOCKET);
    EXPECT_EQ(closesocket(udp), 0);
}

// Handles that are not open sockets of the layer never reach the system.
TEST_F(LoopbackSockets, EveryCallRefusesAHandleThatIsNoSocket) {
    const SOCKET closed = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(closed, INVALID_SOCKET);
    ASSERT_EQ(closesocket(closed), 0);
    char buffer[8];
    sockaddr_in address = Loopback(receiverPort_);
    int length = sizeof address;
    ws::u_long argument = 1;
    const int on = 1;
    const SOCKET kFarHandle = INVALID_SOCKET - 1;  // far above any descriptor or handle
    for (const SOCKET s : {SOCKET(0), SOCKET(2), closed, INVALID_SOCKET, kFarHandle}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(closesocket(s), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(ioctlsocket(s, FIONBIO, &argument), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(bind(s, AsAddress(address), length), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(sendto(s, "x", 1, 0, AsAddress(address), length), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, AsAddress(address), &length), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        EXPECT_EQ(getsockname(s, AsAddress(address), &length), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    }
    EXPECT_TRUE(descriptors::IsOpen(0));
    EXPECT_TRUE(descriptors::IsOpen(2));
}

TEST_F(LoopbackSockets, TheCallLogRecordsEachCall) {
    ws::testing::ResetCallLog();
    Send("log");
    char buffer[1];
    recvfrom(receiver_, buffer, sizeof buffer, 0, nullptr, nullptr);  // too small: WSAEMSGSIZE
    const std::vector<ws::testing::CallRecord> log = ws::testing::CallLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].call, ws::testing::Call::sendto);
    EXPECT_EQ(log[0].socket, sender_);
    EXPECT_EQ(log[0].result, 3);
    EXPECT_EQ(log[0].error, 0);
    EXPECT_EQ(log[1].call, ws::testing::Call::recvfrom);
    EXPECT_EQ(log[1].socket, receiver_);
    EXPECT_EQ(log[1].result, SOCKET_ERROR);
    EXPECT_EQ(log[1].error, WSAEMSGSIZE);
    EXPECT_EQ(ws::testing::CallSequence(),
              (std::vector<ws::testing::Call>{ws::testing::Call::sendto, ws::testing::Call::recvfrom}));
}

}  // namespace
