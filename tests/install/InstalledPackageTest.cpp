// The built package on this machine (root only; otherwise skipped with the
// reason): dpkg -i grants the program cap_net_bind_service, the installed
// program starts, an ordinary user's Configure inside a private network binds
// port 67 and sends its five datagrams, and purging removes every file.
//
// These tests change the system. They take the lock "dpkg" (one at a time),
// refuse to run while a package of the same name is installed already, and
// purge what they installed, also when they fail; should one die first, the
// test install.purge_leftover purges it.
#include "InstallSupport.h"
#include "SystemPackage.h"
#include "UserAtKeyboard.h"
#include "VirtualDisplay.h"

#include "ChildProcess.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "TempDir.h"
#include "UnitStandIn.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The ordinary user the program runs as: Debian's "nobody".
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;
constexpr int kCapNetBindService = 10;  // its bit in the capability sets

// Installs the built package for one test and purges it afterwards.
class PackageOnMachine {
public:
    // "" once installed; else why not, and *skip says whether that is a
    // reason to skip rather than a failure.
    std::string Install(bool* skip) {
        *skip = true;
        if (geteuid() != 0) return "installing a package needs root";
        for (const char* tool : {"dpkg", "dpkg-query", "getcap", "setpriv"})
            if (!install::HaveProgram(tool)) return std::string(tool) + " is not installed";
        m_facts = install::PackageFacts();
        const auto& name = m_facts["name"];
        if (const auto status = install::PackageStatus(name); status != "not-installed")
            return "the package " + name + " is on this machine already (" + status +
                   "); these tests install and purge it, so they leave it alone. `dpkg -P " + name +
                   "` lets them run.";
        *skip = false;
        std::string error;
        const auto deb = install::BuiltPackage(error);
        if (deb.empty()) return error;
        install::MarkInstalled();
        m_installed = true;
        return install::InstallPackageFile(deb);
    }

    // "" once purged (or when nothing was installed).
    std::string Purge() {
        if (!m_installed) return "";
        const auto error = install::PurgePackage(m_facts["name"]);
        if (error.empty()) {
            m_installed = false;
            install::ClearInstalledMark();
        }
        return error;
    }

    ~PackageOnMachine() { Purge(); }

    const std::string& Name() { return m_facts["name"]; }
    const std::string& Program() { return m_facts["program"]; }

private:
    std::map<std::string, std::string> m_facts;
    bool m_installed = false;
};

// The program as the ordinary user, with nothing of root's but the
// environment entries given.
netns::Argv AsOrdinaryUser(const std::string& program) {
    return {"setpriv", "--reuid=" + std::to_string(kOrdinaryUser), "--regid=" + std::to_string(kOrdinaryGroup),
            "--clear-groups", "--", program};
}

// A home of the ordinary user's own, for what the toolkit keeps there.
struct OrdinaryHome {
    netns::TempDir dir;
    std::string home;
    std::string runtime;

    OrdinaryHome() {
        home = dir.File("home");
        runtime = home + "/run";
        fs::create_directories(runtime);
        chmod(dir.Path().c_str(), 0711);
        chmod(runtime.c_str(), 0700);
        for (const auto& path : {home, runtime}) EXPECT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
    netns::Environment Environment() const { return {"HOME=" + home, "XDG_RUNTIME_DIR=" + runtime}; }
};

// A process's user id and effective capabilities, from /proc.
struct ProcessCredentials {
    long uid = -1;
    unsigned long long effective = 0;
};
ProcessCredentials CredentialsOf(pid_t pid) {
    ProcessCredentials c;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Uid:")) c.uid = std::stol(line.substr(4));
        if (line.starts_with("CapEff:")) c.effective = std::stoull(line.substr(7), nullptr, 16);
    }
    return c;
}

// ---- The package installed, run and purged -----------------------------------

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        bool skip = false;
        const auto reason = m_package.Install(&skip);
        if (skip && !reason.empty()) GTEST_SKIP() << reason;
        ASSERT_EQ(reason, "");
    }
    void TearDown() override { EXPECT_EQ(m_package.Purge(), ""); }

    PackageOnMachine m_package;
};

TEST_F(InstalledPackage, GivesTheProgramTheRightToBindPort67) {
    EXPECT_EQ(install::PackageStatus(m_package.Name()), "installed");
    const netns::Argv argv{"getcap", m_package.Program()};
    const auto result = netns::RunProgram(argv);
    ASSERT_EQ(result.exitCode, 0) << install::Explain(argv, result);
    // "/usr/bin/tarvelo cap_net_bind_service=ep": that right alone, effective and permitted.
    EXPECT_EQ(result.output, m_package.Program() + " cap_net_bind_service=ep\n");
}

TEST_F(InstalledPackage, ProgramStartsUnderTheOffscreenPlatform) {
    OrdinaryHome home;
    netns::TempDir logs;
    auto environment = home.Environment();
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    auto program = netns::ChildProcess::Start(AsOrdinaryUser(m_package.Program()), logs.File("program.log"),
                                              environment);
    ASSERT_TRUE(program.Valid());
    // Still running after three seconds: it came up and waits in its message
    // loop (a program that cannot start ends at once, with status 1).
    const int status = program.Wait(3s);
    EXPECT_EQ(status, -1) << "the program ended with status " << status << ":\n"
                          << netns::ReadFile(logs.File("program.log"));
    if (status == -1) {
        const auto credentials = CredentialsOf(program.Pid());
        EXPECT_EQ(credentials.uid, kOrdinaryUser);
        EXPECT_TRUE(credentials.effective & (1ull << kCapNetBindService))
            << "effective capabilities " << std::hex << credentials.effective;
    }
    program.Stop();
}

