// An ordinary user's Configure, as the tool's code runs it in one process
// (install_configure_cycles, ConfigureCycles.cpp), inside the private network
// (root only: the test drops to the ordinary user as the install test does):
// - without the port helper beside the program (the build tree, a copy of
//   the program), with a helper that holds no right, or one that the user may
//   not run (closed to a group as the README shows), it shows "Bind error",
//   then "WSAEACCES:", and sends nothing; a member of that group sends;
// - with the helper installed beside it and granted the right, 1,000
//   Configures in a row each send their five replies from port 67, and the
//   process holds as many descriptors and children, and as much memory, at
//   the end as after the first.
#include "InstallSupport.h"
#include "OrdinaryUser.h"

#include "GoldenPackets.h"
#include "TypedFields.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "SanitizerBuild.h"
#include "UnitStandIn.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using install::AsOrdinaryUser;

constexpr int kSoakCycles = 1000;
constexpr int kRepliesPerCycle = 5;
// Resident memory is the same at both measurements; the four pages allowed
// are for a page the kernel or the C library may touch once more, and are
// less than what 999 cycles leave behind if each keeps 17 bytes.
constexpr long kResidentSlackKb = 16;

// Where an install puts the program and the helper, below a prefix.
constexpr const char kProgramFile[] = "bin/install_configure_cycles";
// The group an administrator leaves port 67 to; the ordinary user is no
// member unless a test makes it one.
constexpr gid_t kHelperGroup = 65533;

// The helper beside the program: none, there without the right, granted the
// right, or granted it and open to kHelperGroup alone (root:group, 0750).
enum class Helper { None, WithoutTheRight, Granted, GrantedToTheGroup };

const std::vector<std::string> kRefusedBoxes{"1 Bind error", "1 WSAEACCES:"};

netns::TypedFields Fields(const netns::PrivateNetwork& network) {
    return {"10.77.0.20", netns::plan::kSubnetMask, netns::plan::kToolAddress, network.UnitMacText()};
}

struct Held {
    int descriptors = -1;
    int children = -1;
    long residentKb = -1;
};

// What the program printed (see ConfigureCycles.cpp).
struct CyclesOutput {
    std::vector<std::string> boxes;   // "<cycle> <text>"
    std::vector<std::string> short_;  // cycles that did not send five
    std::map<int, Held> held;         // by cycle
    std::string summary;
};

CyclesOutput ParseOutput(const std::string& text) {
    CyclesOutput out;
    const std::regex held(R"(held after=(\d+) descriptors=(-?\d+) children=(-?\d+) resident-kb=(-?\d+))");
    for (const auto& line : install::Lines(text)) {
        std::smatch m;
        if (line.starts_with("box "))
            out.boxes.push_back(line.substr(4));
        else if (line.starts_with("short "))
            out.short_.push_back(line.substr(6));
        else if (line.starts_with("cycles="))
            out.summary = line;
        else if (std::regex_match(line, m, held))
            out.held[std::stoi(m[1])] = Held{std::stoi(m[2]), std::stoi(m[3]), std::stol(m[4])};
    }
    return out;
}

class HelperConfigure : public netns::PrivateNetworkTest {
protected:
    void SetUp() override {
        netns::PrivateNetworkTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* tool : {"setpriv", "setcap"})
            if (!install::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
        const auto start = netns::RunProgram({"sysctl", "-n", "net.ipv4.ip_unprivileged_port_start"});
        ASSERT_EQ(start.exitCode, 0) << start.Both();
        ASSERT_GT(std::stoi(start.output), netns::plan::kBootpServerPort)
            << "ports from " << start.output << " are open to every user: the test would prove nothing";
    }

    // Runs `program` as the ordinary user (a member of kHelperGroup if
    // `inGroup`) for `cycles` Configures; its output.
    CyclesOutput Run(const std::string& program, int cycles, const std::string& logName, std::chrono::seconds limit,
                     bool inGroup = false) {
        const auto f = Fields(Network());
        auto argv =
            AsOrdinaryUser({program, std::to_string(cycles), f.ipAddress, f.subnetMask, f.gateway, f.hardwareAddress});
        if (inGroup)
            *std::find(argv.begin(), argv.end(), "--clear-groups") = "--groups=" + std::to_string(kHelperGroup);
        auto child = netns::ChildProcess::Start(argv, Dir().File(logName), {}, Dir().File(logName + ".errors"));
        EXPECT_TRUE(child.Valid());
        const int status = child.Wait(limit);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << program << " ended with wait status " << status << ":\n"
            << Log(logName + ".errors");
        if (status == -1) child.Stop();
        return ParseOutput(Log(logName));
    }

    // An install of the program below Dir()/<name>, the helper beside it as
    // asked; "" or what failed.
    std::string InstallPrefix(const std::string& name, Helper withHelper, std::string* program) {
        const auto prefix = Dir().File(name);
        *program = prefix + "/" + kProgramFile;
        if (auto error = install::CopyProgram(TARVELO_CONFIGURE_CYCLES, *program); !error.empty()) return error;
        if (auto error = install::OpenToEveryone(Dir().Path(), *program); !error.empty()) return error;
        if (withHelper == Helper::None) return "";
        const auto helper = prefix + "/" + TARVELO_HELPER_FILE;
        if (auto error = install::CopyProgram(TARVELO_BIND_HELPER, helper); !error.empty()) return error;
        if (auto error = install::OpenToEveryone(Dir().Path(), helper); !error.empty()) return error;
        if (withHelper == Helper::WithoutTheRight) return "";
        // As the README tells an administrator: the group first (changing it
        // drops a capability), then the mode, then the right.
        if (withHelper == Helper::GrantedToTheGroup &&
            (chown(helper.c_str(), 0, kHelperGroup) != 0 || chmod(helper.c_str(), 0750) != 0))
            return "cannot close " + helper + " to group " + std::to_string(kHelperGroup);
        const netns::Argv grant{"setcap", "cap_net_bind_service=ep", helper};
        const auto granted = netns::RunProgram(grant);
        if (granted.exitCode != 0) return install::Explain(grant, granted);
        return "";
    }
};

