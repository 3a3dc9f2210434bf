// The port helper run by itself, as a member of its group runs it over a
// socket pair of their own, inside a private network namespace where the
// test is root, port 67 is free and the limited broadcast goes out on
// loopback: every call it must refuse (its usage line, nothing bound); the
// shared table of datagrams (ReplyCases.h), each either the tool's reply,
// seen on the wire byte for byte, or refused with EACCES and nothing on the
// wire; that it holds its port without sharing it, passes on nothing that
// arrives there, passes on the errno of its bind, frees the port a few
// seconds after its last request and within its lifetime however busy it is,
// keeps no descriptor it inherited, and fails a send whose interfaces it
// cannot read.
#include "Namespace.h"
#include "ReplyCases.h"
#include "SanitizerBuild.h"
#include "Waiting.h"

#include "helperclient/PortHelperProtocol.h"
#include "net/BootpReply.h"
#include "porthelper/Lifetime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

namespace {

namespace ph = ws::porthelper;
using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

constexpr int kPort = bootp::kServerPortNumber;
constexpr int kDestinationPort = bootp::kClientPortNumber;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr int kWaitMs = 10000;  // for a datagram that should arrive; only a fault takes near as long
// How long the helper's end may take beyond its own time on a busy machine:
// for the idle end, less than what is left of its lifetime then, so that a
// helper that ends only at its lifetime is seen.
constexpr auto kSlack = 20s;
constexpr auto kIdleSlack = std::chrono::milliseconds(porthelper::kLifetimeMs - porthelper::kIdleMs) - 2s;
static_assert(kIdleSlack >= 10s);
// The descriptors a test hands the helper beside its channel, as a member
// could leave them open.
constexpr int kInheritedLow = ph::kChannelDescriptor + 1;
constexpr int kInheritedHigh = 9;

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
    // The next datagram (its source port in *fromPort); empty with
    // *fromPort -1 when none comes within `ms` milliseconds.
    Bytes Next(int ms, int* fromPort = nullptr) {
        if (fromPort != nullptr) *fromPort = -1;
        pollfd entry = {socket.fd, POLLIN, 0};
        if (::poll(&entry, 1, ms) != 1) return {};
        Bytes buffer(70000);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(socket.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (fromPort != nullptr) *fromPort = ntohs(from.sin_port);
        buffer.resize(n < 0 ? 0 : std::size_t(n));
        return buffer;
    }
};

// How the test starts the helper beyond the layer's way.
struct Start {
    std::vector<std::string> args{std::to_string(kPort)};
    int handed = -1;            // on descriptor 3; none if < 0
    int inherited = -1;         // left open, without close-on-exec, at kInheritedLow and kInheritedHigh
    rlim_t maxDescriptors = 0;  // RLIMIT_NOFILE, when not 0
};

// The helper, started as the layer starts it but as `start` says; its
// standard output and error go to one pipe.
struct Helper {
    pid_t pid = -1;
    int output = -1;