TEST_F(InstalledPackage, RemovingAndPurgingLeaveNothingBehind) {
    const auto files = install::PackageFiles(m_package.Name());
    std::vector<std::string> regular;
    for (const auto& path : files)
        if (fs::is_regular_file(fs::symlink_status(path))) regular.push_back(path);
    ASSERT_THAT(regular, ::testing::Contains(m_package.Program()));
    EXPECT_EQ(regular.size(), install::InstallManifest().size());

    ASSERT_EQ(install::RemovePackage(m_package.Name()), "");
    for (const auto& path : regular) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    // Its own directory goes with it; those it shares with other packages stay theirs.
    EXPECT_FALSE(fs::exists("/usr/share/doc/" + m_package.Name()));
    const auto removed = install::PackageStatus(m_package.Name());
    EXPECT_TRUE(removed == "not-installed" || removed == "config-files") << removed;

    ASSERT_EQ(m_package.Purge(), "");
    EXPECT_EQ(install::PackageStatus(m_package.Name()), "not-installed");
    EXPECT_EQ(install::PackageFiles(m_package.Name()), std::vector<std::string>{});
}

// ---- An ordinary user's Configure on a private network -----------------------

class OrdinaryUserConfigure : public netns::PrivateNetworkTest {
protected:
    void SetUp() override {
        netns::PrivateNetworkTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!install::HaveProgram(tool))
                GTEST_SKIP() << tool << " is not installed: the program is driven on a virtual display";
        bool skip = false;
        const auto reason = m_package.Install(&skip);
        if (skip && !reason.empty()) GTEST_SKIP() << reason;
        ASSERT_EQ(reason, "");
    }
    void TearDown() override {
        EXPECT_EQ(m_package.Purge(), "");
        netns::PrivateNetworkTest::TearDown();
    }

    PackageOnMachine m_package;
};

TEST_F(OrdinaryUserConfigure, BindsPort67AndSendsTheFiveReplies) {
    // Without the capability an ordinary user could not bind port 67 here.
    const auto start = netns::RunProgram({"sysctl", "-n", "net.ipv4.ip_unprivileged_port_start"});
    ASSERT_EQ(start.exitCode, 0) << start.Both();
    ASSERT_GT(std::stoi(start.output), netns::plan::kBootpServerPort)
        << "ports from " << start.output << " are open to every user: the test would prove nothing";

    netns::UnitStandIn unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");

    install::VirtualDisplay display;
    ASSERT_EQ(display.Start(Dir()), "");
    const install::UserAtKeyboard user(display.Name());

    OrdinaryHome home;
    auto environment = home.Environment();
    environment.push_back("DISPLAY=" + display.Name());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    auto program = netns::ChildProcess::Start(AsOrdinaryUser(m_package.Program()), Dir().File("program.log"),
                                              environment);
    ASSERT_TRUE(program.Valid());

    const auto main = user.WaitForWindow("Tarvelo", 30s);
    ASSERT_NE(main, "") << "no main window; shown: " << user.Describe() << "\n" << Log("program.log");
    const auto credentials = CredentialsOf(program.Pid());
    EXPECT_EQ(credentials.uid, kOrdinaryUser);

    // Admin > Configure, as the user chooses it: Alt+A, then C.
    ASSERT_EQ(user.Focus(main), "");
    ASSERT_EQ(user.Keys({"alt+a"}), "");
    ASSERT_TRUE(user.WaitForNewWindow({main}, 10s)) << "the Admin menu did not open";
    ASSERT_EQ(user.Keys({"c"}), "");
    const auto dialog = user.WaitForWindow("BootP Parameters", 10s);
    ASSERT_NE(dialog, "") << "no parameters dialog; shown: " << user.Describe();

    // The four fields in their tab order, then Enter for Go.
    const netns::TypedFields fields{"10.77.0.20", netns::plan::kSubnetMask, netns::plan::kToolAddress,
                                    Network().UnitMacText()};
    ASSERT_EQ(user.Focus(dialog), "");
    for (const auto& text : {fields.ipAddress, fields.subnetMask, fields.gateway}) {
        ASSERT_EQ(user.Type(text), "");
        ASSERT_EQ(user.Keys({"Tab"}), "");
    }
    ASSERT_EQ(user.Type(fields.hardwareAddress), "");
    ASSERT_EQ(user.Keys({"Return"}), "");

    const bool sent = netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 30s);
    EXPECT_TRUE(sent) << "the unit received " << unit.Record().datagrams.size()
                      << " replies; shown: " << user.Describe() << "\n"
                      << Log("program.log");

    // Admin > Exit; the program ends with status 0.
    if (!user.Focus(main).empty() || !user.Keys({"alt+a"}).empty() || !user.WaitForNewWindow({main}, 10s) ||
        !user.Keys({"x"}).empty())
        ADD_FAILURE() << "could not choose Admin > Exit; shown: " << user.Describe();
    const int status = program.Wait(20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    if (status == -1) program.Stop();

    const auto expected = netns::ExpectedBootpReply(
        netns::AddressBytes(fields.ipAddress), netns::AddressBytes(fields.subnetMask),
        netns::AddressBytes(fields.gateway), Network().UnitHardwareAddress());
    const auto record = unit.Record();
    ASSERT_EQ(record.datagrams.size(), 5u);
    for (const auto& d : record.datagrams) {
        EXPECT_EQ(d.fromAddress, netns::plan::kToolAddress);
        EXPECT_EQ(d.fromPort, netns::plan::kBootpServerPort);
        EXPECT_EQ(d.toAddress, netns::plan::kLimitedBroadcast);
        EXPECT_EQ(d.bytes, expected);
    }
}

}  // namespace
