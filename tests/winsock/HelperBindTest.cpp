// The layer's bind through the port helper. This test program is built
// where a program of the layer is installed, with the helper at its place
// beside it; inside a private network namespace it gives up the right to
// bind privileged ports for itself (the helper, started as root there, still
// has it), so that every bind of port 67 it makes goes through the helper.
#include "Descriptors.h"
#include "HelperPorts.h"
#include "Layer.h"
#include "Namespace.h"
#include "Privileges.h"

#include <cerrno>
#include <sys/wait.h>

namespace {

constexpr ws::u_short kPort = helperports::kFirst;
constexpr int kUnprivilegedPortStart = 1024;

ws::u_short OtherPort() { return ws::u_short(helperports::OtherPrivilegedPort()); }

// The layer's answer to a bind of a new socket of `type`; the socket is left
// open in *kept when one is given.
int BindNew(int type, ws::u_long address, ws::u_short port, SOCKET* kept = nullptr) {
    const SOCKET s = socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    const sockaddr_in local = layer::Address(address, port);
    const int result = bind(s, layer::AsAddress(local), sizeof local) == 0 ? 0 : WSAGetLastError();
    if (kept != nullptr && result == 0) {
        *kept = s;
    } else {
        closesocket(s);
    }
    return result;
}

bool NoChildLeft() {
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG) != 0 && errno == ECHILD;
}

template <class Body>
void WithoutThePrivilege(Body body) {
    const netns::Run run = netns::RunInPrivateNetwork([&](netns::ChildReport& report) {
        const std::string set = privileges::SetUnprivilegedPortStart(kUnprivilegedPortStart);
        if (!set.empty() && privileges::UnprivilegedPortStart() <= kPort) {
            report.Skip("the unprivileged port range cannot be set: " + set);
            return;
        }
        WSADATA data;
        report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
        const std::string dropped = privileges::DropPortPrivilege();
        if (!dropped.empty()) {
            report.Fail(dropped);
            return;
        }
        body(report);
        WSACleanup();
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

TEST(HelperBind, BindsPort67ForAProgramWithoutThePrivilege) {
    WithoutThePrivilege([](netns::ChildReport& report) {
        const int descriptors = descriptors::OpenCount();
        SOCKET held = INVALID_SOCKET;
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort, &held), 0, "bind 0.0.0.0:67 through the helper");
        report.ExpectEqual(layer::PortOf(held), kPort, "the socket's port");
        report.Check(NoChildLeft(), "the helper was waited for");
        report.Check(descriptors::IsCloseOnExec(int(held)), "the socket is still close-on-exec");
        // The helper's errno goes through the errno table.
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort), WSAEADDRINUSE, "bind 0.0.0.0:67 while it is held");
        closesocket(held);
        report.ExpectEqual(descriptors::OpenCount(), descriptors, "descriptors open afterwards");
        report.Check(NoChildLeft(), "no child left");
    });
}

TEST(HelperBind, EveryOtherPrivilegedBindIsRefusedWithAccessAsBefore) {
    WithoutThePrivilege([](netns::ChildReport& report) {
        report.ExpectEqual(BindNew(SOCK_DGRAM, htonl(INADDR_LOOPBACK), kPort), WSAEACCES, "UDP 127.0.0.1:67");
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, OtherPort()), WSAEACCES, "UDP on another port");
        report.ExpectEqual(BindNew(SOCK_STREAM, INADDR_ANY, kPort), WSAEACCES, "TCP 0.0.0.0:67");
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kUnprivilegedPortStart), 0, "UDP on port 1024");
        report.Check(NoChildLeft(), "no child left");
    });
}

}  // namespace
