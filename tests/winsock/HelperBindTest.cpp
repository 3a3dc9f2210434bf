// The layer's bind through the port helper. This test program is built
// where a program of the layer is installed, with the helper at its place
// beside it; inside a private network namespace it gives up the right to
// bind privileged ports for itself (the helper, started as root there, still
// has it), so that every bind of port 67 it makes goes through the helper.
// The program's socket then stands for the helper's: it answers getsockname
// as the bound socket would, its sends go out from port 67, and what the
// program holds is no socket bound to the port whatever it does to it.
#include "Descriptors.h"
#include "GoldenPackets.h"
#include "HelperPorts.h"
#include "Layer.h"
#include "Namespace.h"
#include "PlainSockets.h"
#include "Privileges.h"

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr ws::u_short kPort = helperports::kFirst;
constexpr ws::u_short kDestinationPort = helperports::kDestinationPort;
constexpr int kUnprivilegedPortStart = 1024;

ws::u_short OtherPort() { return ws::u_short(helperports::OtherPrivilegedPort()); }

// The layer's answer to a bind of a new socket of `type`; the socket is left
// open in *kept when one is given.
int BindNew(int type, ws::u_long address, ws::u_short port, SOCKET* kept = nullptr, bool broadcast = true) {
    const SOCKET s = socket(AF_INET, type, 0);
    if (s == INVALID_SOCKET) return WSAGetLastError();
    const int on = 1;
    if (broadcast) setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    const sockaddr_in local = layer::Address(address, port);
    const int result = bind(s, layer::AsAddress(local), sizeof local) == 0 ? 0 : WSAGetLastError();
    if (kept != nullptr && result == 0) {
        *kept = s;
    } else {
        closesocket(s);
    }
    return result;
}

// The layer's answer to a send of the golden reply (the one datagram the
// helper sends), with `extra` bytes after it, to address:port.
int SendFrom(SOCKET s, ws::u_long address, ws::u_short port, int extra = 0, int flags = 0) {
    std::vector<char> bytes(golden::kBootpReply.begin(), golden::kBootpReply.end());
    bytes.resize(bytes.size() + std::size_t(extra));
    const int size = int(bytes.size());
    const sockaddr_in to = layer::Address(address, port);
    const int result = sendto(s, bytes.data(), size, flags, layer::AsAddress(to), sizeof to);
    if (result == SOCKET_ERROR) return WSAGetLastError();
    return result == size ? 0 : -1;
}

// What a test without the privilege made while it still had it: a unit's
// client on the destination port, and a server as a DHCP server binds.
struct MadeWithThePrivilege {
    plain::Listener unit{kDestinationPort};
    plain::SharingServer server;
    bool NoChildLeft() const { return plain::ChildrenBut(server.Pid()) == 0; }
};

template <class Body>
void WithoutThePrivilege(Body body) {
    const netns::Run run = netns::RunInPrivateNetwork(
        [&](netns::ChildReport& report) {
            const std::string set = privileges::SetUnprivilegedPortStart(kUnprivilegedPortStart);
            if (!set.empty() && privileges::UnprivilegedPortStart() <= kPort) {
                report.Skip("the unprivileged port range cannot be set: " + set);
                return;
            }
            WSADATA data;
            report.ExpectEqual(WSAStartup(layer::kVersion11, &data), 0, "WSAStartup");
            MadeWithThePrivilege made;
            const std::string dropped = privileges::DropPortPrivilege();
            if (!dropped.empty()) {
                report.Fail(dropped);
                return;
            }
            body(report, made);
            WSACleanup();
        },
        netns::kLoopbackBroadcast);
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

TEST(HelperBind, TheSocketStandsForTheHelpersAndSendsFromPort67) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege& made) {
        const int descriptors = descriptors::OpenCount();
        SOCKET held = INVALID_SOCKET;
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort, &held), 0, "bind 0.0.0.0:67 through the helper");
        report.ExpectEqual(layer::PortOf(held), kPort, "getsockname's port");
        report.Check(descriptors::IsCloseOnExec(int(held)), "the socket is close-on-exec");
        report.ExpectEqual(plain::UdpSocketsOnPort(kPort), 1, "sockets on the port while it is held");
        // What the program holds is no IPv4 socket at all.
        report.Check(plain::DomainOf(int(held)) != AF_INET, "the program holds an IPv4 socket");

        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "a send to the client port");
        report.ExpectEqual(made.unit.NextFromPort(), int(kPort), "the datagram's source port");

        // The rows the tool reports, as a socket bound to the port answers them.
        report.ExpectEqual(SendFrom(held, INADDR_ANY, kDestinationPort), WSAEADDRNOTAVAIL, "a send to 0.0.0.0");
        report.ExpectEqual(SendFrom(held, htonl(INADDR_LOOPBACK), kDestinationPort), WSAEACCES, "a unicast send");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kPort), WSAEACCES, "a send to another port");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort, 1), WSAEACCES,
                           "a send one byte longer than the reply");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort, 0, MSG_OOB), WSAEACCES,
                           "an out-of-band send, which the tool never makes");
        const sockaddr_in again = layer::Address(INADDR_ANY, kPort);
        report.Check(bind(held, layer::AsAddress(again), sizeof again) == SOCKET_ERROR &&
                         WSAGetLastError() == WSAEINVAL,
                     "a second bind of the bound socket fails with WSAEINVAL");
        ws::u_long on = 1;
        report.ExpectEqual(ioctlsocket(held, FIONBIO, &on), 0, "non-blocking");
        char buffer[16];
        report.Check(recvfrom(held, buffer, sizeof buffer, 0, nullptr, nullptr) == SOCKET_ERROR &&
                         WSAGetLastError() == WSAEWOULDBLOCK,
                     "a receive finds nothing: WSAEWOULDBLOCK");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "a non-blocking send");
        report.ExpectEqual(made.unit.NextFromPort(), int(kPort), "the non-blocking send's source port");

        // The helper's errno goes through the errno table.
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort), WSAEADDRINUSE, "bind 0.0.0.0:67 while it is held");
        closesocket(held);
        report.ExpectEqual(descriptors::OpenCount(), descriptors, "descriptors open afterwards");
        report.Check(made.NoChildLeft(), "the helper was waited for");
        report.ExpectEqual(plain::UdpSocketsOnPort(kPort), 0, "sockets on the port once it is closed");
        report.ExpectEqual(made.server.Bind(kPort), 0, "a server's bind once the socket is closed");
    });
}

