// Command latency inside a private network (root only; otherwise skipped
// with the reason). The tool's side and the unit's side are network
// namespaces made by the tests' harness (tests/netns) and joined by a veth
// pair; Debian's snmpd runs as the unit's agent. Nothing is sent anywhere
// else: this thread enters the tool's namespace before the first command.
//
//   Configure: from the press of Go to the kernel's receipt of the fifth
//              BOOTP reply on the unit's port 68; once with the tool's side
//              on the unit's segment alone, once on three networks (the
//              office's with the default route, the unit's, and a third link
//              down), where each reply goes out on the office's and the
//              unit's links; and on the unit's segment in a process of its
//              own as root (binding port 67 itself) and as a member of the
//              port helper's group (through the helper), so that the
//              helper's cost is timed beside the direct path
//              (ConfigureChild.h).
//   Verify:    the whole command, less its 2000 ms wait; beside it
//              net-snmp's snmpget for ifNumber.0 against the same agent, its
//              whole round trip.
//
//   tarvelo_bench_latency [--configure-runs N] [--verify-runs N]
#include "ConfigureChild.h"
#include "ToolShell.h"
#include "UnitReceiver.h"

#include "../common/Median.h"
#include "../common/ResultRows.h"
#include "../common/Spread.h"

#include "ChildProcess.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PrivateNetwork.h"
#include "SnmpAgent.h"
#include "TempDir.h"

#include "net/BootpReply.h"
#include "net/ConfigurationBroadcast.h"
#include "net/ProbeExchange.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace plan = netns::plan;

constexpr double kConfigureGoalMs = 1.0;                         // five datagrams on the wire after Go
constexpr double kHelperGoalMs = 2.0;                            // the helper's path over the direct one
constexpr gid_t kHelperGroup = 65533;                            // the helper's group in the bench's prefix
constexpr double kThreeNetworksGoalMs = 0.2;                     // the same, each on every link that is up
constexpr double kVerifyGoalMs = 5.0;                            // over the wait
constexpr double kVerifyWaitMs = snmp::kAnswerWaitMilliseconds;  // the wait of Admin > Verify
constexpr std::chrono::milliseconds kDatagramLimit{1000};

std::string Format(const char* format, double value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string ConfigureGoal() { return Format("Configure: five datagrams within %.0f ms of Go", kConfigureGoalMs); }
std::string HelperGoal() {
    return Format("Configure through the port helper within %.0f ms of the direct path", kHelperGoalMs);
}
std::string VerifyGoal() { return Format("Verify: at most %.0f ms over its 2000 ms wait", kVerifyGoalMs); }
std::string ThreeNetworksGoal() {
    return Format("Configure on three networks: the unit's fifth datagram within %.1f ms of Go", kThreeNetworksGoalMs);
}

int Skip(const std::string& reason) {
    std::fprintf(stderr, "command latency skipped: %s\n", reason.c_str());
    bench::PrintSkippedGoal(ConfigureGoal(), reason);
    bench::PrintSkippedGoal(HelperGoal(), reason);
    bench::PrintSkippedGoal(VerifyGoal(), reason);
    bench::PrintSkippedGoal(ThreeNetworksGoal(), reason);
    return 0;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "command latency: %s\n", what.c_str());
    return 1;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += (all.empty() ? "\"" : ", \"") + text + "\"";
    return all.empty() ? "none" : all;
}

void Spread(const char* name, const std::vector<double>& values) {
    bench::PrintSpread(name, values, {.nameWidth = 34, .decimals = 3});
}

// Go to the fifth datagram of `runs` Configures (one more first, not
// counted) in a child process; empty with *error set when one failed.
std::vector<double> ChildConfigures(const std::string& dir, const typed::Fields& fields, bool member,
                                    int runs, bench::UnitReceiver& unit, std::string* error) {
    bench::ConfigureChild child;
    if (std::string started = child.Start(dir, fields, member, kHelperGroup); !started.empty()) {
        *error = started;
        return {};
    }
    std::vector<double> toFifth;
    for (int run = 0; run <= runs; ++run) {
        unit.Drain();
        std::int64_t go = 0;
        int boxes = 0;
        if (!child.Configure(&go, &boxes) || boxes != 0) {
            *error = std::string(member ? "the member's" : "root's") + " Configure failed or showed boxes";
            return {};
        }
        const std::vector<std::int64_t> stamps = unit.Receive(bootp::kSendCount, bootp::kReplySize, kDatagramLimit);
        if (static_cast<int>(stamps.size()) < bootp::kSendCount) {
            *error = "the unit received " + std::to_string(stamps.size()) + " replies of a child's Configure";
            return {};
        }
        if (run > 0) toFifth.push_back(static_cast<double>(stamps.back() - go) / 1e6);
    }
    return toFifth;
}

