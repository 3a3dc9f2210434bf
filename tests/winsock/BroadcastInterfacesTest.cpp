// The interfaces a limited broadcast leaves by, and the socket as it is left
// after one, in a private network of the test's own: links made there of each
// kind the choice tells apart.
#include "send/BroadcastInterfaces.h"
#include "send/BroadcastSend.h"
#include "ChildProcess.h"
#include "Namespace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr auto kCarrierLimit = std::chrono::seconds(20);
constexpr std::uint16_t kClientPort = 68;
constexpr std::size_t kDatagramLength = 300;

// The links: a pair with both ends up (each end counts); a pair with one end
// up, which has no carrier, and one down; a bridge with a port (the bridge
// counts, not its port) whose peer is up (counts).
const netns::Argv kLinks[] = {
    {"ip", "link", "add", "both1", "type", "veth", "peer", "name", "both2"},
    {"ip", "link", "set", "both1", "up"},
    {"ip", "link", "set", "both2", "up"},
    {"ip", "link", "add", "lone1", "type", "veth", "peer", "name", "lone2"},
    {"ip", "link", "set", "lone1", "up"},
    {"ip", "link", "add", "bridge0", "type", "bridge"},
    {"ip", "link", "add", "port1", "type", "veth", "peer", "name", "port2"},
    {"ip", "link", "set", "port1", "master", "bridge0"},
    {"ip", "link", "set", "port1", "up"},
    {"ip", "link", "set", "port2", "up"},
    {"ip", "link", "set", "bridge0", "up"},
};
const char* const kEligible[] = {"both1", "both2", "bridge0", "port2"};

std::string MakeLinks(netns::ChildReport& report) {
    for (const auto& argv : kLinks) {
        const netns::RunResult result = netns::RunProgram(argv);
        if (result.exitCode != 0) return netns::Describe(argv) + ": " + result.Both();
    }
    // The bridge has a carrier once its port forwards.
    const auto deadline = std::chrono::steady_clock::now() + kCarrierLimit;
    while (netns::RunProgram({"ip", "-o", "link", "show", "bridge0"}).Both().find("LOWER_UP") == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            report.Fail("bridge0 has no carrier");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

int CollectIndex(void* context, int index) {
    static_cast<std::vector<int>*>(context)->push_back(index);
    return 0;
}

std::string Text(const std::vector<int>& indices) {
    std::ostringstream text;
    for (const int index : indices) {
        char name[IF_NAMESIZE] = {};
        text << (if_indextoname(unsigned(index), name) ? name : "?") << "(" << index << ") ";
    }
    return text.str();
}

netns::Run InLinks(const std::function<void(netns::ChildReport&)>& body) {
    return netns::RunInPrivateNetwork([&](netns::ChildReport& report) {
        if (const std::string error = MakeLinks(report); !error.empty()) {
            report.Skip("cannot make the links: " + error);
            return;
        }
        body(report);
    });
}

void ExpectPassed(const netns::Run& run) {
    if (run.outcome == netns::Outcome::Skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.outcome, netns::Outcome::Passed) << run.text;
}

TEST(BroadcastInterfaces, UpRunningAbleToBroadcastNotLoopbackNotAPort) {
    ExpectPassed(InLinks([](netns::ChildReport& report) {
        std::vector<int> expected;
        for (const char* name : kEligible) expected.push_back(int(if_nametoindex(name)));
        std::sort(expected.begin(), expected.end());
        std::vector<int> visited;
        report.ExpectEqual(ws::posix::ForEachBroadcastInterface(CollectIndex, &visited), 0, "reading the links");
        report.ExpectEqual(Text(visited), Text(expected), "the interfaces");
    }));
}

TEST(BroadcastInterfaces, AVisitorThatAnswersNonZeroStopsTheReading) {
    ExpectPassed(InLinks([](netns::ChildReport& report) {
        int visits = 0;
        const auto stopAtOnce = [](void* context, int) {
            ++*static_cast<int*>(context);
            return 1;
        };
        report.ExpectEqual(ws::posix::ForEachBroadcastInterface(stopAtOnce, &visits), 0, "reading the links");
        report.ExpectEqual(visits, 1, "visits");
    }));
}

// Sent on each interface, the byte count for the whole; the socket's own
// outgoing interface as it was before.
TEST(BroadcastSend, PutsTheSocketsOwnInterfaceBack) {
    ExpectPassed(InLinks([](netns::ChildReport& report) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        report.ExpectEqual(setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on), 0, "SO_BROADCAST");
        const std::uint32_t own = htonl(if_nametoindex("both2"));
        report.ExpectEqual(setsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &own, sizeof own), 0, "IP_UNICAST_IF");

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kClientPort);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        const char packet[kDatagramLength] = {};
        std::size_t sent = 0;
        report.ExpectEqual(ws::posix::SendDatagram(fd, packet, sizeof packet, 0, to, &sent), 0, "SendDatagram");
        report.ExpectEqual(sent, kDatagramLength, "bytes sent");

        std::uint32_t after = 0;
        socklen_t length = sizeof after;
        report.ExpectEqual(getsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &after, &length), 0, "reading IP_UNICAST_IF");
        report.ExpectEqual(ntohl(after), ntohl(own), "IP_UNICAST_IF afterwards");
        close(fd);
    }));
}

}  // namespace
