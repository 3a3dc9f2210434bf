// An ordinary user's Configure, as the tool's code runs it in one process
// (install_configure_cycles, ConfigureCycles.cpp), inside the private network
// (root only: the test drops to the ordinary user as the install test does):
// - without the port helper beside the program (a copy of the program), with
//   a helper that holds no right, or one that the user may not run (closed to
//   a group as the package closes it), it shows "Bind error", then
//   "WSAEACCES:", and sends nothing; for want of the group it adds the one
//   hint line on standard error; a member of that group sends the five
//   golden replies from port 67;
// - a member's program killed mid-Configure leaves no helper and port 67 free;
// - on three networks, a member's replies leave through the helper on every
//   link that is up, and a link's refusal reaches the boxes as it does
//   without the helper;
// - with the helper installed beside it, closed to the group and granted the
//   right, 1,000 Configures in a row of a member each send their five replies
//   from port 67, and the process holds as many descriptors and children, and
//   as much memory, at the end as after the first and after the hundredth:
//   the sockets layer the program links keeps nothing per call.
#include "GoldenReplies.h"
#include "InstallSupport.h"
#include "OrdinaryUser.h"
#include "PlainSockets.h"

#include "DialogFields.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "RawUdp.h"
#include "ReplyCases.h"
#include "SanitizerBuild.h"
#include "ThreeLinks.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using install::AsOrdinaryUser;
using ::testing::IsEmpty;

constexpr int kSoakCycles = 1000;
constexpr int kSettledCycle = 100;  // measured too (ConfigureCycles.cpp)
constexpr int kRepliesPerCycle = 5;
// Resident memory is the same at each measurement; the four pages allowed
// are for a page the kernel or the C library may touch once more, and are
// less than what the 900 cycles after the hundredth leave behind if each
// keeps 19 bytes (a log of the socket calls, at 16 bytes a call, would keep
// some 170 a Configure).
constexpr long kResidentSlackKb = 16;

// Where an install puts the program and the helper, below a prefix.
constexpr const char kProgramFile[] = "bin/install_configure_cycles";
// The group an administrator leaves port 67 to; the ordinary user is no
// member unless a test makes it one.
constexpr gid_t kHelperGroup = 65533;

// The helper beside the program: none, there without the right, or granted it
// and open to kHelperGroup alone (root:group, 0750), as the package leaves it.
enum class Helper { None, WithoutTheRight, GrantedToTheGroup };

const std::vector<std::string> kRefusedBoxes{"1 Bind error", "1 WSAEACCES:"};
const std::string kHelperName = std::string(TARVELO_HELPER_FILE).substr(std::string(TARVELO_HELPER_FILE).rfind('/') + 1);

// The group of a file; 0 when it cannot be read.
unsigned GroupOf(const char* file) {
    struct stat status;
    return ::stat(file, &status) == 0 ? unsigned(status.st_gid) : 0;
}

// How often `line` is a line of `text`.
int LinesEqualTo(const std::string& text, const std::string& line) {
    int count = 0;
    for (const auto& l : install::Lines(text)) count += l == line ? 1 : 0;
    return count;
}

// The children of `parent` that run the helper.
std::vector<pid_t> HelpersOf(pid_t parent) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        // "<pid> (<comm>) <state> <ppid> ..."
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == kHelperName) found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

// True once none of `pids` exists any more, not even as a zombie.
// The state letter of /proc/<pid>/stat ('T': stopped); 0 when unreadable.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

bool AllGone(const std::vector<pid_t>& pids) {
    for (const pid_t pid : pids)
        if (::kill(pid, 0) == 0 || errno != ESRCH) return false;
    return true;
}

typed::Fields Fields(const netns::PrivateNetwork& network) { return network.UnitFields("10.77.0.20"); }

struct Held {
    int descriptors = -1;
    int children = -1;
    long residentKb = -1;
};

// What the program printed (see ConfigureCycles.cpp).
struct CyclesOutput {
    std::vector<std::string> boxes;  // "<cycle> <text>"
    std::map<int, Held> held;        // by cycle
    std::string summary;
};

