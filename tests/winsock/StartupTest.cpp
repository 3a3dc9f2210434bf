// Start-up and clean-up: the start count, the WSADATA, the versions, and every
// call refused while the layer is not started.
#include "Descriptors.h"
#include "Layer.h"

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ws::testing::Call;
using ws::testing::StartCount;

TEST(Startup, FillsTheDataForVersion11) {
    WSADATA data;
    std::memset(&data, 0x5A, sizeof data);
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(data.wHighVersion, 0x0101);
    EXPECT_GT(std::strlen(data.szDescription), 0u);
    EXPECT_LE(std::strlen(data.szDescription), std::size_t(WSADESCRIPTION_LEN));
    EXPECT_GT(std::strlen(data.szSystemStatus), 0u);
    EXPECT_LE(std::strlen(data.szSystemStatus), std::size_t(WSASYS_STATUS_LEN));
    EXPECT_GT(data.iMaxSockets, 0);
    EXPECT_EQ(data.iMaxUdpDg, 65507);
    EXPECT_EQ(data.lpVendorInfo, nullptr);
    EXPECT_EQ(WSACleanup(), 0);
}

TEST(Startup, CountsStartsAndCleanups) {
    WSADATA data;
    ASSERT_EQ(StartCount(), 0);
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    EXPECT_EQ(StartCount(), 2);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(StartCount(), 1);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);  // still started
    EXPECT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(StartCount(), 0);

    WSASetLastError(0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(StartCount(), 0);
}

struct VersionCase {
    WORD requested;
    int result;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << (c.requested & 0xFF) << '.' << (c.requested >> 8) << " -> " << c.result;
}

class StartupVersion : public ::testing::TestWithParam<VersionCase> {};

// The low byte is the major version, the high byte the minor one.
TEST_P(StartupVersion, GrantsOneOneOrRefusesBelowIt) {
    const VersionCase c = GetParam();
    WSADATA data;
    WSASetLastError(0);
    EXPECT_EQ(WSAStartup(c.requested, &data), c.result);
    EXPECT_EQ(data.wHighVersion, 0x0101);
    if (c.result == 0) {
        EXPECT_EQ(data.wVersion, 0x0101);
        EXPECT_EQ(StartCount(), 1);
        EXPECT_EQ(WSACleanup(), 0);
    } else {
        EXPECT_EQ(StartCount(), 0);
        EXPECT_EQ(WSAGetLastError(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupVersion,
                         ::testing::Values(VersionCase{MAKEWORD(1, 1), 0}, VersionCase{MAKEWORD(1, 2), 0},
                                           VersionCase{MAKEWORD(2, 0), 0}, VersionCase{MAKEWORD(2, 2), 0},
                                           VersionCase{MAKEWORD(1, 0), WSAVERNOTSUPPORTED},
                                           VersionCase{MAKEWORD(0, 1), WSAVERNOTSUPPORTED},
                                           VersionCase{MAKEWORD(0, 0), WSAVERNOTSUPPORTED}));

TEST(Startup, RefusesAMissingDataRecord) {
    EXPECT_EQ(WSAStartup(layer::kVersion11, nullptr), WSAEFAULT);
    EXPECT_EQ(StartCount(), 0);
}

TEST(Startup, CountIsSafeAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            WSADATA data;
            for (int i = 0; i < kRounds; ++i) {
                if (WSAStartup(layer::kVersion11, &data) == 0) WSACleanup();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(StartCount(), 0);
}

TEST(Startup, LastCleanupClosesTheSocketsLeftOpen) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    ASSERT_EQ(WSACleanup(), 0);
    EXPECT_TRUE(descriptors::IsOpen(int(s))) << "not the last cleanup";
    ASSERT_EQ(WSACleanup(), 0);
    EXPECT_FALSE(descriptors::IsOpen(int(s)));

    ASSERT_EQ(WSAStartup(layer::kVersion11, &data), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(WSACleanup(), 0);
}

// Each call made while the layer is not started, and what it returns.
struct UnstartedCase {
    Call call;
    std::function<int()> make;
};

std::vector<UnstartedCase> UnstartedCases() {
    // A socket opened before the last cleanup would be closed by it, so the
    // calls are made on a handle of no socket; the start count comes first.
    static char buffer[16];
    static sockaddr_in address = layer::Loopback(9);
    static int addressLength = sizeof address;
    static ws::u_long argument = 1;
    static int option = 1;
    const SOCKET s = 3;
    return {
        {Call::socket, [] { return socket(AF_INET, SOCK_DGRAM, 0) == INVALID_SOCKET ? SOCKET_ERROR : 0; }},
        {Call::closesocket, [=] { return closesocket(s); }},
        {Call::setsockopt,
         [=] { return setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&option), 4); }},
        {Call::ioctlsocket, [=] { return ioctlsocket(s, FIONBIO, &argument); }},
        {Call::bind, [=] { return bind(s, layer::AsAddress(address), sizeof address); }},
        {Call::sendto, [=] { return sendto(s, buffer, 1, 0, layer::AsAddress(address), sizeof address); }},
        {Call::recvfrom,
         [=] { return recvfrom(s, buffer, sizeof buffer, 0, layer::AsAddress(address), &addressLength); }},
        {Call::getsockname, [=] { return getsockname(s, layer::AsAddress(address), &addressLength); }},
        {Call::WSACleanup, [] { return WSACleanup(); }},
    };
}

TEST(Startup, EveryCallFailsWhileNotStarted) {
    ASSERT_EQ(StartCount(), 0);
    for (const UnstartedCase& c : UnstartedCases()) {
        SCOPED_TRACE(ws::testing::CallName(c.call));
        ws::testing::ResetCallLog();
        WSASetLastError(0);
        EXPECT_EQ(c.make(), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
        const std::vector<ws::testing::CallRecord> log = ws::testing::CallLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].call, c.call);
        EXPECT_EQ(log[0].result, SOCKET_ERROR);
        EXPECT_EQ(log[0].error, WSANOTINITIALISED);
    }
}

TEST(Startup, SocketGivesInvalidSocketWhileNotStarted) {
    const int before = descriptors::OpenCount();
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(descriptors::OpenCount(), before);
}

TEST(Startup, ConversionsWorkWhileNotStarted) {
    ASSERT_EQ(StartCount(), 0);
    EXPECT_EQ(ntohs(htons(0x1234)), 0x1234);
    EXPECT_EQ(ntohl(htonl(0x12345678)), 0x12345678u);
    const ws::u_short port = htons(0x0102);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&port)[0], 0x01);
    const ws::u_long value = htonl(0x01020304);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&value)[0], 0x01);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&value)[3], 0x04);
    EXPECT_EQ(inet_addr("127.0.0.1"), htonl(INADDR_LOOPBACK));
}

}  // namespace
