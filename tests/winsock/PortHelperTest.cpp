// The port helper run by itself, inside a private network namespace where the
// test is root and port 67 is free: every request it must refuse, each with
// its own status and nothing bound after it; the one it grants; and the
// errno of its bind passed on (a port held, no privilege).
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
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace {

namespace ph = ws::porthelper;

constexpr int kPort = helperports::kFirst;

int OtherPort() { return helperports::OtherPrivilegedPort(); }

sockaddr_in Ipv4(std::uint32_t address, int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}

int BindTo(int fd, std::uint32_t address, int port) {
    const sockaddr_in a = Ipv4(address, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : errno;
}

int LocalPort(int fd) {
    sockaddr_storage local;
    std::memset(&local, 0, sizeof local);
    socklen_t length = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return -1;
    if (local.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port);
    if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port);
    return 0;
}

// Runs the helper with `fd` on descriptor 3 (none if fd < 0), its standard
// output and error into one pipe; its exit status, and what it wrote in
// *said. When it did not run or end by exiting, a negative number that says
// why (-1000 - the spawn's error, -2000 - the wait's, -3000 - the wait status).
int RunHelper(const std::vector<std::string>& args, int fd, std::string* said = nullptr) {
    std::vector<char*> argv{const_cast<char*>(WINSOCK_BIND_HELPER)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char* const environment[] = {nullptr};
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return -1000 - errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, ph::kSocketDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, ph::kSocketDescriptor + (fd >= 0 ? 1 : 0));
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, WINSOCK_BIND_HELPER, &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(output[0]);
    if (said != nullptr) *said = text;
    if (spawned != 0) return -1000 - spawned;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2000 - errno;
    if (!WIFEXITED(status)) return -3000 - status;
    return WEXITSTATUS(status);
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

int UdpSocket() { return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP); }

int WithOption(int fd, int option) {
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, option, &on, sizeof on);
    return fd;
}

// The port is free: a fresh socket binds it (and lets it go again).
bool PortFree(int port) {
    Descriptor probe(UdpSocket());
    return BindTo(probe.fd, INADDR_ANY, port) == 0;
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    std::function<int()> open;  // the descriptor handed over; -1 for none
    int status;
};

std::vector<Refusal> Refusals() {
    const std::string port = std::to_string(kPort);
    const auto udp = [] { return UdpSocket(); };
    return {
        {"NoArguments", {}, udp, ph::kRefusedUsage},
        {"PortOnly", {port}, udp, ph::kRefusedUsage},
        {"ExtraArgument", {ph::kAnyAddress, port, port}, udp, ph::kRefusedUsage},
        {"PortWithLeadingZero", {ph::kAnyAddress, "0" + port}, udp, ph::kRefusedUsage},
        {"PortNotANumber", {ph::kAnyAddress, port + "x"}, udp, ph::kRefusedUsage},
        {"PortOutOfRange", {ph::kAnyAddress, "65536"}, udp, ph::kRefusedUsage},
        {"AnotherAddress", {"127.0.0.1", port}, udp, ph::kRefusedAddress},
        {"AddressWrittenOtherwise", {"0", port}, udp, ph::kRefusedAddress},
        {"AnotherPort", {ph::kAnyAddress, std::to_string(OtherPort())}, udp, ph::kRefusedPort},
        {"NoDescriptor", {ph::kAnyAddress, port}, [] { return -1; }, ph::kRefusedNoDescriptor},
        {"AFile",
         {ph::kAnyAddress, port},
         [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); },
         ph::kRefusedNotSocket},
        {"APipe",
         {ph::kAnyAddress, port},
         [] {
             int ends[2];
             if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
             ::close(ends[1]);
             return ends[0];
         },
         ph::kRefusedNotSocket},
        {"TcpSocket",
         {ph::kAnyAddress, port},
         [] { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); },
         ph::kRefusedNotUdp},
        {"RawSocket",
         {ph::kAnyAddress, port},
         [] { return ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_UDP); },
         ph::kRefusedNotUdp},
        {"Ipv6UdpSocket",
         {ph::kAnyAddress, port},
         [] { return ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0); },
         ph::kRefusedNotIpv4},
        {"LocalDatagramSocket",
         {ph::kAnyAddress, port},
         [] { return ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0); },
         ph::kRefusedNotIpv4},
        {"BoundSocket",
         {ph::kAnyAddress, port},
         [] {
             const int fd = UdpSocket();
             BindTo(fd, INADDR_LOOPBACK, 0);
             return fd;
         },
         ph::kRefusedAlreadyBound},
        {"ConnectedSocket",
         {ph::kAnyAddress, port},
         [] {
             const int fd = UdpSocket();
             const sockaddr_in peer = Ipv4(INADDR_LOOPBACK, 9);
             ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
             return fd;
         },
         ph::kRefusedAlreadyBound},
        {"SocketSharingItsAddress",
         {ph::kAnyAddress, port},
         [] { return WithOption(UdpSocket(), SO_REUSEADDR); },
         ph::kRefusedSharedPort},
        {"SocketSharingItsPort",
         {ph::kAnyAddress, port},
         [] { return WithOption(UdpSocket(), SO_REUSEPORT); },
         ph::kRefusedSharedPort},
    };
}