// What reached the unit before a datagram of the test's own, broadcast the
// same way once the cases have ended: it arrives behind anything they sent.
// Fails the test when the marker does not arrive.
std::vector<std::vector<unsigned char>> SentBeforeAMarker(netns::FakeUnit& unit) {
    const std::vector<unsigned char> markerBytes = {'e', 'n', 'd'};
    netns::RawUdp marker("0.0.0.0", 0, /*broadcast=*/true);
    EXPECT_EQ(marker.Error(), "");
    EXPECT_EQ(marker.SendTo(netns::plan::kLimitedBroadcast, netns::plan::kBootpClientPort, markerBytes), 0);
    const auto markerArrived = [&] {
        const auto record = unit.Record();
        return !record.datagrams.empty() && record.datagrams.back().bytes == markerBytes;
    };
    if (!netns::WaitUntil(markerArrived, 10s)) {
        ADD_FAILURE() << "the marker datagram did not reach the unit";
        return {};
    }
    std::vector<std::vector<unsigned char>> before;
    const auto record = unit.Record();
    for (std::size_t i = 0; i + 1 < record.datagrams.size(); ++i) before.push_back(record.datagrams[i].bytes);
    return before;
}

CyclesOutput ParseOutput(const std::string& text) {
    CyclesOutput out;
    const std::regex held(R"(held after=(\d+) descriptors=(-?\d+) children=(-?\d+) resident-kb=(-?\d+))");
    for (const auto& line : install::Lines(text)) {
        std::smatch m;
        if (line.starts_with("box "))
            out.boxes.push_back(line.substr(4));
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
    netns::Argv CyclesArgv(const std::string& program, int cycles, bool inGroup) {
        netns::Argv command{program, std::to_string(cycles)};
        for (const std::string& text : typed::Texts(Fields(Network()))) command.push_back(text);
        auto argv = AsOrdinaryUser(command);
        if (inGroup)
            *std::find(argv.begin(), argv.end(), "--clear-groups") = "--groups=" + std::to_string(kHelperGroup);
        return argv;
    }

    CyclesOutput Run(const std::string& program, int cycles, const std::string& logName, std::chrono::seconds limit,
                     bool inGroup = false) {
        const auto argv = CyclesArgv(program, cycles, inGroup);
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

    // InstallPrefix(name, Helper::GrantedToTheGroup), skipping the test where
    // the temporary directory cannot hold a capability.
    void GroupPrefix(const std::string& name, std::string* program) {
        const auto prepared = InstallPrefix(name, Helper::GrantedToTheGroup, program);
        if (prepared.find("setcap") != std::string::npos)
            GTEST_SKIP() << "the temporary directory cannot hold a capability: " << prepared;
        ASSERT_EQ(prepared, "");
    }
};

TEST_F(HelperConfigure, WithoutAHelperItMayUseShowsBindErrorThenAccessAsBefore) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");

    struct Case {
        std::string what;
        std::string program;
        bool forWantOfTheGroup;  // the helper is there, and the user may not run it
        unsigned helperGroup = 0;  // the group of the helper's file, then
    };
    std::vector<Case> cases;
    // The build tree's program, with the helper start.sh may have put beside
    // it for its own user (closed to others).
    const bool staged = ::access(TARVELO_STAGED_HELPER, F_OK) == 0;
    if (install::OthersMayRun(TARVELO_CONFIGURE_CYCLES) && !(staged && install::OthersMayRun(TARVELO_STAGED_HELPER)))
        cases.push_back({"the build tree's program", TARVELO_CONFIGURE_CYCLES, staged, GroupOf(TARVELO_STAGED_HELPER)});
    else
        std::cout << "the build tree is closed to other users, or its helper open to them; only copies are tried\n";
    std::string copied, ungranted, closed;
    ASSERT_EQ(InstallPrefix("copied", Helper::None, &copied), "");
    cases.push_back({"a copied program", copied, false});
    ASSERT_EQ(InstallPrefix("ungranted", Helper::WithoutTheRight, &ungranted), "");
    cases.push_back({"a helper without the right", ungranted, false});
    const auto closedToGroup = InstallPrefix("group", Helper::GrantedToTheGroup, &closed);
    if (closedToGroup.find("setcap") != std::string::npos)
        std::cout << "the temporary directory cannot hold a capability: the group case is left out\n";
    else
        cases.push_back({"a helper closed to a group the user is not in", closed, true, kHelperGroup});

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto logName = "cycles-" + std::to_string(i) + ".log";
        const auto out = Run(cases[i].program, 1, logName, 60s);
        EXPECT_EQ(out.boxes, kRefusedBoxes);
        EXPECT_EQ(out.summary, "cycles=1 boxes=2");
        // The hint names the group only when the helper is there and closed to the user.
        const bool forWantOfTheGroup = cases[i].forWantOfTheGroup;
        // ... and names the group the helper's file belongs to.
        const std::string hint = install::HelperHint(TARVELO_HELPER_HINT, cases[i].helperGroup);
        EXPECT_EQ(LinesEqualTo(Log(logName + ".errors"), hint), forWantOfTheGroup ? 1 : 0)
            << Log(logName + ".errors");
        EXPECT_EQ(install::Lines(Log(logName + ".errors")).size(), forWantOfTheGroup ? 1u : 0u)
            << Log(logName + ".errors");
    }
    EXPECT_THAT(SentBeforeAMarker(unit), IsEmpty()) << "nothing reached the unit";
}

