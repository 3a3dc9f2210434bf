// The built package on this machine (root only; otherwise skipped with the
// reason): dpkg -i grants the port helper, and it alone, cap_net_bind_service
// (and takes an old grant off the program); the installed program starts and
// holds no capability, so code that a user has it load binds no privileged
// port; an ordinary user's Configure inside a private network binds port 67
// through the helper and sends its five datagrams; purging removes every file.
//
// These tests change the system. They take the lock "dpkg" (one at a time
// within a run) and a lock file of the machine (one at a time across build
// trees and runs on one machine), refuse to run while a package of the same name is installed already, and
// purge what they installed, also when they fail; should one die first, the
// test install.purge_leftover purges it.
#include "InstallSupport.h"
#include "OrdinaryUser.h"
#include "SystemPackage.h"
#include "UserAtKeyboard.h"
#include "VirtualDisplay.h"

#include "ChildProcess.h"
#include "GoldenPackets.h"
#include "TypedFields.h"
#include "NetworkPlan.h"
#include "Privileges.h"
#include "PrivateNetworkTest.h"
#include "TempDir.h"
#include "UnitStandIn.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using install::AsOrdinaryUser;
using install::CredentialsOf;
using install::kOrdinaryUser;
using install::OrdinaryHome;
using ::testing::HasSubstr;

// Held while a test has the package on the machine: another build tree's
// tests, run at the same time, would find it installed or purge it mid-test.
constexpr char kMachineLock[] = "/run/lock/tarvelo-installed-package-tests.lock";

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
        if (std::string error = TakeMachineLock(); !error.empty()) {
            *skip = false;
            return error;
        }
        m_facts = install::PackageFacts();
        const auto& name = m_facts["name"];
        if (const auto status = install::PackageStatus(name); status != "not-installed")
            return "the package " + name + " is on this machine already (" + status +
                   "); these tests install and purge it, so they leave it alone. `dpkg -P " + name + "` lets them run.";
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

    ~PackageOnMachine() {
        Purge();
        if (m_lock >= 0) ::close(m_lock);  // releases the machine's lock
    }

    const std::string& Name() { return m_facts["name"]; }
    const std::string& Program() { return m_facts["program"]; }
    const std::string& Helper() { return m_facts["helper"]; }

private:
    // Waits for the machine's lock; "" once held.
    std::string TakeMachineLock() {
        m_lock = ::open(kMachineLock, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lock < 0) return std::string("cannot open ") + kMachineLock + ": " + std::strerror(errno);
        while (::flock(m_lock, LOCK_EX) != 0)
            if (errno != EINTR) return std::string("cannot lock ") + kMachineLock + ": " + std::strerror(errno);
        return "";
    }

    std::map<std::string, std::string> m_facts;
    bool m_installed = false;
    int m_lock = -1;
};

// ---- The package installed, run and purged -----------------------------------

// The package installed for the length of each test of a fixture built on
// `Base`, and purged after it; a fixture that needs more than the package
// names what is missing in MissingTools.
template <class Base>
class WithPackage : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::IsSkipped() || Base::HasFatalFailure()) return;
        if (const std::string missing = MissingTools(); !missing.empty()) GTEST_SKIP() << missing;
        bool skip = false;
        const auto reason = m_package.Install(&skip);
        if (skip && !reason.empty()) GTEST_SKIP() << reason;
        ASSERT_EQ(reason, "");
    }
    void TearDown() override {
        EXPECT_EQ(m_package.Purge(), "");
        Base::TearDown();
    }
    virtual std::string MissingTools() const { return ""; }

    PackageOnMachine m_package;
};

class InstalledPackage : public WithPackage<::testing::Test> {};

// What getcap says of a file: "" for none.
std::string Capabilities(const std::string& path) {
    const netns::Argv argv{"getcap", path};
    const auto result = netns::RunProgram(argv);
    EXPECT_EQ(result.exitCode, 0) << install::Explain(argv, result);
    return result.output;
}