template <class Body>
void InNamespace(Body body) {
    const netns::Run run = netns::RunInPrivateNetwork([&](netns::ChildReport& report) {
        if (!PortFree(kPort)) {
            report.Skip("port " + std::to_string(kPort) + " cannot be bound in the private network");
            return;
        }
        body(report);
    });
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

TEST(PortHelper, RefusesEveryOtherRequestAndBindsNothing) {
    InNamespace([](netns::ChildReport& report) {
        for (const Refusal& row : Refusals()) {
            const std::string name = row.name;
            Descriptor handed(row.open());
            if (row.status != ph::kRefusedNoDescriptor && handed.fd < 0) {
                report.Fail(name + ": the descriptor could not be made: " + std::strerror(errno));
                continue;
            }
            std::string said;
            report.ExpectEqual(RunHelper(row.args, handed.fd, &said), row.status, name + ": exit status");
            // One line when called wrongly; else nothing at all.
            if (row.status == ph::kRefusedUsage) {
                report.Check(said.find('\n') + 1 == said.size() && said.find("usage") != std::string::npos,
                             name + ": not one usage line: " + said);
            } else {
                report.ExpectEqual(said, std::string(), name + ": output");
            }
            // (A raw socket shows its protocol as its port.)
            if (name != "BoundSocket" && name != "ConnectedSocket" && name != "RawSocket" && handed.fd >= 0) {
                const int port = LocalPort(handed.fd);
                report.Check(port <= 0, name + ": the handed descriptor was bound to port " + std::to_string(port));
            }
            report.Check(PortFree(kPort), name + ": port " + std::to_string(kPort) + " is held afterwards");
            report.Check(PortFree(OtherPort()), name + ": the other port is held afterwards");
        }
    });
}

TEST(PortHelper, BindsAnUnboundUdpSocketAndPassesOnTheErrnoOfItsBind) {
    InNamespace([](netns::ChildReport& report) {
        const std::vector<std::string> request{ph::kAnyAddress, std::to_string(kPort)};
        Descriptor first(UdpSocket());
        std::string said;
        report.ExpectEqual(RunHelper(request, first.fd, &said), ph::kBound, "an unbound UDP socket");
        report.ExpectEqual(said, std::string(), "what it wrote");
        report.ExpectEqual(LocalPort(first.fd), kPort, "its port afterwards");

        Descriptor second(UdpSocket());
        report.ExpectEqual(RunHelper(request, second.fd), EADDRINUSE, "the port held by the first socket");
        report.ExpectEqual(LocalPort(second.fd), 0, "the second socket's port");
        ::close(first.fd);
        first.fd = -1;

        // Without the right (gone from the bounding set, so that even root's
        // helper cannot have it): the system's EACCES.
        if (::prctl(PR_CAPBSET_DROP, CAP_NET_BIND_SERVICE, 0, 0, 0) != 0) {
            report.Skip(std::string("the privilege cannot be given up: ") + std::strerror(errno));
            return;
        }
        Descriptor third(UdpSocket());
        report.ExpectEqual(RunHelper(request, third.fd), EACCES, "a helper without the privilege");
        report.ExpectEqual(LocalPort(third.fd), 0, "the third socket's port");
    });
}

}  // namespace
