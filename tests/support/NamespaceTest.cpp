// The private network a body runs in: only loopback, up, root there, nothing
// of it left in the test's own process; the broadcast route and the single
// CPU only when asked for; a body that never ends is stopped.
#include "Namespace.h"
#include "SanitizerBuild.h"
#include "UdpCounters.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef TARVELO_LEAK_CHECK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::uint16_t kBroadcastPort = 68;
// Long enough for any machine; only reached when a datagram never comes.
constexpr int kReceiveWaitMs = 10000;

// Passed, or skipped with the reason where no namespace can be made.
void ExpectPassed(const netns::Run& run) {
    if (run.outcome == netns::Outcome::Skipped && !run.networkMade) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

std::vector<std::string> InterfaceNames() {
    std::vector<std::string> names;
    if (struct if_nameindex* list = ::if_nameindex()) {
        for (const struct if_nameindex* entry = list; entry->if_index != 0; ++entry) names.emplace_back(entry->if_name);
        ::if_freenameindex(list);
    }
    return names;
}

bool LoopbackIsUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request;
    std::memset(&request, 0, sizeof request);
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) != 0;
    if (fd >= 0) ::close(fd);
    return up;
}

// The identity of the network namespace the process is in.
ino_t NetworkNamespace() {
    struct stat status;
    return ::stat("/proc/self/ns/net", &status) == 0 ? status.st_ino : 0;
}

int AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return -1;
    return CPU_COUNT(&set);
}

sockaddr_in Address(in_addr_t networkAddress, std::uint16_t port) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = networkAddress;
    return address;
}

