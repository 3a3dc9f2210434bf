// scripts/start.sh run by an ordinary user who may use sudo (root only:
// Debian's "nobody", given sudo by a sudoers file mounted over the machine's
// in a private mount namespace, inside the private network, on a virtual
// display). The script runs in a copy of the tree whose build is the one
// this test was built in (the program and the port helper as built; CMake
// replaced by a fake that builds nothing): it puts the helper where the
// build-tree program looks for it, through sudo once (saying so in one line),
// owned by root, group the user's own, mode 0750, with the right; the user's
// Configure from the build tree then sends the five golden replies from port
// 67; another user cannot run the staged helper; run again, the script does
// nothing more for it; a rebuilt helper with sudo refused gets the one line
// on how to put it in place by hand. The account table is the test's own in
// that mount namespace: the user's login group is its own there, and where
// another account has it as its login group too, the script stages nothing
// and says so in one line, with the lines for a group of one's own.
#include "GoldenReplies.h"
#include "InstallSupport.h"
#include "OrdinaryUser.h"
#include "ToolAtKeyboard.h"
#include "UserAtKeyboard.h"
#include "VirtualDisplay.h"

#include "ChildProcess.h"
#include "DialogFields.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The fields of a line of an account table.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Another account, not the ordinary user's and in none of its groups.
constexpr uid_t kOtherUser = 65533;

class StartScript : public netns::PrivateNetworkTest {
protected:
    void SetUp() override {
        netns::PrivateNetworkTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* tool : {"sudo", "setpriv", "setcap", "getcap", "unshare", "Xvfb", "xdotool"})
            if (!install::HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
        MakeTree();
    }

    // The copy of the tree: scripts/, deps/, the build's program and helper
    // and what start.sh reads of the build, all the ordinary user's.
    void MakeTree() {
        m_tree = Dir().File("tree");
        const auto build = m_tree + "/build/default";
        fs::create_directories(m_tree);
        fs::copy(std::string(TARVELO_SOURCE_DIR) + "/scripts", m_tree + "/scripts", fs::copy_options::recursive);
        fs::copy(std::string(TARVELO_SOURCE_DIR) + "/deps", m_tree + "/deps", fs::copy_options::recursive);
        m_built = build + "/porthelper/bind-udp-port";
        m_staged = build + "/libexec/tarvelo/bind-udp-port";
        ASSERT_EQ(install::CopyProgram(TARVELO_PROGRAM, build + "/app/tarvelo"), "");
        ASSERT_EQ(install::CopyProgram(TARVELO_BIND_HELPER, m_built), "");
        std::ofstream(build + "/port-helper.txt") << "built=" << m_built << "\nstaged=" << m_staged << "\n";
        // A fake CMake: configuring and building are done already.
        m_stubs = Dir().File("stubs");
        fs::create_directories(m_stubs);
        std::ofstream(m_stubs + "/cmake") << "#!/bin/sh\nexit 0\n";
        fs::permissions(m_stubs + "/cmake", fs::perms(0755));
        ASSERT_EQ(netns::RunProgram({"chown", "-R", "65534:65534", m_tree}).exitCode, 0);
        ASSERT_EQ(install::OpenToEveryone(Dir().Path(), m_stubs + "/cmake"), "");
        ASSERT_EQ(install::OpenToEveryone(Dir().Path(), m_tree), "");
        // sudo for the ordinary user alone, without a password.
        m_sudoers = Dir().File("sudoers");
        std::ofstream(m_sudoers) << "Defaults env_reset\nroot ALL=(ALL:ALL) ALL\nnobody ALL=(root) NOPASSWD: ALL\n";
        ASSERT_EQ(chmod(m_sudoers.c_str(), 0440), 0);
    }

    // The machine's accounts, but that no account other than the ordinary
    // user has its login group (65534) and the group has no members; with
    // `sharer`, one more account whose login group it is.
    void WriteAccounts(const std::string& passwd, const std::string& group, bool sharer) const {
        std::ifstream machinePasswd("/etc/passwd"), machineGroup("/etc/group");
        std::ofstream passwdOut(passwd), groupOut(group);
        const std::string ordinaryGroup = ":" + std::to_string(install::kOrdinaryGroup) + ":";
        for (std::string line; std::getline(machinePasswd, line);) {
            const auto fields = Split(line, ':');
            if (fields.size() > 3 && fields[3] == std::to_string(install::kOrdinaryGroup) &&
                fields[2] != std::to_string(install::kOrdinaryUser))
                continue;
            passwdOut << line << "\n";
        }
        if (sharer) passwdOut << "sharer:x:65532:" << install::kOrdinaryGroup << "::/nonexistent:/usr/sbin/nologin\n";
        for (std::string line; std::getline(machineGroup, line);) {
            const auto fields = Split(line, ':');
            if (fields.size() > 2 && fields[2] == std::to_string(install::kOrdinaryGroup))
                line = fields[0] + ":x:" + fields[2] + ":";
            groupOut << line << "\n";
        }
    }

    // `argv` as the ordinary user with PATH led by the stubs, in a mount
    // namespace where the sudoers file above (or the machine's, when not
    // `sudo`) and the test's account table are the machine's.
    netns::Argv WithSudo(const netns::Argv& argv, bool sudo = true, bool sharedGroup = false) const {
        const std::string passwd = Dir().File(sharedGroup ? "passwd-shared" : "passwd-private");
        const std::string group = Dir().File("group");
        WriteAccounts(passwd, group, sharedGroup);
        netns::Argv as{"unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
                       "mount --bind \"$0\" /etc/sudoers && mount --bind \"$1\" /etc/passwd && "
                       "mount --bind \"$2\" /etc/group && shift 2 && exec \"$@\"",
                       sudo ? m_sudoers : std::string("/etc/sudoers"), passwd, group};
        auto user = install::AsOrdinaryUser(argv);
        user.insert(std::find(user.begin(), user.end(), "env") + 2,
                    "PATH=" + m_stubs + ":/usr/sbin:/usr/bin:/sbin:/bin");
        as.insert(as.end(), user.begin(), user.end());
        return as;
    }

