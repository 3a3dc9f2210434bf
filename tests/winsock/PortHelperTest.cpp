// The port helper run by itself, inside a private network namespace where the
// test is root, port 67 is free and the limited broadcast goes out on
// loopback: every call it must refuse (its usage line, nothing bound), every
// datagram it must not send (EACCES, nothing on the wire), the one it sends;
// that it holds its port without sharing it, passes on nothing that arrives
// there, passes on the errno of its bind, and ends as soon as the layer's end
// of the socket pair is closed, leaving the port free.
#include "HelperPorts.h"
#include "Namespace.h"
#include "PortHelperProtocol.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace {

namespace ph = ws::porthelper;

constexpr int kPort = helperports::kFirst;
constexpr int kDestinationPort = helperports::kDestinationPort;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr int kWaitMs = 10000;  // for a datagram that should arrive; only a fault takes near as long

sockaddr_in Ipv4(std::uint32_t address, int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

int UdpSocket() { return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP); }

int BindTo(int fd, std::uint32_t address, int port) {
    const sockaddr_in a = Ipv4(address, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
}

// The port is free: a fresh socket binds it (and lets it go again).
bool PortFree(int port) {
    Descriptor trial(UdpSocket());
    return BindTo(trial.fd, INADDR_ANY, port) == 0;
}

// A server as a DHCP server binds: sharing its address and its port.
int SharingServerBind(int port) {
    Descriptor server(UdpSocket());
    const int on = 1;
    ::setsockopt(server.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(server.fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    return BindTo(server.fd, INADDR_ANY, port);
}

// A listener on the destination port, as a unit's BOOTP client listens.
struct Listener {
    Descriptor socket{UdpSocket()};
    Listener() {
        const int on = 1;
        ::setsockopt(socket.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        BindTo(socket.fd, INADDR_ANY, kDestinationPort);
    }
    // The next datagram's length and source port; -1 when none comes within
    // `ms` milliseconds.
    int Next(int ms, int* fromPort = nullptr) {
        pollfd entry = {socket.fd, POLLIN, 0};
        if (::poll(&entry, 1, ms) != 1) return -1;
        char buffer[70000];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(socket.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (fromPort != nullptr) *fromPort = ntohs(from.sin_port);
        return int(n);
    }
};

// The helper, started as the layer starts it but with `handed` on descriptor
// 3 (none if < 0) and `args` after its name; its standard output and error go
// to one pipe.
struct Helper {
    pid_t pid = -1;
    int output = -1;

    static Helper Start(const std::vector<std::string>& args, int handed) {
        Helper h;
        std::vector<char*> argv{const_cast<char*>(WINSOCK_BIND_HELPER)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        char* const environment[] = {nullptr};
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return h;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        if (handed >= 0) posix_spawn_file_actions_adddup2(&actions, handed, ph::kChannelDescriptor);
        posix_spawn_file_actions_addclosefrom_np(&actions, ph::kChannelDescriptor + (handed >= 0 ? 1 : 0));
        if (::posix_spawn(&h.pid, WINSOCK_BIND_HELPER, &actions, nullptr, argv.data(), environment) != 0) h.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        h.output = ends[0];
        return h;
    }

    // Its exit status once it ended (what it wrote in *said); negative when
    // it did not end by exiting.
    int Wait(std::string* said = nullptr) {
        std::string text;
        char buffer[256];
        for (ssize_t n; output >= 0 && (n = ::read(output, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        if (output >= 0) ::close(output);
        output = -1;
        if (said != nullptr) *said = text;
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000 - errno;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2000 - status;
    }
};

// The helper started as the layer starts it: its channel and the bind's answer.
struct Channel {
    Descriptor ours{-1};
    Helper helper;
    ph::Answer bound{-1, 0};

    Channel() {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
        helper = Helper::Start({std::to_string(kPort)}, pair[1]);
        ::close(pair[1]);
        ours.fd = pair[0];
        if (::recv(ours.fd, &bound, sizeof bound, 0) != ssize_t(sizeof bound)) bound.error = -1;
    }

    // The answer to one request; error -1 when none came.
    ph::Answer Send(std::uint32_t address, int port, std::size_t size, int flags = 0) {
        ph::SendRequest request{};
        const sockaddr_in to = Ipv4(address, port);
        std::memcpy(request.address, &to.sin_addr.s_addr, sizeof request.address);
        std::memcpy(request.port, &to.sin_port, sizeof request.port);
        request.flags = flags;
        std::vector<unsigned char> message(sizeof request + size, 0x5A);
        std::memcpy(message.data(), &request, sizeof request);
        return Exchange(message);
    }

    ph::Answer Exchange(const std::vector<unsigned char>& message) {
        ph::Answer answer{-1, 0};
        if (::send(ours.fd, message.data(), message.size(), MSG_NOSIGNAL) != ssize_t(message.size())) return answer;
        pollfd entry = {ours.fd, POLLIN, 0};
        if (::poll(&entry, 1, 10000) != 1 || ::recv(ours.fd, &answer, sizeof answer, 0) != ssize_t(sizeof answer))
            answer.error = -1;
        return answer;
    }

    // Closes our end; the helper's exit status.
    int End() {
        ours.Close();
        return helper.Wait();
    }
};

template <class Body>
void InNamespace(Body body) {
    const netns::Run run = netns::RunInPrivateNetwork(
        [&](netns::ChildReport& report) {
            if (!PortFree(kPort)) {
                report.Skip("port " + std::to_string(kPort) + " cannot be bound in the private network");
                return;
            }
            body(report);
        },
        netns::kLoopbackBroadcast);
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

struct Call {
    const char* name;
    std::vector<std::string> args;
    std::function<int()> open;  // what is on descriptor 3; -1 for nothing
};

std::vector<Call> WrongCalls() {
    const std::string port = std::to_string(kPort);
    const auto pair = [] {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return -1;
        ::close(ends[0]);  // its peer gone: the helper cannot answer anyway
        return ends[1];
    };
    return {
        {"NoArguments", {}, pair},
        {"ExtraArgument", {port, port}, pair},
        {"TheOldAddressAndPort", {"0.0.0.0", port}, pair},
        {"PortWithLeadingZero", {"0" + port}, pair},
        {"PortNotANumber", {port + "x"}, pair},
        {"PortOutOfRange", {"65536"}, pair},
        {"AnotherPort", {std::to_string(helperports::OtherPrivilegedPort())}, pair},
        {"NothingOnDescriptor3", {port}, [] { return -1; }},
        {"AFile", {port}, [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }},
        {"UnboundUdpSocket", {port}, [] { return UdpSocket(); }},
        {"RawSocket", {port}, [] { return ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_UDP); }},
        {"LocalDatagramSocketPair",
         {port},
         [] {
             int ends[2];
             if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
             return ends[1];
         }},
        {"UnconnectedLocalSocket", {port}, [] { return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0); }},
    };
}

TEST(PortHelper, CalledOtherwiseThanByTheLayerItWritesItsUsageLineAndBindsNothing) {
    InNamespace([](netns::ChildReport& report) {
        for (const Call& row : WrongCalls()) {
            const std::string name = row.name;
            Descriptor handed(row.open());
            std::string said;
            report.ExpectEqual(Helper::Start(row.args, handed.fd).Wait(&said), ph::kUsageStatus, name + ": status");
            report.Check(said.find('\n') + 1 == said.size() && said.find("usage") != std::string::npos,
                         name + ": not one usage line: " + said);
            report.Check(PortFree(kPort), name + ": port " + std::to_string(kPort) + " is held afterwards");
        }
    });
}

struct Request {
    const char* name;
    std::uint32_t address;
    int port;
    std::size_t size;
    int flags;
};

TEST(PortHelper, SendsOnlyToTheLimitedBroadcastOnItsPortAtMostItsSize) {
    InNamespace([](netns::ChildReport& report) {
        Listener unit;
        Channel channel;
        report.ExpectEqual(channel.bound.error, 0, "the helper's bind");

        const std::vector<Request> refused{
            {"AUnicastAddress", 0x0A4D0014, kDestinationPort, 300, 0},
            {"Loopback", INADDR_LOOPBACK, kDestinationPort, 300, 0},
            {"ASubnetBroadcast", 0x7FFFFFFF, kDestinationPort, 300, 0},
            {"AnotherPort", kLimitedBroadcast, kDestinationPort + 1, 300, 0},
            {"TheServerPort", kLimitedBroadcast, kPort, 300, 0},
            {"OneByteTooMany", kLimitedBroadcast, kDestinationPort, helperports::kMaxDatagram + 1, 0},
            {"TheLargestUdpDatagram", kLimitedBroadcast, kDestinationPort, 65507, 0},
            {"AFlagOfItsOwn", kLimitedBroadcast, kDestinationPort, 300, MSG_CONFIRM},
        };
        for (const Request& row : refused) {
            const ph::Answer answer = channel.Send(row.address, row.port, row.size, row.flags);
            report.ExpectEqual(answer.error, EACCES, std::string(row.name) + ": the answer");
        }

        // The first datagram the unit receives is the one sent next: none of
        // the refused ones went out before it (loopback keeps their order).
        const ph::Answer largest = channel.Send(kLimitedBroadcast, kDestinationPort, helperports::kMaxDatagram);
        report.ExpectEqual(largest.error, 0, "the largest datagram it sends");
        report.ExpectEqual(largest.sent, std::uint32_t(helperports::kMaxDatagram), "bytes sent");
        int fromPort = 0;
        report.ExpectEqual(unit.Next(kWaitMs, &fromPort), int(helperports::kMaxDatagram), "the first datagram received");
        report.ExpectEqual(fromPort, kPort, "its source port");

        // A message shorter than a request is no request: the helper ends.
        const std::vector<unsigned char> tooShort(sizeof(ph::SendRequest) - 1, 0);
        report.ExpectEqual(channel.Exchange(tooShort).error, -1, "the answer to half a request");
        report.ExpectEqual(channel.helper.Wait(), 0, "the helper's status after half a request");
        report.Check(PortFree(kPort), "the port is free once the helper ended");
    });
}

TEST(PortHelper, HoldsItsPortAloneAndPassesOnNothingThatArrives) {
    InNamespace([](netns::ChildReport& report) {
        Channel channel;
        report.ExpectEqual(channel.bound.error, 0, "the helper's bind");
        report.ExpectEqual(SharingServerBind(kPort), EADDRINUSE, "a sharing server's bind while the helper holds it");

        Descriptor sender(UdpSocket());
        const sockaddr_in helperPort = Ipv4(INADDR_LOOPBACK, kPort);
        const char datagram[] = "a request to the server";
        report.Check(::sendto(sender.fd, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&helperPort),
                              sizeof helperPort) == ssize_t(sizeof datagram),
                     "a datagram sent to the helper's port");
        // Its answer to a request is the next message on the channel: nothing
        // came before it.
        const ph::Answer answer = channel.Send(kLimitedBroadcast, kDestinationPort, 1);
        report.ExpectEqual(answer.error, 0, "a request after the datagram");
        char left;
        report.ExpectEqual(::recv(channel.ours.fd, &left, 1, MSG_DONTWAIT), ssize_t(-1), "anything more on the channel");

        report.ExpectEqual(channel.End(), 0, "the helper's status once the channel is closed");
        report.Check(PortFree(kPort), "the port is free once the helper ended");
        report.ExpectEqual(SharingServerBind(kPort), 0, "a sharing server's bind afterwards");
    });
}

TEST(PortHelper, AnswersWithTheErrnoOfItsBind) {
    InNamespace([](netns::ChildReport& report) {
        Descriptor holder(UdpSocket());
        report.ExpectEqual(BindTo(holder.fd, INADDR_ANY, kPort), 0, "a socket holding the port");
        Channel held;
        report.ExpectEqual(held.bound.error, EADDRINUSE, "the port held");
        report.ExpectEqual(held.helper.Wait(), 0, "the helper's status after a failed bind");
        holder.Close();

        // Without the right (gone from the bounding set, so that even root's
        // helper cannot have it): the system's EACCES.
        if (::prctl(PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE, 0, 0, 0) != 0) {
            report.Skip(std::string("the privilege cannot be given up: ") + std::strerror(errno));
            return;
        }
        Channel unprivileged;
        report.ExpectEqual(unprivileged.bound.error, EACCES, "a helper without the privilege");
        report.Check(PortFree(kPort), "the port is free");
    });
}

}  // namespace