TEST_F(HelperConfigure, AMemberOfTheHelpersGroupSendsTheReplies) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    GroupPrefix("group", &program);
    if (IsSkipped() || HasFatalFailure()) return;

    const auto out = Run(program, 1, "member.log", 60s, /*inGroup=*/true);
    EXPECT_EQ(out.boxes, std::vector<std::string>{});
    EXPECT_EQ(out.summary, "cycles=1 boxes=0");
    EXPECT_EQ(Log("member.log.errors"), "");
    ASSERT_TRUE(netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 10s));
    const auto record = unit.Record();
    EXPECT_EQ(record.datagrams.size(), 5u);
    EXPECT_EQ(install::GoldenRepliesFromPort67(record, typed::GoldenReply(Fields(Network()))), 5u);
}

// A member talking to the helper directly, over a socket pair of their own:
// of the shared table of datagrams, the tool's replies go out byte for byte
// from port 67, in order, and every other one is refused and never on the
// wire.
TEST_F(HelperConfigure, AMemberAskingTheHelperDirectlyGetsOnlyTheToolsReplySent) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    GroupPrefix("group", &program);
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string helper = Dir().File("group") + "/" + TARVELO_HELPER_FILE;
    const std::string member = Dir().File("group") + "/bin/install_helper_member";
    ASSERT_EQ(install::CopyProgram(TARVELO_HELPER_MEMBER, member), "");
    ASSERT_EQ(install::OpenToEveryone(Dir().Path(), member), "");

    auto argv = AsOrdinaryUser({member, helper});
    *std::find(argv.begin(), argv.end(), "--clear-groups") = "--groups=" + std::to_string(kHelperGroup);
    const auto run = netns::RunProgram(argv);
    ASSERT_EQ(run.exitCode, 0) << run.Both();
    const auto lines = install::Lines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "bind 0");
    EXPECT_EQ(lines.back(), "done");

    std::vector<std::vector<unsigned char>> sent;
    std::size_t row = 1;
    for (const replycases::Case& c : replycases::Cases()) {
        ASSERT_LT(row, lines.size());
        EXPECT_EQ(lines[row++], "row " + c.name + " " + std::to_string(c.helperSends ? 0 : EACCES));
        if (c.helperSends) sent.push_back(c.bytes);
    }
    // Then a datagram of the test's own, which arrives behind anything sent.
    netns::RawUdp marker("0.0.0.0", 0, /*broadcast=*/true);
    ASSERT_EQ(marker.Error(), "");
    const std::vector<unsigned char> markerBytes = {'e', 'n', 'd'};
    ASSERT_EQ(marker.SendTo(netns::plan::kLimitedBroadcast, netns::plan::kBootpClientPort, markerBytes), 0);
    ASSERT_TRUE(netns::WaitUntil([&] { return unit.Record().datagrams.size() > sent.size(); }, 10s));
    const auto record = unit.Record();
    ASSERT_EQ(record.datagrams.size(), sent.size() + 1);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(record.datagrams[i].bytes, sent[i]) << i;
        EXPECT_EQ(record.datagrams[i].fromPort, netns::plan::kBootpServerPort) << i;
    }
    EXPECT_EQ(record.datagrams.back().bytes, markerBytes);
}

// Where no netlink socket opens (a sandbox), the helper cannot read the list
// of interfaces: each send fails with the system's error, the boxes say so,
// and nothing leaves by the one interface the routing table would pick.
TEST_F(HelperConfigure, WhereTheInterfacesCannotBeReadEachSendFailsAndTheBoxesSaySo) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    GroupPrefix("group", &program);
    if (IsSkipped() || HasFatalFailure()) return;

    auto argv = CyclesArgv(program, 1, /*inGroup=*/true);
    argv.insert(argv.begin(), TARVELO_WITHOUT_NETLINK);
    auto child = netns::ChildProcess::Start(argv, Dir().File("sandboxed.log"), {}, Dir().File("sandboxed.log.errors"));
    ASSERT_TRUE(child.Valid());
    const int status = child.Wait(60s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << Log("sandboxed.log.errors");
    std::vector<std::string> boxes;
    for (int i = 0; i < kRepliesPerCycle; ++i) boxes.insert(boxes.end(), {"1 sendto failure", "1 WSAEAFNOSUPPORT:"});
    EXPECT_EQ(ParseOutput(Log("sandboxed.log")).boxes, boxes);

    EXPECT_THAT(SentBeforeAMarker(unit), IsEmpty()) << "nothing reached the unit";
}