// Sends one datagram to 255.255.255.255 from an unbound socket, with a
// receiver on the port: 0 when sent, else the errno; and whether it arrived.
int BroadcastOnce(netns::ChildReport& report, bool* received) {
    const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const sockaddr_in any = Address(htonl(INADDR_ANY), kBroadcastPort);
    report.ExpectEqual(::bind(receiver, reinterpret_cast<const sockaddr*>(&any), sizeof any), 0, "bind port 68");
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    report.ExpectEqual(::setsockopt(sender, SOL_SOCKET, SO_BROADCAST, &on, sizeof on), 0, "SO_BROADCAST");
    const sockaddr_in to = Address(htonl(INADDR_BROADCAST), kBroadcastPort);
    const bool sent = ::sendto(sender, "b", 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 1;
    const int error = sent ? 0 : errno;
    pollfd waiting = {receiver, POLLIN, 0};
    char byte = 0;
    *received = sent && ::poll(&waiting, 1, kReceiveWaitMs) == 1 && ::recv(receiver, &byte, 1, 0) == 1 && byte == 'b';
    ::close(sender);
    ::close(receiver);
    return error;
}

TEST(PrivateNetwork, OnlyLoopbackUpAndRootThere) {
    const ino_t hostNetwork = NetworkNamespace();
    ASSERT_NE(hostNetwork, 0u);
    ExpectPassed(netns::RunInPrivateNetwork([hostNetwork](netns::ChildReport& report) {
        report.Check(NetworkNamespace() != hostNetwork, "a network namespace of its own");
        const std::vector<std::string> names = InterfaceNames();
        report.ExpectEqual(names.size(), 1u, "number of interfaces");
        report.Check(!names.empty() && names[0] == "lo", "the one interface is lo");
        report.Check(LoopbackIsUp(), "lo is up");
        report.ExpectEqual(::geteuid(), 0u, "effective user id inside");
        report.Check(netns::InsidePrivateNetwork(), "InsidePrivateNetwork() inside");
        report.ExpectEqual(netns::UdpReceiveBufferErrors(), 0, "receive buffer drops in a fresh namespace");
    }));
    EXPECT_FALSE(netns::InsidePrivateNetwork()) << "the flag is the child's alone";
    EXPECT_EQ(NetworkNamespace(), hostNetwork) << "the test's own process keeps its network";
}

TEST(PrivateNetwork, BroadcastHasNoRouteUnlessAskedFor) {
    ExpectPassed(netns::RunInPrivateNetwork([](netns::ChildReport& report) {
        bool received = true;
        report.ExpectEqual(BroadcastOnce(report, &received), ENETUNREACH, "errno of the broadcast without the route");
        report.Check(!received, "nothing received without the route");
    }));
}

TEST(PrivateNetwork, BroadcastOnLoopbackIsReceivedThere) {
    netns::Options options;
    options.broadcastOnLoopback = true;
    ExpectPassed(netns::RunInPrivateNetwork(
        [](netns::ChildReport& report) {
            bool received = false;
            report.ExpectEqual(BroadcastOnce(report, &received), 0, "errno of the broadcast with the route");
            report.Check(received, "the broadcast was received on port 68");
        },
        options));
}

TEST(PrivateNetwork, OneCpuOnlyWhenAskedFor) {
    const int hostCpus = AllowedCpus();
    ASSERT_GT(hostCpus, 0);
    ExpectPassed(netns::RunInPrivateNetwork([hostCpus](netns::ChildReport& report) {
        report.ExpectEqual(AllowedCpus(), hostCpus, "CPUs allowed without the option");
    }));
    netns::Options options;
    options.oneCpu = true;
    ExpectPassed(netns::RunInPrivateNetwork(
        [](netns::ChildReport& report) { report.ExpectEqual(AllowedCpus(), 1, "CPUs allowed with the option"); },
        options));
    EXPECT_EQ(AllowedCpus(), hostCpus) << "the test's own process keeps its CPUs";
}

// What the body reports is the outcome: failures win over a skip.
TEST(PrivateNetwork, OutcomeIsWhatTheBodyReported) {
    struct Case {
        const char* name;
        netns::Body body;
        netns::Outcome outcome;
        std::string text;
    };
    const Case cases[] = {
        {"nothing reported", [](netns::ChildReport&) {}, netns::Outcome::Passed, ""},
        {"a failure", [](netns::ChildReport& r) { r.ExpectEqual(1, 2, "one"); }, netns::Outcome::Failed,
         "one: got 1, expected 2\n"},
        {"a skip", [](netns::ChildReport& r) { r.Skip("no facility"); }, netns::Outcome::Skipped, "no facility"},
        {"a skip and a failure",
         [](netns::ChildReport& r) {
             r.Skip("no facility");
             r.Check(false, "checked");
         },
         netns::Outcome::Failed, "checked\n"},
        {"an exception", [](netns::ChildReport&) { throw std::runtime_error("thrown"); }, netns::Outcome::Failed,
         "the body threw: thrown\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const netns::Run run = netns::RunInPrivateNetwork(c.body);
        if (!run.networkMade) GTEST_SKIP() << run.text;
        EXPECT_EQ(run.outcome, c.outcome);
        EXPECT_EQ(run.text, c.text);
    }
}

TEST(PrivateNetwork, ABodyThatNeverEndsIsStoppedAndFails) {
    netns::Options options;
    options.limit = std::chrono::seconds(1);
    const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport&) { ::pause(); }, options);
    if (run.outcome == netns::Outcome::Skipped && !run.networkMade) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Failed);
    EXPECT_EQ(run.text, "the body did not end within 1 s");
}

TEST(PrivateNetwork, LeaksOfTheBodyFailItInASanitizedBuild) {
    if (!netns::LooksForLeaks()) GTEST_SKIP() << "not a build with AddressSanitizer: no leak check to try";
    const netns::Run run = netns::RunInPrivateNetwork([](netns::ChildReport&) {
#ifdef TARVELO_LEAK_CHECK
        // The leaks are made on purpose: their report goes to the test's
        // output, not into the run's report files, where it would count as
        // a finding.
        __sanitizer_set_report_path("stderr");
#endif
        for (int i = 0; i < 10; ++i) {
            void* volatile block = std::malloc(64);  // lost at the end of the step
            (void)block;
        }
    });
    if (run.outcome == netns::Outcome::Skipped && !run.networkMade) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Failed);
    EXPECT_EQ(run.text, "LeakSanitizer found leaks in the private network (printed above)\n");
}

}  // namespace