    std::string Stat(const std::string& path) const {
        return netns::RunProgram({"stat", "-c", "%U %G %a", path}).output;
    }

    std::string m_tree, m_built, m_staged, m_stubs, m_sudoers;
};

TEST_F(StartScript, AnOrdinaryUserWithSudoConfiguresAUnitFromTheBuildTree) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");
    install::VirtualDisplay display;
    ASSERT_EQ(display.Start(Dir()), "");
    const install::UserAtKeyboard user(display.Name());
    install::OrdinaryHome home;
    auto environment = home.Environment();
    environment.push_back("DISPLAY=" + display.Name());
    environment.push_back("QT_QPA_PLATFORM=xcb");

    auto start = netns::ChildProcess::Start(WithSudo({"bash", m_tree + "/scripts/start.sh"}), Dir().File("start.log"),
                                            environment, Dir().File("start.errors"));
    ASSERT_TRUE(start.Valid());
    const auto main = user.WaitForWindow("Tarvelo", 60s);
    ASSERT_NE(main, "") << "no main window:\n" << Log("start.log") << Log("start.errors");

    // In place before the program started: root's, the user's group, 0750, the right.
    EXPECT_EQ(Stat(m_staged), "root nogroup 750\n");
    EXPECT_THAT(netns::RunProgram({"getcap", m_staged}).output, HasSubstr("cap_net_bind_service=ep"));
    const auto said = install::Lines(Log("start.errors"));
    ASSERT_FALSE(said.empty()) << "start.sh said nothing of the helper";
    EXPECT_THAT(said.front(), HasSubstr("start: putting the port helper in place"));
    EXPECT_THAT(said.front(), HasSubstr("through sudo"));

    const typed::Fields fields = Network().UnitFields("10.77.0.20");
    ASSERT_EQ(install::ConfigureAtKeyboard(user, main, fields), "");
    const bool sent = netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 30s);
    EXPECT_TRUE(sent) << "the unit received " << unit.Record().datagrams.size() << " replies; shown: "
                      << user.Describe() << "\n"
                      << Log("start.errors");
    if (const auto error = install::ExitAtKeyboard(user, main); !error.empty()) ADD_FAILURE() << error;
    const int status = start.Wait(30s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    if (status == -1) start.Stop();

    const auto record = unit.Record();
    EXPECT_EQ(record.datagrams.size(), 5u);
    EXPECT_EQ(install::GoldenRepliesFromPort67(record, typed::GoldenReply(fields)), 5u);

    // Another user may not run the staged helper.
    const auto other = netns::RunProgram({"setpriv", "--reuid=" + std::to_string(kOtherUser),
                                          "--regid=" + std::to_string(kOtherUser), "--clear-groups", "--", "env", "--",
                                          m_staged});
    EXPECT_THAT(other.Both(), HasSubstr("Permission denied"));

    // Current now: run again, the staging does nothing and says nothing.
    const auto again = netns::RunProgram(WithSudo({"bash", m_tree + "/scripts/stage-helper.sh", m_tree + "/build/default"}));
    EXPECT_EQ(again.exitCode, 0) << again.Both();
    EXPECT_EQ(again.Both(), "");

    // A rebuilt helper, and sudo that refuses (no password can be typed):
    // one line on how to put it there by hand, and the script goes on.
    std::ofstream(m_built, std::ios::app) << '\n';
    const auto refused = netns::RunProgram(
        WithSudo({"bash", m_tree + "/scripts/stage-helper.sh", m_tree + "/build/default"}, /*sudo=*/false));
    EXPECT_EQ(refused.exitCode, 0) << refused.Both();
    const auto lines = install::Lines(refused.errors);
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr("start: the port helper is not in place"));
    EXPECT_THAT(lines.back(), HasSubstr("sudo install -o root -g nogroup -m 0750 " + m_built + " " + m_staged));
}

// Where another account has the user's login group as its own too, every
// account of it could run a helper staged for that group: nothing is staged,
// and one line says why and how to stage it for a group of one's own.
TEST_F(StartScript, ALoginGroupSharedWithAnotherAccountGetsNoHelper) {
    const auto shared = netns::RunProgram(
        WithSudo({"bash", m_tree + "/scripts/stage-helper.sh", m_tree + "/build/default"}, true, /*sharedGroup=*/true));
    EXPECT_EQ(shared.exitCode, 0) << shared.Both();
    EXPECT_EQ(shared.output, "");
    const auto lines = install::Lines(shared.errors);
    ASSERT_EQ(lines.size(), 1u) << shared.errors;
    EXPECT_THAT(lines[0], HasSubstr("the port helper is not put in place: your login group nogroup is shared with sharer"));
    EXPECT_THAT(lines[0], HasSubstr("sudo groupadd tarvelo-nobody && sudo usermod -a -G tarvelo-nobody nobody && "
                                    "sudo install -o root -g tarvelo-nobody -m 0750 " + m_built + " " + m_staged));
    EXPECT_FALSE(fs::exists(m_staged));
}

}  // namespace