    static Helper Run(const Start& start) {
        Helper h;
        std::vector<char*> argv{const_cast<char*>(WINSOCK_BIND_HELPER)};
        for (const auto& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        char* const environment[] = {nullptr};
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return h;
        h.pid = ::fork();
        if (h.pid == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::dup2(ends[1], STDERR_FILENO);
            if (start.handed >= 0) {
                ::dup2(start.handed, ph::kChannelDescriptor);
            } else {
                ::close(ph::kChannelDescriptor);
            }
            if (start.inherited >= 0) {
                ::dup2(start.inherited, kInheritedLow);
                ::dup2(start.inherited, kInheritedHigh);
            }
            if (start.maxDescriptors != 0) {
                const rlimit limit{start.maxDescriptors, start.maxDescriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            ::execve(WINSOCK_BIND_HELPER, argv.data(), environment);
            ::_exit(127);
        }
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

// The helper started over a socket pair of the test's own: its channel and
// the bind's answer.
struct Channel {
    Descriptor ours{-1};
    Helper helper;
    ph::Answer bound{-1, 0};

    explicit Channel(Start start = {}) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
        start.handed = pair[1];
        helper = Helper::Run(start);
        ::close(pair[1]);
        ours.fd = pair[0];
        if (::recv(ours.fd, &bound, sizeof bound, 0) != ssize_t(sizeof bound)) bound.error = -1;
    }

    // The answer to one request; error -1 when none came.
    ph::Answer Send(const Bytes& datagram, std::uint32_t address = kLimitedBroadcast, int port = kDestinationPort,
                    int flags = 0) {
        ph::SendRequest request{};
        const sockaddr_in to = Ipv4(address, port);
        std::memcpy(request.address, &to.sin_addr.s_addr, sizeof request.address);
        std::memcpy(request.port, &to.sin_port, sizeof request.port);
        request.flags = flags;
        Bytes message(sizeof request);
        std::memcpy(message.data(), &request, sizeof request);
        message.insert(message.end(), datagram.begin(), datagram.end());
        return Exchange(message);
    }

    ph::Answer Exchange(const Bytes& message) {
        ph::Answer answer{-1, 0};
        if (::send(ours.fd, message.data(), message.size(), MSG_NOSIGNAL) != ssize_t(message.size())) return answer;
        pollfd entry = {ours.fd, POLLIN, 0};
        if (::poll(&entry, 1, kWaitMs) != 1 || ::recv(ours.fd, &answer, sizeof answer, 0) != ssize_t(sizeof answer))
            answer.error = -1;
        return answer;
    }

    // Closes our end; the helper's exit status.
    int End() {
        ours.Close();
        return helper.Wait();
    }
};

Bytes GoldenReply() { return Bytes(golden::kBootpReply.begin(), golden::kBootpReply.end()); }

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
            Start start;
            start.args = row.args;
            start.handed = handed.fd;
            report.ExpectEqual(Helper::Run(start).Wait(&said), ph::kUsageStatus, name + ": status");
            report.Check(said.find('\n') + 1 == said.size() && said.find("usage") != std::string::npos,
                         name + ": not one usage line: " + said);
            report.Check(PortFree(kPort), name + ": port " + std::to_string(kPort) + " is held afterwards");
        }
        // Asked by the layer for a port other than the BOOTP server port: refused.
        Start other;
        other.args = {std::to_string(kPort == 1023 ? 1022 : 1023)};
        Channel another(other);
        report.ExpectEqual(another.bound.error, EACCES, "another port's answer");
        report.ExpectEqual(another.helper.Wait(), 0, "the helper's status after another port");
    });
}

TEST(PortHelper, SendsTheToolsReplyAloneAndRefusesEverythingElse) {
    InNamespace([](netns::ChildReport& report) {
        Listener unit;
        Channel channel;
        report.ExpectEqual(channel.bound.error, 0, "the helper's bind");

        std::vector<Bytes> sent;
        for (const replycases::Case& row : replycases::Cases()) {
            const ph::Answer answer = channel.Send(row.bytes);
            report.ExpectEqual(answer.error, row.helperSends ? 0 : EACCES, row.name + ": the answer");
            if (row.helperSends) {
                report.ExpectEqual(answer.sent, std::uint32_t(row.bytes.size()), row.name + ": bytes sent");
                sent.push_back(row.bytes);
            }
        }
        // The tool's reply anywhere else, or with a flag: refused too.
        const struct {
            const char* name;
            std::uint32_t address;
            int port;
            int flags;
        } elsewhere[] = {
            {"AUnicastAddress", 0x0A4D0014, kDestinationPort, 0},
            {"Loopback", INADDR_LOOPBACK, kDestinationPort, 0},
            {"ASubnetBroadcast", 0x7FFFFFFF, kDestinationPort, 0},
            {"AnotherPort", kLimitedBroadcast, kDestinationPort + 1, 0},
            {"TheServerPort", kLimitedBroadcast, kPort, 0},
            {"DontRoute", kLimitedBroadcast, kDestinationPort, MSG_DONTROUTE},
            {"AFlagOfItsOwn", kLimitedBroadcast, kDestinationPort, MSG_CONFIRM},
        };
        for (const auto& row : elsewhere)
            report.ExpectEqual(channel.Send(GoldenReply(), row.address, row.port, row.flags).error, EACCES,
                               std::string(row.name) + ": the answer");

        // What reached the unit, in order (loopback keeps it): the tool's
        // replies byte for byte, then the golden reply sent last as a marker,
        // and nothing between.
        report.ExpectEqual(channel.Send(GoldenReply()).error, 0, "the marker");
        sent.push_back(GoldenReply());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            int fromPort = 0;
            const Bytes got = unit.Next(kWaitMs, &fromPort);
            report.Check(got == sent[i], "datagram " + std::to_string(i) + " on the wire is not the one sent");
            report.ExpectEqual(fromPort, kPort, "its source port");
        }
        report.ExpectEqual(unit.Next(0).size(), std::size_t(0), "a datagram after the marker");

        // A message shorter than a request is no request: the helper ends.
        const Bytes tooShort(sizeof(ph::SendRequest) - 1, 0);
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
        report.ExpectEqual(channel.Send(GoldenReply()).error, 0, "a request after the datagram");
        char left;
        report.ExpectEqual(::recv(channel.ours.fd, &left, 1, MSG_DONTWAIT), ssize_t(-1),
                           "anything more on the channel");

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

// Its end once its time is up, whoever holds the other end of the channel:
// the channel shut (a request written now fails at once), the helper gone,
// the port free for a DHCP server's bind.
void ExpectEndWithin(netns::ChildReport& report, Channel& channel, std::chrono::milliseconds limit,
                     const std::string& what) {
    report.Check(netns::WaitUntil([] { return PortFree(kPort); }, limit), what + ": the port is still held");
    report.ExpectEqual(SharingServerBind(kPort), 0, what + ": a DHCP server's bind right after");
    report.ExpectEqual(channel.helper.Wait(), 0, what + ": the helper's status");
    const Bytes golden = GoldenReply();
    report.Check(::send(channel.ours.fd, golden.data(), golden.size(), MSG_NOSIGNAL) < 0 && errno == EPIPE,
                 what + ": a request afterwards does not fail at once with EPIPE");
}

TEST(PortHelper, LeftIdleItFreesThePortAFewSecondsAfterItsLastRequest) {
    InNamespace([](netns::ChildReport& report) {
        // No request after the bind.
        Channel unused;
        report.ExpectEqual(unused.bound.error, 0, "the bind");
        ExpectEndWithin(report, unused, std::chrono::milliseconds(porthelper::kIdleMs) + kIdleSlack, "no request");

        // One request, then none.
        Channel once;
        report.ExpectEqual(once.bound.error, 0, "the bind");
        report.ExpectEqual(once.Send(GoldenReply()).error, 0, "the request");
        ExpectEndWithin(report, once, std::chrono::milliseconds(porthelper::kIdleMs) + kIdleSlack, "after one request");
    });
}

TEST(PortHelper, KeptBusyItFreesThePortWithinItsLifetime) {
    InNamespace([](netns::ChildReport& report) {
        Channel busy;
        report.ExpectEqual(busy.bound.error, 0, "the bind");
        const auto started = std::chrono::steady_clock::now();
        const auto limit = std::chrono::milliseconds(porthelper::kLifetimeMs) + kSlack;
        // A request far more often than the idle time, until one is no
        // longer answered.
        int answered = 0;
        bool stopped = false;
        while (!stopped && std::chrono::steady_clock::now() - started < limit) {
            stopped = busy.Send(GoldenReply()).error != 0;
            if (!stopped) ++answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(porthelper::kIdleMs / 10));
        }
        report.Check(answered > 1, "the helper answered " + std::to_string(answered) + " requests");
        report.Check(stopped, "the helper still answers past its lifetime");
        ExpectEndWithin(report, busy, kSlack, "kept busy");
    });
}

// The descriptors open in process `pid` but its channel and the standard three.
std::vector<std::string> DescriptorsAboveTheChannel(pid_t pid) {
    std::vector<std::string> found;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = ::opendir(dir.c_str());
    if (fds == nullptr) return {"cannot read " + dir};
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) <= ph::kChannelDescriptor) continue;
        char target[256] = {};
        const std::string link = dir + "/" + entry->d_name;
        ::readlink(link.c_str(), target, sizeof target - 1);
        found.push_back(std::string(entry->d_name) + " " + target);
    }
    ::closedir(fds);
    return found;
}