// Configure `runs` times (and once before, not counted) in the namespace the
// thread is in: from Go to the unit's first and fifth reply. "" or what
// went wrong.
std::string TimeConfigure(bench::ToolShell& shell, bench::UnitReceiver& unit, const typed::Fields& fields, int runs,
                          std::vector<double>& toFirst, std::vector<double>& toFifth) {
    for (int run = 0; run <= runs; ++run) {
        unit.Drain();
        const bench::CommandRun configure = shell.Configure(fields);
        if (!configure.boxes.empty()) return "Configure showed message boxes: " + Joined(configure.boxes);
        const std::vector<std::int64_t> stamps = unit.Receive(bootp::kSendCount, bootp::kReplySize, kDatagramLimit);
        if (static_cast<int>(stamps.size()) < bootp::kSendCount)
            return "the unit received " + std::to_string(stamps.size()) + " of " + std::to_string(bootp::kSendCount) +
                   " replies";
        if (run == 0) continue;
        toFirst.push_back(static_cast<double>(stamps.front() - configure.goRealtimeNs) / 1e6);
        toFifth.push_back(static_cast<double>(stamps.back() - configure.goRealtimeNs) / 1e6);
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 + int(typed::kFieldCount) && !std::strcmp(argv[1], "--configure-child"))
        return bench::ServeConfigures(typed::FromTexts(argv + 2));
    int configureRuns = 30;
    int verifyRuns = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--configure-runs") && i + 1 < argc)
            configureRuns = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--verify-runs") && i + 1 < argc)
            verifyRuns = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--configure-runs N] [--verify-runs N]\n", argv[0]);
            return 2;
        }
    }

    if (geteuid() != 0) return Skip("needs root to make network namespaces (ip netns); not run as root");

    netns::PrivateNetwork network;
    if (std::string error = network.Create(netns::Layout::ToolAndUnit); !error.empty())
        return Skip("cannot make the private network: " + error);
    const std::string unitAddress = std::string(plan::kUnitAddress) + "/" + std::to_string(plan::kPrefixLength);
    if (std::string error = netns::PrivateNetwork::Ip(network.UnitNamespace(),
                                                      {"address", "add", unitAddress, "dev", plan::kUnitInterface});
        !error.empty())
        return Skip("cannot address the unit: " + error);

    netns::TempDir dir;
    if (dir.Path().empty()) return Fail("cannot make a temporary directory");
    const std::string community = netns::ToolCommunity();
    netns::SnmpAgent agent(network, dir);
    if (std::string error = agent.Start(community); !error.empty())
        return Skip("snmpd does not run as the unit's agent: " + error);

    bench::UnitReceiver unit;
    if (std::string error = unit.Open(network.UnitNamespace(), plan::kBootpClientPort); !error.empty())
        return Fail(error);

    // From here on this thread, the tool's code on it and the programs it
    // starts are inside the tool's namespace.
    if (std::string error = network.Enter(); !error.empty()) return Skip(error);

    bench::ToolShell shell;
    if (!shell.Started()) return Fail("the tool's main frame was not made");
    const typed::Fields fields = network.UnitFields(plan::kUnitAddress);

    // Configure; the first run warms up and is not counted.
    std::vector<double> toFifth, toFirst;
    if (std::string error = TimeConfigure(shell, unit, fields, configureRuns, toFirst, toFifth); !error.empty())
        return Fail(error);

    // Verify and snmpget, alternately; one of each first, not counted.
    const std::vector<std::string> snmpget = {"snmpget",           "-v1", "-c", community, plan::kUnitAddress,
                                              golden::kIfNumberOid};
    std::vector<double> verifyOver, verifyTotal, peer;
    for (int run = 0; run <= verifyRuns; ++run) {
        const bench::CommandRun verify = shell.Verify();
        if (verify.boxes.empty() || verify.boxes.back() != expected::kUnitActive)
            return Fail("Verify did not find the unit active; boxes: " + Joined(verify.boxes));
        // Run from this thread, so inside the tool's namespace, and timed
        // from just before it starts to its exit.
        const netns::RunResult get = netns::RunProgram(snmpget);
        if (!get.started || get.exitCode != 0) return Fail("snmpget did not get ifNumber.0 from the unit's agent");
        if (run == 0) continue;
        verifyTotal.push_back(verify.totalMs);
        verifyOver.push_back(verify.totalMs - kVerifyWaitMs);
        peer.push_back(get.elapsedMs);
    }

    // The same Configure in processes of their own: as root, binding port 67
    // itself, and as a member of the helper's group, through the helper.
    std::string childError = bench::ConfigureChild::MakePrefix(dir.Path(), kHelperGroup);
    std::vector<double> asRoot, asMember;
    if (childError.empty()) asRoot = ChildConfigures(dir.Path(), fields, false, configureRuns, unit, &childError);
    if (childError.empty()) asMember = ChildConfigures(dir.Path(), fields, true, configureRuns, unit, &childError);
    network.Leave();

    // Configure again on three networks, the same shell in another tool's side.
    netns::PrivateNetwork three;
    std::string threeSkipped;
    std::vector<double> threeToFifth, threeToFirst;
    bench::UnitReceiver threeUnit;
    if (std::string error = three.Create(netns::Layout::ThreeNetworks); !error.empty()) {
        threeSkipped = "cannot make the three networks: " + error;
    } else if (std::string error = threeUnit.Open(three.UnitNamespace(), plan::kBootpClientPort); !error.empty()) {
        return Fail(error);
    } else if (std::string error = three.Enter(); !error.empty()) {
        threeSkipped = error;
    } else {
        const typed::Fields threeFields = three.UnitFields(plan::kUnitAddress);
        const std::string failed =
            TimeConfigure(shell, threeUnit, threeFields, configureRuns, threeToFirst, threeToFifth);
        three.Leave();
        if (!failed.empty()) return Fail("on three networks: " + failed);
    }

    std::fprintf(stderr, "command latency:\n");
    Spread("Configure, Go to first datagram", toFirst);
    Spread("Configure, Go to fifth datagram", toFifth);
    if (childError.empty()) {
        Spread("Configure as root, own process", asRoot);
        Spread("Configure as a member, the helper", asMember);
    } else {
        std::fprintf(stderr, "  Configure through the helper not measured: %s\n", childError.c_str());
    }
    if (threeSkipped.empty()) {
        Spread("Three networks, Go to first", threeToFirst);
        Spread("Three networks, Go to fifth", threeToFifth);
    }
    Spread("Verify, whole command", verifyTotal);
    Spread("Verify, over its wait", verifyOver);
    Spread("snmpget ifNumber.0, round trip", peer);

    const double configure = bench::Median(toFifth);
    const double over = bench::Median(verifyOver);
    const double snmp = bench::Median(peer);
    bench::PrintRow("Configure: Go to fifth datagram at the unit, median of " + std::to_string(configureRuns), "ms", 3,
                    configure);
    if (childError.empty()) {
        const double root = bench::Median(asRoot);
        const double member = bench::Median(asMember);
        bench::PrintRow("Configure as a member of the helper's group, through the helper: Go to fifth datagram, "
                        "median of " +
                            std::to_string(configureRuns) + " (peer: the same as root)",
                        "ms", 3, member, root);
        bench::PrintGoal(HelperGoal(), member - root <= kHelperGoalMs, Format("%.3f ms over", member - root));
    } else {
        bench::PrintSkippedGoal(HelperGoal(), childError);
    }
    bench::PrintRow("Verify: whole command less its 2000 ms wait, median of " + std::to_string(verifyRuns) +
                        " (peer: snmpget round trip)",
                    "ms", 3, over, snmp);
    if (threeSkipped.empty()) {
        bench::PrintRow("Configure on three networks (two up, one down): Go to fifth datagram at the unit, median of " +
                            std::to_string(configureRuns),
                        "ms", 3, bench::Median(threeToFifth));
    }
    bench::PrintGoal(ConfigureGoal(), configure <= kConfigureGoalMs, Format("%.3f ms", configure));
    bench::PrintGoal(VerifyGoal(), over <= kVerifyGoalMs, Format("%.3f ms over", over));
    if (threeSkipped.empty()) {
        const double threeConfigure = bench::Median(threeToFifth);
        bench::PrintGoal(ThreeNetworksGoal(), threeConfigure <= kThreeNetworksGoalMs,
                         Format("%.3f ms", threeConfigure));
    } else {
        bench::PrintSkippedGoal(ThreeNetworksGoal(), threeSkipped);
    }
    return 0;
}