// Killed mid-Configure (SIGKILL: no chance to close anything), the program
// leaves its helper nothing to serve: the helper ends, is no zombie of
// anyone's (the test takes the orphans in and waits for them), and port 67
// is free for a server.
TEST_F(HelperConfigure, AMemberKilledMidConfigureLeavesNoHelperAndThePortFree) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    GroupPrefix("group", &program);
    if (IsSkipped() || HasFatalFailure()) return;

    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    auto child = netns::ChildProcess::Start(CyclesArgv(program, 1000000, /*inGroup=*/true), Dir().File("killed.log"),
                                            {}, Dir().File("killed.log.errors"));
    ASSERT_TRUE(child.Valid());
    // Mid-Configure: replies have gone out, and the program, stopped, has a
    // helper of its own serving it. A helper lives only while a Configure
    // holds its port, so the program is stopped and looked at until one is
    // caught, then killed in that state.
    std::vector<pid_t> helpers;
    const bool running = netns::WaitUntil(
        [&] {
            if (unit.Record().datagrams.size() < 5) return false;
            ::kill(child.Pid(), SIGSTOP);
            if (!netns::WaitUntil([&] { return ProcessState(child.Pid()) == 'T'; }, 30s, 1ms)) return false;
            helpers = HelpersOf(child.Pid());
            if (!helpers.empty()) return true;
            ::kill(child.Pid(), SIGCONT);
            return false;
        },
        30s);
    ASSERT_TRUE(running) << "no Configure under way:\n" << Log("killed.log.errors");
    ::kill(child.Pid(), SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    child.Wait(30s);

    // Its helpers (the one seen, and one it may have started since) are
    // orphans of ours now: each waited for here once it ended. The state
    // needed: none left, not even as a zombie, and the port free.
    const bool gone = netns::WaitUntil(
        [&] {
            for (const pid_t pid : HelpersOf(::getpid())) ::waitpid(pid, nullptr, WNOHANG);
            return AllGone(helpers) && HelpersOf(::getpid()).empty() &&
                   plain::SharingServerBind(netns::plan::kBootpServerPort) == 0;
        },
        30s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(gone) << "a helper is left, or port 67 is still held";
    std::cout << "the helper was gone and the port free " << took.count() << " ms after the kill\n";
}

TEST_F(HelperConfigure, ThousandConfiguresThroughTheHelperSendEveryReplyAndLeaveNothingBehind) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    std::string program;
    GroupPrefix("installed", &program);
    if (IsSkipped() || HasFatalFailure()) return;

    const auto out = Run(program, kSoakCycles, "soak.log", 240s, /*inGroup=*/true);
    EXPECT_EQ(out.boxes, std::vector<std::string>{});
    EXPECT_EQ(out.summary, "cycles=" + std::to_string(kSoakCycles) + " boxes=0");

    for (const int cycle : {1, kSettledCycle, kSoakCycles}) ASSERT_EQ(out.held.count(cycle), 1u) << Log("soak.log");
    const Held first = out.held.at(1);
    const Held settled = out.held.at(kSettledCycle);
    const Held last = out.held.at(kSoakCycles);
    EXPECT_GT(first.descriptors, 0);
    EXPECT_EQ(last.descriptors, first.descriptors);
    EXPECT_EQ(first.children, 0);
    EXPECT_EQ(last.children, 0);
#ifdef TARVELO_LEAK_CHECK
    // The sanitizers keep freed memory in quarantine, so the resident size
    // grows by design; LeakSanitizer checks for leaks at the program's end.
    std::cout << "resident memory after cycle 1 " << first.residentKb << " kB, " << kSettledCycle << " "
              << settled.residentKb << " kB, " << kSoakCycles << " " << last.residentKb
              << " kB (not compared in a sanitized build)\n";
#else
    std::cout << "resident memory after cycle 1 " << first.residentKb << " kB, " << kSettledCycle << " "
              << settled.residentKb << " kB, " << kSoakCycles << " " << last.residentKb << " kB\n";
    EXPECT_GT(first.residentKb, 0);
    EXPECT_LE(last.residentKb, settled.residentKb + kResidentSlackKb);
    EXPECT_LE(last.residentKb, first.residentKb + kResidentSlackKb);
#endif

    // Every reply reached the unit, from port 67, as the golden one.
    const std::size_t all = std::size_t(kSoakCycles * kRepliesPerCycle);
    netns::WaitUntil([&] { return unit.Record().datagrams.size() >= all; }, 30s);
    const auto record = unit.Record();
    EXPECT_EQ(record.datagrams.size(), all);
    EXPECT_EQ(install::GoldenRepliesFromPort67(record, typed::GoldenReply(Fields(Network()))), all);
}

