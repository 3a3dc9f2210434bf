// Broadcasts, inside a private network namespace the test makes: refused
// without SO_BROADCAST, sent with it.
#include "Layer.h"
#include "Namespace.h"

#include <cstring>

namespace {

constexpr ws::u_short kClientPort = 68;
constexpr int kDatagramLength = 300;

void ExpectPassed(const netns::Run& run) { EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text; }

// In a namespace with only the loopback interface, the limited broadcast
// leaves by the interface of the socket's source address.
void BroadcastFromLoopback(netns::ChildReport& report, bool allowBroadcast, int expectedResult, int expectedError) {
    WSADATA data;
    report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    report.Check(s != INVALID_SOCKET, "socket");
    const sockaddr_in local = layer::Loopback(0);
    report.ExpectEqual(bind(s, layer::AsAddress(local), sizeof local), 0, "bind to 127.0.0.1");
    if (allowBroadcast) {
        const int on = 1;
        report.ExpectEqual(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4), 0,
                           "setsockopt SO_BROADCAST");
    }
    char packet[kDatagramLength];
    std::memset(packet, 0, sizeof packet);
    const sockaddr_in destination = layer::Address(INADDR_BROADCAST, kClientPort);
    WSASetLastError(0);
    report.ExpectEqual(sendto(s, packet, sizeof packet, 0, layer::AsAddress(destination), sizeof destination),
                       expectedResult, "sendto 255.255.255.255");
    report.ExpectEqual(WSAGetLastError(), expectedError, "last error");
    closesocket(s);
    WSACleanup();
}

TEST(Broadcast, WithoutTheOptionIsRefusedWithAccess) {
    const netns::Run run = netns::RunInPrivateNetwork(
        [](netns::ChildReport& report) { BroadcastFromLoopback(report, false, SOCKET_ERROR, WSAEACCES); });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    ExpectPassed(run);
}

TEST(Broadcast, WithTheOptionIsSent) {
    const netns::Run run = netns::RunInPrivateNetwork(
        [](netns::ChildReport& report) { BroadcastFromLoopback(report, true, kDatagramLength, 0); });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    ExpectPassed(run);
}

// With no interface to leave by, a destination without a route is reported
// as an unreachable network.
TEST(Broadcast, NoRouteIsAnUnreachableNetwork) {
    const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport& report) {
        WSADATA data;
        report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        report.ExpectEqual(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), 4), 0,
                           "setsockopt SO_BROADCAST");
        const sockaddr_in local = layer::Address(INADDR_ANY, 0);
        report.ExpectEqual(bind(s, layer::AsAddress(local), sizeof local), 0, "bind to 0.0.0.0");
        for (const char* text : {"255.255.255.255", "10.1.2.3"}) {
            const sockaddr_in destination = layer::Address(inet_addr(text), kClientPort);
            report.ExpectEqual(sendto(s, "x", 1, 0, layer::AsAddress(destination), sizeof destination), SOCKET_ERROR,
                               std::string("sendto ") + text);
            report.ExpectEqual(WSAGetLastError(), WSAENETUNREACH, std::string("last error for ") + text);
        }
        closesocket(s);
        WSACleanup();
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    ExpectPassed(run);
}

}  // namespace