// The helper ends a few seconds after its last request; the program's socket
// stays its end of the channel, and its next send starts another helper for
// the port: sent from port 67 again, or, where a server took the port in
// between, failing with that bind's error.
TEST(HelperBind, ASendAfterTheHelperEndedGoesThroughANewHelper) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege& made) {
        SOCKET held = INVALID_SOCKET;
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort, &held), 0, "bind through the helper");
        // Its end, a state to wait for: the port held by no socket.
        const auto helperEnded = [] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (plain::UdpSocketsOnPort(kPort) != 0) {
                if (std::chrono::steady_clock::now() > limit) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return true;
        };
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "the first send");
        report.ExpectEqual(made.unit.NextFromPort(), int(kPort), "the first send's source port");
        report.Check(helperEnded(), "the helper did not end by itself");

        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "a send after it ended");
        report.ExpectEqual(made.unit.NextFromPort(), int(kPort), "its source port");
        report.ExpectEqual(layer::PortOf(held), kPort, "getsockname's port");
        report.Check(helperEnded(), "the second helper did not end by itself");

        report.ExpectEqual(made.server.Hold(kPort), 0, "a server taking the port in between");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), WSAEADDRINUSE, "a send then");
        made.server.Release();
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "a send once it is free again");
        report.ExpectEqual(made.unit.NextFromPort(), int(kPort), "its source port");
        closesocket(held);
        report.Check(made.NoChildLeft(), "a helper left");
    });
}

TEST(HelperBind, BroadcastsNeedTheOptionAsOnAnySocket) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege&) {
        SOCKET held = INVALID_SOCKET;
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort, &held, /*broadcast=*/false), 0, "bind");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), WSAEACCES, "without SO_BROADCAST");
        const int on = 1;
        report.ExpectEqual(setsockopt(held, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on),
                           0, "SO_BROADCAST after the bind");
        report.ExpectEqual(SendFrom(held, INADDR_BROADCAST, kDestinationPort), 0, "with SO_BROADCAST");
        closesocket(held);
    });
}

TEST(HelperBind, WhateverIsDoneToTheDescriptorsTheHelperSharesNothing) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege& made) {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        // A copy taken before the bind, and a device binding on it, as a
        // hostile user would set them up.
        const int copy = plain::CopyBoundToDevice(int(s), "lo");
        report.Check(copy >= 0, "a copy bound to the loopback device");
        const sockaddr_in local = layer::Address(INADDR_ANY, kPort);
        report.ExpectEqual(bind(s, layer::AsAddress(local), sizeof local), 0, "bind through the helper");
        for (const int fd : {int(s), copy}) plain::ShareAddressAndPort(fd);
        report.ExpectEqual(made.server.Bind(kPort), EADDRINUSE, "a sharing server's bind while the helper holds it");
        report.ExpectEqual(plain::LocalPortOf(copy), 0, "the port of the copy taken before the bind");
        plain::Close(copy);
        closesocket(s);
        report.ExpectEqual(made.server.Bind(kPort), 0, "a sharing server's bind afterwards");
        report.Check(made.NoChildLeft(), "no child left");
    });
}

TEST(HelperBind, WSACleanupEndsTheHelperOfASocketLeftOpen) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege& made) {
        WSADATA data;
        WSAStartup(layer::kVersion11, &data);  // the body's own start, taken back below
        SOCKET left = INVALID_SOCKET;
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kPort, &left), 0, "bind through the helper");
        WSACleanup();
        report.Check(!made.NoChildLeft(), "the helper runs while the layer is started");
        WSACleanup();
        WSAStartup(layer::kVersion11, &data);  // for the closing WSACleanup of WithoutThePrivilege
        report.Check(made.NoChildLeft(), "the helper was ended and waited for");
        report.ExpectEqual(made.server.Bind(kPort), 0, "a server's bind afterwards");
    });
}

TEST(HelperBind, EveryOtherPrivilegedBindIsRefusedWithAccessAsBefore) {
    WithoutThePrivilege([](netns::ChildReport& report, MadeWithThePrivilege& made) {
        report.ExpectEqual(BindNew(SOCK_DGRAM, htonl(INADDR_LOOPBACK), kPort), WSAEACCES, "UDP 127.0.0.1:67");
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, OtherPort()), WSAEACCES, "UDP on another port");
        report.ExpectEqual(BindNew(SOCK_STREAM, INADDR_ANY, kPort), WSAEACCES, "TCP 0.0.0.0:67");
        report.ExpectEqual(BindNew(SOCK_DGRAM, INADDR_ANY, kUnprivilegedPortStart), 0, "UDP on port 1024");
        report.Check(made.NoChildLeft(), "no child left");
    });
}

}  // namespace