TEST(PortHelper, KeepsNoDescriptorItInherited) {
    InNamespace([](netns::ChildReport& report) {
        Descriptor file(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
        Start start;
        start.inherited = file.fd;
        Channel channel(start);
        report.ExpectEqual(channel.bound.error, 0, "the bind");
        // Above its channel: its own socket alone.
        const auto open = DescriptorsAboveTheChannel(channel.helper.pid);
        std::string text;
        for (const auto& line : open) text += line + "; ";
        report.Check(open.size() == 1 && open[0].find("socket:") != std::string::npos,
                     "the helper's descriptors above its channel: " + text);
        report.ExpectEqual(channel.End(), 0, "the helper's status");
    });
}

TEST(PortHelper, WhereItCannotReadTheInterfacesTheSendFailsAndNothingGoesOut) {
    InNamespace([](netns::ChildReport& report) {
        Listener unit;
        // Room for its standard three, its channel and its socket only: the
        // link table cannot be read.
        Start start;
        start.maxDescriptors = 5;
        Channel limited(start);
        report.ExpectEqual(limited.bound.error, 0, "the bind");
        report.ExpectEqual(limited.Send(GoldenReply()).error, EMFILE, "the answer to the tool's reply");
#ifdef TARVELO_LEAK_CHECK
        limited.End();  // the leak check at its end has no descriptor left either
#else
        report.ExpectEqual(limited.End(), 0, "the helper's status");
#endif

        // The first datagram on the wire is a later helper's, sent as a marker.
        const Bytes marker = replycases::Cases()[1].bytes;
        Channel later;
        report.ExpectEqual(later.Send(marker).error, 0, "the marker");
        report.Check(unit.Next(kWaitMs) == marker, "the first datagram on the wire is not the marker");
        report.ExpectEqual(later.End(), 0, "the later helper's status");
    });
}

}  // namespace
