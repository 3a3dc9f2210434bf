// Binding a port below the unprivileged range without the privilege, inside a
// private network namespace where the test sets that range and gives up every
// capability.
#include "Layer.h"
#include "Namespace.h"
#include "Privileges.h"

namespace {

constexpr ws::u_short kServerPort = 67;
constexpr int kUnprivilegedPortStart = 1024;

int BindAnyAddress(ws::u_short port) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    const sockaddr_in local = layer::Address(INADDR_ANY, port);
    const int result = bind(s, layer::AsAddress(local), sizeof local) == 0 ? 0 : WSAGetLastError();
    closesocket(s);
    return result;
}

TEST(PrivilegedPort, WithoutThePrivilegeIsRefusedWithAccess) {
    const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport& report) {
        const std::string set = privileges::SetUnprivilegedPortStart(kUnprivilegedPortStart);
        if (!set.empty() && privileges::UnprivilegedPortStart() <= kServerPort) {
            report.Skip("the unprivileged port range cannot be set: " + set);
            return;
        }
        WSADATA data;
        report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
        report.ExpectEqual(BindAnyAddress(kServerPort), 0, "bind port 67 with the privilege");
        const std::string dropped = privileges::DropAllCapabilities();
        if (!dropped.empty()) {
            report.Fail(dropped);
            return;
        }
        report.ExpectEqual(BindAnyAddress(kServerPort), WSAEACCES, "bind port 67 without the privilege");
        report.ExpectEqual(BindAnyAddress(kUnprivilegedPortStart), 0, "bind port 1024 without the privilege");
        WSACleanup();
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

}  // namespace