TEST_F(InstalledPackage, GivesTheHelperAloneTheRightToBindPort67) {
    EXPECT_EQ(install::PackageStatus(m_package.Name()), "installed");
    // "/usr/libexec/tarvelo/bind-udp-port cap_net_bind_service=ep": that right
    // alone, effective and permitted; the program none.
    EXPECT_EQ(Capabilities(m_package.Helper()), m_package.Helper() + " cap_net_bind_service=ep\n");
    EXPECT_EQ(Capabilities(m_package.Program()), "");
}

// The first package granted the program the right; configuring this one, as
// an upgrade from it does, takes that grant away and keeps the helper's.
TEST_F(InstalledPackage, ConfiguringTakesTheOldGrantOffTheProgram) {
    const netns::Argv grant{"setcap", "cap_net_bind_service=+ep", m_package.Program()};
    const auto granted = netns::RunProgram(grant);
    ASSERT_EQ(granted.exitCode, 0) << install::Explain(grant, granted);
    ASSERT_NE(Capabilities(m_package.Program()), "");

    const netns::Argv configure{"/var/lib/dpkg/info/" + m_package.Name() + ".postinst", "configure", "1.0.0-1"};
    const auto configured = netns::RunProgram(configure);
    ASSERT_EQ(configured.exitCode, 0) << install::Explain(configure, configured);
    EXPECT_EQ(Capabilities(m_package.Program()), "");
    EXPECT_EQ(Capabilities(m_package.Helper()), m_package.Helper() + " cap_net_bind_service=ep\n");
}

TEST_F(InstalledPackage, ProgramStartsUnderTheOffscreenPlatform) {
    OrdinaryHome home;
    netns::TempDir logs;
    auto environment = home.Environment();
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    auto program =
        netns::ChildProcess::Start(AsOrdinaryUser({m_package.Program()}), logs.File("program.log"), environment);
    ASSERT_TRUE(program.Valid());
    // Still running after three seconds: it came up and waits in its message
    // loop (a program that cannot start ends at once, with status 1).
    const int status = program.Wait(3s);
    EXPECT_EQ(status, -1) << "the program ended with status " << status << ":\n"
                          << netns::ReadFile(logs.File("program.log"));
    if (status == -1) {
        const auto credentials = CredentialsOf(program.Pid());
        EXPECT_EQ(credentials.uid, kOrdinaryUser);
        EXPECT_EQ(credentials.effective, 0u) << "effective capabilities " << std::hex << credentials.effective;
        EXPECT_EQ(credentials.permitted, 0u) << "permitted capabilities " << std::hex << credentials.permitted;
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

class OrdinaryUserConfigure : public WithPackage<netns::PrivateNetworkTest> {
protected:
    std::string MissingTools() const override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!install::HaveProgram(tool))
                return std::string(tool) + " is not installed: the program is driven on a virtual display";
        return "";
    }
};

TEST_F(OrdinaryUserConfigure, BindsPort67AndSendsTheFiveReplies) {
    // Only through the helper can an ordinary user bind port 67 here.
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
    auto program =
        netns::ChildProcess::Start(AsOrdinaryUser({m_package.Program()}), Dir().File("program.log"), environment);
    ASSERT_TRUE(program.Valid());

    const auto main = user.WaitForWindow("Tarvelo", 30s);
    ASSERT_NE(main, "") << "no main window; shown: " << user.Describe() << "\n" << Log("program.log");
    const auto credentials = CredentialsOf(program.Pid());
    EXPECT_EQ(credentials.uid, kOrdinaryUser);
    EXPECT_EQ(credentials.effective, 0u) << "the program holds a capability: " << std::hex << credentials.effective;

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

    const auto expected =
        golden::BootpReplyFor(golden::AddressBytes(fields.ipAddress), golden::AddressBytes(fields.subnetMask),
                              golden::AddressBytes(fields.gateway), Network().UnitHardwareAddress());
    const auto record = unit.Record();
    ASSERT_EQ(record.datagrams.size(), 5u);
    for (const auto& d : record.datagrams) {
        EXPECT_EQ(d.fromAddress, netns::plan::kToolAddress);
        EXPECT_EQ(d.fromPort, netns::plan::kBootpServerPort);
        EXPECT_EQ(d.toAddress, netns::plan::kLimitedBroadcast);
        EXPECT_EQ(d.bytes, expected);
    }
}