TEST_F(HelperConfigure, WithoutAHelperItMayUseShowsBindErrorThenAccessAsBefore) {
    netns::UnitStandIn unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");

    std::vector<std::pair<std::string, std::string>> programs;  // what, path
    if (install::OthersMayRun(TARVELO_CONFIGURE_CYCLES))
        programs.emplace_back("the build tree's program", TARVELO_CONFIGURE_CYCLES);
    else
        std::cout << "the build tree is closed to other users; only a copied program is tried\n";
    std::string copied, ungranted, closed;
    ASSERT_EQ(InstallPrefix("copied", Helper::None, &copied), "");
    programs.emplace_back("a copied program", copied);
    ASSERT_EQ(InstallPrefix("ungranted", Helper::WithoutTheRight, &ungranted), "");
    programs.emplace_back("a helper without the right", ungranted);
    const auto closedToGroup = InstallPrefix("group", Helper::GrantedToTheGroup, &closed);
    if (closedToGroup.find("setcap") != std::string::npos)
        std::cout << "the temporary directory cannot hold a capability: the group case is left out\n";
    else
        programs.emplace_back("a helper closed to a group the user is not in", closed);

    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(programs[i].first);
        const auto out = Run(programs[i].second, 1, "cycles-" + std::to_string(i) + ".log", 60s);
        EXPECT_EQ(out.boxes, kRefusedBoxes);
        EXPECT_EQ(out.summary, "cycles=1 sent=0 boxes=2");
    }
    // Nothing reached the unit: wait as long as a send would take to show.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(unit.Record().datagrams.size(), 0u);
}

TEST_F(HelperConfigure, AMemberOfTheHelpersGroupSendsTheReplies) {
    netns::UnitStandIn unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    const auto prepared = InstallPrefix("group", Helper::GrantedToTheGroup, &program);
    if (prepared.find("setcap") != std::string::npos)
        GTEST_SKIP() << "the temporary directory cannot hold a capability: " << prepared;
    ASSERT_EQ(prepared, "");

    const auto out = Run(program, 1, "member.log", 60s, /*inGroup=*/true);
    EXPECT_EQ(out.boxes, std::vector<std::string>{});
    EXPECT_EQ(out.summary, "cycles=1 sent=5 boxes=0");
    EXPECT_TRUE(netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 10s));
}

TEST_F(HelperConfigure, ThousandConfiguresThroughTheHelperSendEveryReplyAndLeaveNothingBehind) {
    netns::UnitStandIn unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    const auto prepared = InstallPrefix("installed", Helper::Granted, &program);
    if (prepared.find("setcap") != std::string::npos)
        GTEST_SKIP() << "the temporary directory cannot hold a capability: " << prepared;
    ASSERT_EQ(prepared, "");

    const auto out = Run(program, kSoakCycles, "soak.log", 240s);
    EXPECT_EQ(out.boxes, std::vector<std::string>{});
    EXPECT_EQ(out.short_, std::vector<std::string>{});
    EXPECT_EQ(out.summary, "cycles=" + std::to_string(kSoakCycles) +
                               " sent=" + std::to_string(kSoakCycles * kRepliesPerCycle) + " boxes=0");

    ASSERT_EQ(out.held.count(1), 1u) << Log("soak.log");
    ASSERT_EQ(out.held.count(kSoakCycles), 1u) << Log("soak.log");
    const Held first = out.held.at(1);
    const Held last = out.held.at(kSoakCycles);
    EXPECT_GT(first.descriptors, 0);
    EXPECT_EQ(last.descriptors, first.descriptors);
    EXPECT_EQ(first.children, 0);
    EXPECT_EQ(last.children, 0);
#ifdef TARVELO_LEAK_CHECK
    // The sanitizers keep freed memory in quarantine, so the resident size
    // grows by design; LeakSanitizer checks for leaks at the program's end.
    std::cout << "resident memory after the first cycle " << first.residentKb << " kB, at the end " << last.residentKb
              << " kB (not compared in a sanitized build)\n";
#else
    EXPECT_GT(first.residentKb, 0);
    EXPECT_LE(last.residentKb, first.residentKb + kResidentSlackKb)
        << "resident memory after the first cycle " << first.residentKb << " kB, at the end " << last.residentKb;
#endif

    // Every reply reached the unit, from port 67, as the golden one.
    const auto f = Fields(Network());
    const auto expected = golden::BootpReplyFor(golden::AddressBytes(f.ipAddress), golden::AddressBytes(f.subnetMask),
                                                golden::AddressBytes(f.gateway), Network().UnitHardwareAddress());
    const std::size_t all = std::size_t(kSoakCycles * kRepliesPerCycle);
    netns::WaitUntil([&] { return unit.Record().datagrams.size() >= all; }, 30s);
    const auto record = unit.Record();
    EXPECT_EQ(record.datagrams.size(), all);
    std::size_t golden = 0;
    for (const auto& d : record.datagrams)
        if (d.fromAddress == netns::plan::kToolAddress && d.fromPort == netns::plan::kBootpServerPort &&
            d.toAddress == netns::plan::kLimitedBroadcast && d.bytes == expected)
            ++golden;
    EXPECT_EQ(golden, all);
}

}  // namespace