// The tool's side on three networks (the office's with the default route,
// the unit's, and one down): the helper sends as the layer does, on each link
// that is up, and a packet filter's refusal on one of them comes back to the
// program as the error of each send.
class HelperOnThreeNetworks : public HelperConfigure {
protected:
    netns::Layout NetworkLayout() const override { return netns::Layout::ThreeNetworks; }

    // One Configure of a member, the office's link refusing or not: the
    // boxes, and the replies on each link.
    void ConfigureOnThreeLinks(bool officeRefuses) {
        std::string program;
        GroupPrefix("group", &program);
        if (IsSkipped() || HasFatalFailure()) return;
        netns::ThreeLinks links(Network(), Dir());
        ASSERT_EQ(links.Start(), "");
        if (officeRefuses) {
            bool noFilter = false;
            if (const std::string error = links.Refuse(links.office, &noFilter); !error.empty()) {
                if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
                FAIL() << error;
            }
        }
        const auto out = Run(program, 1, "member.log", 60s, /*inGroup=*/true);
        std::vector<std::string> boxes;
        if (officeRefuses)
            for (int i = 0; i < kRepliesPerCycle; ++i) boxes.insert(boxes.end(), {"1 sendto failure", "1 WSAEACCES:"});
        EXPECT_EQ(out.boxes, boxes);
        const auto golden = typed::GoldenReply(Fields(Network()));
        netns::ExpectFiveGoldenReplies(links.RepliesOn(links.unit), golden);
        if (officeRefuses)
            EXPECT_EQ(links.RepliesOn(links.office).size(), 0u);
        else
            netns::ExpectFiveGoldenReplies(links.RepliesOn(links.office), golden);
        links.ExpectNothingOnTheDownLink();
    }
};

TEST_F(HelperOnThreeNetworks, AMembersRepliesLeaveOnEveryLinkThatIsUp) { ConfigureOnThreeLinks(false); }

// The first send refused on the office's link, and its box answered only
// after the helper has ended (a few seconds after its last send) and the
// refusal is gone: the later sends start a helper again and go out from port
// 67 on both links.
TEST_F(HelperOnThreeNetworks, ABoxAnsweredAfterTheHelperEndedStillSendsTheLaterReplies) {
    std::string program;
    GroupPrefix("group", &program);
    if (IsSkipped() || HasFatalFailure()) return;
    netns::ThreeLinks links(Network(), Dir());
    ASSERT_EQ(links.Start(), "");
    bool noFilter = false;
    if (const std::string error = links.Refuse(links.office, &noFilter); !error.empty()) {
        if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
        FAIL() << error;
    }
    const std::string goAhead = Dir().File("answer-the-box");
    auto argv = CyclesArgv(program, 1, /*inGroup=*/true);
    argv.insert(argv.end(), {"--slow-first-box", goAhead});
    auto child = netns::ChildProcess::Start(argv, Dir().File("slow.log"), {}, Dir().File("slow.log.errors"));
    ASSERT_TRUE(child.Valid());
    ASSERT_TRUE(netns::WaitUntil([&] { return Log("slow.log").find("box 1 sendto failure") != std::string::npos; }, 60s))
        << Log("slow.log.errors");
    ASSERT_EQ(netns::RunProgram(Network().InTool({"nft", "delete", "table", "ip", "refusal"})).exitCode, 0);
    std::ofstream{goAhead};
    const int status = child.Wait(120s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << Log("slow.log.errors");
    const auto out = ParseOutput(Log("slow.log"));
    EXPECT_EQ(out.boxes, (std::vector<std::string>{"1 sendto failure", "1 WSAEACCES:"}));
    const auto golden = typed::GoldenReply(Fields(Network()));
    netns::ExpectFiveGoldenReplies(links.RepliesOn(links.unit), golden);
    EXPECT_EQ(links.RepliesOn(links.office).size(), std::size_t(kRepliesPerCycle - 1));
}

TEST_F(HelperOnThreeNetworks, ALinksRefusalReachesTheBoxesAsWithoutTheHelper) { ConfigureOnThreeLinks(true); }

}  // namespace