// ---- Code that a user has the program load -----------------------------------

// A plugin of the user's own, loaded through Qt's plugin variables, tries to
// bind privileged ports from inside the program (portgrab/). The program
// runs in a private network of its own, so the ports it might get are
// nobody else's.
class LoadedCode : public WithPackage<netns::PrivateNetworkTest> {
protected:
    netns::Layout NetworkLayout() const override { return netns::Layout::ToolAlone; }

    // What the plugin reported of its two tries in `program`, run as the
    // ordinary user: "tcp bound", "udp refused errno=13", ...
    std::vector<std::string> Attack(const std::string& program, const std::string& pluginPath,
                                    const std::string& logName) {
        OrdinaryHome home;
        auto environment = home.Environment();
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        environment.push_back("QT_PLUGIN_PATH=" + pluginPath);
        environment.push_back("QT_QPA_GENERIC_PLUGINS=portgrab");
        auto started = netns::ChildProcess::Start(AsOrdinaryUser({program}), Dir().File(logName), environment);
        EXPECT_TRUE(started.Valid());
        std::vector<std::string> reports;
        const auto read = [&] {
            reports.clear();
            const std::regex report(R"(port-grab: (tcp|udp) \d+ (.*))");
            for (const auto& line : install::Lines(Log(logName))) {
                std::smatch m;
                if (std::regex_match(line, m, report)) reports.push_back(m[1].str() + " " + m[2].str());
            }
            return reports.size() >= 2;
        };
        const bool reported = netns::WaitUntil([&] { return read() || !started.Running(); }, 30s) && read();
        EXPECT_TRUE(reported) << program << " never reported both tries:\n" << Log(logName);
        started.Stop();
        return reports;
    }
};

TEST_F(LoadedCode, BindsNoPrivilegedPortInTheInstalledProgram) {
    const int start = privileges::UnprivilegedPortStart();
    ASSERT_GT(start, 79) << "ports from " << start << " are open to every user: the test would prove nothing";

    // The user's plugin, where the user keeps it.
    const auto plugins = Dir().File("plugins");
    const auto plugin = plugins + "/generic/libportgrab.so";
    ASSERT_EQ(install::CopyProgram(TARVELO_PORTGRAB_PLUGIN, plugin), "");
    ASSERT_EQ(install::OpenToEveryone(Dir().Path(), plugins + "/generic"), "");
    ASSERT_EQ(install::OpenToEveryone(Dir().Path(), plugin), "");

    EXPECT_EQ(Attack(m_package.Program(), plugins, "installed.log"),
              (std::vector<std::string>{"tcp refused errno=13", "udp refused errno=13"}));

    // The same attack against a copy of the program that holds the right
    // itself, as the first package granted it: both binds succeed.
    const auto granted = Dir().File("granted/bin/tarvelo");
    ASSERT_EQ(install::CopyProgram(m_package.Program(), granted), "");
    ASSERT_EQ(install::OpenToEveryone(Dir().Path(), granted), "");
    const netns::Argv grant{"setcap", "cap_net_bind_service=ep", granted};
    const auto result = netns::RunProgram(grant);
    ASSERT_EQ(result.exitCode, 0) << install::Explain(grant, result);
    EXPECT_EQ(Attack(granted, plugins, "granted.log"), (std::vector<std::string>{"tcp bound", "udp bound"}));
}

}  // namespace
