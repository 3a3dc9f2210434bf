// The built package on this machine (root only; otherwise skipped with the
// reason): dpkg -i leaves the port helper to the group named after the
// program (root:<group> 0750, a statoverride) and grants it, and it alone,
// cap_net_bind_service (and takes an old grant off the program); an upgrade
// from the package before replaces the old grant and mode; the installed
// program starts and holds no capability, so code that a user has it load
// binds no privileged port; a group member's Configure inside a private
// network sends its five golden replies from port 67, another user sees the
// refusal and the hint line; a hostile member never shares port 67 with a
// DHCP server; purging removes every file and the statoverride; software
// centres find the installed package's AppStream entry.
//
// These tests change the system. They take the lock "dpkg" (one at a time
// within a run) and a lock file of the machine (one at a time across build
// trees and runs on one machine), refuse to run while a package of the same name is installed already, and
// purge what they installed, also when they fail; should one die first, the
// test install.purge_leftover purges it.
//
// Run by autopkgtest (debian/tests), with TARVELO_GIVEN_PACKAGE set, they
// take the package installed on the testbed as it is: they neither install
// nor purge it, and those that would replace or remove it skip.
#include "GoldenReplies.h"
#include "InstallSupport.h"
#include "OrdinaryUser.h"
#include "PlainSockets.h"
#include "SystemPackage.h"
#include "ToolAtKeyboard.h"
#include "UserAtKeyboard.h"
#include "VirtualDisplay.h"

#include "ChildProcess.h"
#include "DialogFields.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "Privileges.h"
#include "TempDir.h"
#include "FakeUnit.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include <fcntl.h>
#include <grp.h>
#include <csignal>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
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
        m_facts = install::PackageFacts();
        const auto& name = m_facts["name"];
        if (Given()) {
            // The testbed's package: installed, and this version of it. The
            // caller has the machine to itself for the run.
            *skip = false;
            if (const auto status = install::PackageStatus(name); status != "installed")
                return "TARVELO_GIVEN_PACKAGE is set, but the package " + name + " is " + status;
            const auto version =
                netns::RunProgram({"dpkg-query", "--show", "--showformat=${Version}", name}).output;
            if (version != m_facts["version"])
                return "the installed " + name + " is " + version + ", these tests are of " + m_facts["version"];
            return "";
        }
        if (std::string error = TakeMachineLock(); !error.empty()) {
            *skip = false;
            return error;
        }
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

    // Installs another build of the package (an older one, an upgrade) in
    // its place; "" once installed.
    std::string InstallFile(const std::string& deb) {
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

    // True when the tests take the package installed on the machine as it
    // is (autopkgtest), rather than installing the built one.
    static bool Given() {
        const char* given = std::getenv("TARVELO_GIVEN_PACKAGE");
        return given != nullptr && *given != '\0';
    }

    const std::string& Name() { return m_facts["name"]; }
    const std::string& Program() { return m_facts["program"]; }
    const std::string& Helper() { return m_facts["helper"]; }
    const std::string& Group() { return m_facts["group"]; }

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

// "root tarvelo 0750" and the like: the file's owner, group and mode.
std::string OwnerGroupMode(const std::string& path) {
    const netns::Argv argv{"stat", "-c", "%U %G %a", path};
    return netns::RunProgram(argv).output;
}

// What dpkg-statoverride records for a file: "" for nothing.
std::string StatOverride(const std::string& path) {
    return netns::RunProgram({"dpkg-statoverride", "--list", path}).output;
}

// The helper's own exit status and words when `argv` (an ordinary user's)
// runs it with no socket pair: a user who may run it gets its usage line.
netns::RunResult RunHelperAs(const netns::Argv& argv) { return netns::RunProgram(argv); }

gid_t GroupId(const std::string& name) {
    const group* entry = ::getgrnam(name.c_str());
    return entry != nullptr ? entry->gr_gid : gid_t(-1);
}

// `argv` run as the ordinary user, a member of the group `gid`.
netns::Argv AsGroupMember(const netns::Argv& argv, gid_t gid) {
    auto dropped = AsOrdinaryUser(argv);
    *std::find(dropped.begin(), dropped.end(), "--clear-groups") = "--groups=" + std::to_string(gid);
    return dropped;
}

// The helper as the package leaves it: root:<group>, 0750, the right alone;
// the statoverride that keeps the first two; the members' and the others'
// way to it.
void ExpectHelperLeftToTheGroup(PackageOnMachine& package) {
    const auto& helper = package.Helper();
    EXPECT_NE(GroupId(package.Group()), gid_t(-1)) << "no group " << package.Group();
    EXPECT_EQ(OwnerGroupMode(helper), "root " + package.Group() + " 750\n");
    EXPECT_EQ(StatOverride(helper), "root " + package.Group() + " 750 " + helper + "\n");
    // "/usr/libexec/tarvelo/bind-udp-port cap_net_bind_service=ep": that right
    // alone, effective and permitted; the program none.
    EXPECT_EQ(Capabilities(helper), helper + " cap_net_bind_service=ep\n");
    EXPECT_EQ(Capabilities(package.Program()), "");
    // A member may run it (and, not run by the program, gets its usage line);
    // another user may not run it at all.
    const auto member = RunHelperAs(AsGroupMember({helper}, GroupId(package.Group())));
    EXPECT_EQ(member.exitCode, 2) << member.Both();
    EXPECT_THAT(member.Both(), HasSubstr("usage"));
    const auto other = RunHelperAs(AsOrdinaryUser({helper}));
    EXPECT_NE(other.exitCode, 2) << other.Both();
    EXPECT_THAT(other.Both(), HasSubstr("Permission denied"));
}

TEST_F(InstalledPackage, LeavesTheHelperToTheGroupAndGivesItAloneTheRightToBindPort67) {
    EXPECT_EQ(install::PackageStatus(m_package.Name()), "installed");
    ExpectHelperLeftToTheGroup(m_package);
}

// An administrator's own override of the helper is left as it is; the grant
// follows it.
TEST_F(InstalledPackage, ConfiguringKeepsAnAdministratorsOverride) {
    if (PackageOnMachine::Given()) GTEST_SKIP() << "it would change the package under test";
    const netns::Argv own{"dpkg-statoverride", "--remove", m_package.Helper()};
    ASSERT_EQ(netns::RunProgram(own).exitCode, 0);
    const netns::Argv add{"dpkg-statoverride", "--update", "--add", "root", "root", "0700", m_package.Helper()};
    const auto added = netns::RunProgram(add);
    ASSERT_EQ(added.exitCode, 0) << install::Explain(add, added);
    const netns::Argv configure{"/var/lib/dpkg/info/" + m_package.Name() + ".postinst", "configure", "1.0.0-3"};
    const auto configured = netns::RunProgram(configure);
    ASSERT_EQ(configured.exitCode, 0) << install::Explain(configure, configured);
    EXPECT_EQ(OwnerGroupMode(m_package.Helper()), "root root 700\n");
    EXPECT_EQ(Capabilities(m_package.Helper()), m_package.Helper() + " cap_net_bind_service=ep\n");
}

// The package before this one (1.0.0-2), rebuilt from this one with its own
// post-install step and mode: its helper open to everyone and granted the
// right. Upgrading from it replaces the mode and the grant.
TEST_F(InstalledPackage, UpgradingFromThePackageBeforeLeavesTheHelperToTheGroup) {
    if (PackageOnMachine::Given()) GTEST_SKIP() << "it would change the package under test";
    std::string error;
    const auto deb = install::BuiltPackage(error);
    ASSERT_NE(deb, "") << error;
    netns::TempDir dir;
    const auto tree = dir.File("tree");
    const netns::Argv unpack{"dpkg-deb", "--raw-extract", deb, tree};
    ASSERT_EQ(netns::RunProgram(unpack).exitCode, 0);
    std::string postinst = netns::ReadFile(TARVELO_OLD_POSTINST);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"@TARVELO_INSTALLED_PROGRAM@", m_package.Program()}, {"@TARVELO_INSTALLED_HELPER@", m_package.Helper()}})
        for (std::size_t at; (at = postinst.find(name)) != std::string::npos;) postinst.replace(at, name.size(), value);
    {
        std::ofstream(tree + "/DEBIAN/postinst") << postinst;
    }
    std::string control = netns::ReadFile(tree + "/DEBIAN/control");
    control = std::regex_replace(control, std::regex("\nVersion: [^\n]+"), "\nVersion: 1.0.0-2");
    {
        std::ofstream(tree + "/DEBIAN/control") << control;
    }
    fs::remove(tree + "/DEBIAN/postrm");
    ASSERT_EQ(chmod((tree + m_package.Helper()).c_str(), 0755), 0);
    const auto old = dir.File("tarvelo_1.0.0-2.deb");
    const netns::Argv build{"dpkg-deb", "--root-owner-group", "--build", tree, old};
    const auto built = netns::RunProgram(build);
    ASSERT_EQ(built.exitCode, 0) << install::Explain(build, built);

    ASSERT_EQ(m_package.Purge(), "");
    ASSERT_EQ(m_package.InstallFile(old), "");
    EXPECT_EQ(OwnerGroupMode(m_package.Helper()), "root root 755\n");
    EXPECT_EQ(Capabilities(m_package.Helper()), m_package.Helper() + " cap_net_bind_service=ep\n");
    EXPECT_EQ(StatOverride(m_package.Helper()), "");

    ASSERT_EQ(m_package.InstallFile(deb), "");
    ExpectHelperLeftToTheGroup(m_package);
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

// What a software centre reads: the AppStream cache, built afresh (into a
// cache directory of the test's own, so the machine's cache is left as it
// is) from the metadata installed on this machine, holds the package's entry
// under its id, with its name and summary, and names it for the program.
TEST_F(InstalledPackage, SoftwareCentresFindItsAppStreamEntry) {
    if (!install::HaveProgram("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed (package appstream)";
    const auto facts = install::PackageFacts();
    const auto& id = facts.at("app_id");
    netns::TempDir cache;
    const std::vector<std::string> environment{"LC_ALL=C"};
    const netns::Argv refresh{"appstreamcli", "refresh-cache", "--force", "--cachepath", cache.Path()};
    const auto refreshed = netns::RunProgram(refresh, environment);
    ASSERT_EQ(refreshed.exitCode, 0) << install::Explain(refresh, refreshed);

    const netns::Argv get{"appstreamcli", "get", "--no-color", "--cachepath", cache.Path(), id};
    const auto entry = netns::RunProgram(get, environment);
    ASSERT_EQ(entry.exitCode, 0) << install::Explain(get, entry);
    const auto lines = install::Lines(entry.output);
    EXPECT_THAT(lines, ::testing::Contains("Identifier: " + id + " [desktop-application]")) << entry.output;
    EXPECT_THAT(lines, ::testing::Contains("Name: Tarvelo")) << entry.output;
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("Summary: Give a network unit its IP settings")))
        << entry.output;

    const auto binary = fs::path(m_package.Program()).filename().string();
    const netns::Argv provides{"appstreamcli", "what-provides", "--no-color", "--cachepath", cache.Path(), "bin", binary};
    const auto provider = netns::RunProgram(provides, environment);
    ASSERT_EQ(provider.exitCode, 0) << install::Explain(provides, provider);
    EXPECT_THAT(install::Lines(provider.output), ::testing::Contains("Identifier: " + id + " [desktop-application]"))
        << provider.output;
}

TEST_F(InstalledPackage, RemovingAndPurgingLeaveNothingBehind) {
    if (PackageOnMachine::Given()) GTEST_SKIP() << "it would change the package under test";
    const auto files = install::PackageFiles(m_package.Name());
    std::vector<std::string> regular;
    for (const auto& path : files)
        if (fs::is_regular_file(fs::symlink_status(path))) regular.push_back(path);
    ASSERT_THAT(regular, ::testing::Contains(m_package.Program()));
    EXPECT_EQ(std::set<std::string>(regular.begin(), regular.end()), install::PackageManifest());

    ASSERT_EQ(install::RemovePackage(m_package.Name()), "");
    for (const auto& path : regular) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    // Its own directory goes with it; those it shares with other packages stay theirs.
    EXPECT_FALSE(fs::exists("/usr/share/doc/" + m_package.Name()));
    const auto removed = install::PackageStatus(m_package.Name());
    EXPECT_TRUE(removed == "not-installed" || removed == "config-files") << removed;

    EXPECT_NE(StatOverride(m_package.Helper()), "") << "removing keeps the configuration, the override with it";
    ASSERT_EQ(m_package.Purge(), "");
    EXPECT_EQ(install::PackageStatus(m_package.Name()), "not-installed");
    EXPECT_EQ(install::PackageFiles(m_package.Name()), std::vector<std::string>{});
    EXPECT_EQ(StatOverride(m_package.Helper()), "");
}

// ---- The program on a virtual display ----------------------------------------

// What the rows that drive the program on a virtual display lack, or "".
std::string DisplayToolsMissing() {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!install::HaveProgram(tool))
            return std::string(tool) + " is not installed: the program is driven on a virtual display";
    return "";
}

class OnDisplay : public WithPackage<::testing::Test> {
protected:
    std::string MissingTools() const override { return DisplayToolsMissing(); }
};

// An ordinary user, in no group, starts the installed program on a virtual
// display; it shows its main window, and Admin > Exit ends it with status 0.
TEST_F(OnDisplay, ProgramStartsAndEndsFromItsMenuWithStatus0) {
    netns::TempDir dir;
    install::VirtualDisplay display;
    ASSERT_EQ(display.Start(dir), "");
    const install::UserAtKeyboard user(display.Name());

    OrdinaryHome home;
    auto environment = home.Environment();
    environment.push_back("DISPLAY=" + display.Name());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    auto program = netns::ChildProcess::Start(AsOrdinaryUser({m_package.Program()}), dir.File("program.log"),
                                              environment);
    ASSERT_TRUE(program.Valid());
    const auto main = user.WaitForWindow("Tarvelo", 30s);
    ASSERT_NE(main, "") << "no main window; shown: " << user.Describe() << "\n"
                        << netns::ReadFile(dir.File("program.log"));

    ASSERT_EQ(install::ExitAtKeyboard(user, main), "");
    const int status = program.Wait(20s);
    if (status == -1) program.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "wait status " << status << "\n" << netns::ReadFile(dir.File("program.log"));
}

// ---- An ordinary user's Configure on a private network -----------------------

class OrdinaryUserConfigure : public WithPackage<netns::PrivateNetworkTest> {
protected:
    std::string MissingTools() const override { return DisplayToolsMissing(); }
};

TEST_F(OrdinaryUserConfigure, AGroupMemberBindsPort67AndSendsTheFiveReplies) {
    // Only through the helper can an ordinary user bind port 67 here.
    const auto start = netns::RunProgram({"sysctl", "-n", "net.ipv4.ip_unprivileged_port_start"});
    ASSERT_EQ(start.exitCode, 0) << start.Both();
    ASSERT_GT(std::stoi(start.output), netns::plan::kBootpServerPort)
        << "ports from " << start.output << " are open to every user: the test would prove nothing";

    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");

    install::VirtualDisplay display;
    ASSERT_EQ(display.Start(Dir()), "");
    const install::UserAtKeyboard user(display.Name());

    OrdinaryHome home;
    auto environment = home.Environment();
    environment.push_back("DISPLAY=" + display.Name());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    auto program = netns::ChildProcess::Start(AsGroupMember({m_package.Program()}, GroupId(m_package.Group())),
                                              Dir().File("program.log"), environment);
    ASSERT_TRUE(program.Valid());

    const auto main = user.WaitForWindow("Tarvelo", 30s);
    ASSERT_NE(main, "") << "no main window; shown: " << user.Describe() << "\n" << Log("program.log");
    const auto credentials = CredentialsOf(program.Pid());
    EXPECT_EQ(credentials.uid, kOrdinaryUser);
    EXPECT_EQ(credentials.effective, 0u) << "the program holds a capability: " << std::hex << credentials.effective;

    // Admin > Configure, as the user chooses it: Alt+A, then C, the fields, Enter.
    const typed::Fields fields = Network().UnitFields("10.77.0.20");
    ASSERT_EQ(install::ConfigureAtKeyboard(user, main, fields), "");

    const bool sent = netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 30s);
    EXPECT_TRUE(sent) << "the unit received " << unit.Record().datagrams.size()
                      << " replies; shown: " << user.Describe() << "\n"
                      << Log("program.log");

    // Admin > Exit; the program ends with status 0.
    if (const auto error = install::ExitAtKeyboard(user, main); !error.empty()) ADD_FAILURE() << error;
    const int status = program.Wait(20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    if (status == -1) program.Stop();

    const auto record = unit.Record();
    EXPECT_EQ(record.datagrams.size(), 5u);
    EXPECT_EQ(install::GoldenRepliesFromPort67(record, typed::GoldenReply(fields)), 5u);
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

// ---- The installed helper beside the tool's code, and a hostile member --------

// The tool's Configure (install_configure_cycles) and a hostile member's
// attack (install_port_attack), each run in a prefix of its own beside a copy
// of the installed helper with the installed file's owner, group, mode and
// grant (a copy: the test's folder may be on another file system, a tmpfs
// /tmp, where no hard link to the installed file can be made).
class InstalledHelper : public WithPackage<netns::PrivateNetworkTest> {
protected:
    void SetUp() override {
        WithPackage<netns::PrivateNetworkTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const int start = privileges::UnprivilegedPortStart();
        ASSERT_GT(start, netns::plan::kBootpServerPort)
            << "ports from " << start << " are open to every user: the test would prove nothing";
        m_group = GroupId(m_package.Group());
        ASSERT_NE(m_group, gid_t(-1));
    }

    // `program` copied into a prefix of its own, the installed helper copied
    // beside it; the program copy's path.
    std::string BesideTheHelper(const std::string& program) {
        const auto name = fs::path(program).filename().string();
        const auto prefix = Dir().File(name + "-prefix");
        const auto copy = prefix + "/bin/" + name;
        const auto helper = prefix + "/" + TARVELO_HELPER_FILE;
        if (fs::exists(helper)) return copy;  // made for an earlier run
        EXPECT_EQ(install::CopyProgram(program, copy), "");
        EXPECT_EQ(install::CopyWithItsRights(m_package.Helper(), helper), "");
        EXPECT_EQ(install::OpenToEveryone(Dir().Path(), copy), "");
        EXPECT_EQ(install::OpenToEveryone(Dir().Path(), fs::path(helper).parent_path()), "");
        return copy;
    }

    // One Configure of the tool's code, as a member or not; its output.
    netns::RunResult Configure(bool member) {
        netns::Argv argv{BesideTheHelper(TARVELO_CONFIGURE_CYCLES), "1"};
        for (const std::string& text : typed::Texts(Fields())) argv.push_back(text);
        return netns::RunProgram(member ? AsGroupMember(argv, m_group) : AsOrdinaryUser(argv));
    }

    typed::Fields Fields() { return Network().UnitFields("10.77.0.20"); }

    gid_t m_group = gid_t(-1);
};

TEST_F(InstalledHelper, AnotherUserSeesTheRefusalAndTheHintAMemberSendsTheGoldenReplies) {
    netns::FakeUnit unit(Network(), Dir());
    ASSERT_EQ(unit.Listen(), "");

    const auto other = Configure(/*member=*/false);
    EXPECT_EQ(other.exitCode, 0) << other.Both();
    EXPECT_THAT(other.output, HasSubstr("box 1 Bind error\nbox 1 WSAEACCES:\n"));
    EXPECT_THAT(other.output, HasSubstr("cycles=1 boxes=2"));
    EXPECT_EQ(other.errors, install::HelperHint(TARVELO_HELPER_HINT, m_group) + "\n");

    const auto member = Configure(/*member=*/true);
    EXPECT_EQ(member.exitCode, 0) << member.Both();
    EXPECT_THAT(member.output, HasSubstr("cycles=1 boxes=0"));
    EXPECT_EQ(member.errors, "");
    ASSERT_TRUE(netns::WaitUntil([&] { return unit.Record().datagrams.size() >= 5; }, 30s));
    const auto record = unit.Record();
    // The member's five are all the unit received: the other user's sent none.
    EXPECT_EQ(record.datagrams.size(), 5u);
    EXPECT_EQ(install::GoldenRepliesFromPort67(record, typed::GoldenReply(Fields())), 5u);
}

// A fake DHCP server in the tool's network, as Debian's dnsmasq binds
// with --bind-interfaces: root, SO_REUSEADDR and SO_REUSEPORT, 0.0.0.0:67.
class FakeDhcpServer {
public:
    // The errno of its bind; 0 once it holds the port.
    int Bind() { return plain::BindSharing(netns::plan::kBootpServerPort, &m_fd); }
    // How many datagrams arrive before none has come for a while that only
    // a lost one would need.
    int Received(int expected) {
        int count = 0;
        char buffer[2048];
        pollfd entry = {m_fd, POLLIN, 0};
        while (count < expected && ::poll(&entry, 1, 10000) == 1)
            if (::recv(m_fd, buffer, sizeof buffer, 0) >= 0) ++count;
        return count;
    }
    ~FakeDhcpServer() {
        if (m_fd >= 0) ::close(m_fd);
    }

private:
    int m_fd = -1;
};

class HostileMember : public InstalledHelper {
protected:
    // Starts the attack as a member; its report once it holds what it got.
    std::map<std::string, std::string> Attack(netns::ChildProcess* attacker) {
        const netns::Argv argv{BesideTheHelper(TARVELO_PORT_ATTACK), netns::plan::kToolInterface};
        *attacker = netns::ChildProcess::Start(AsGroupMember(argv, m_group), Dir().File("attack.log"), {},
                                               Dir().File("attack.errors"));
        EXPECT_TRUE(attacker->Valid());
        std::map<std::string, std::string> report;
        const bool holding = netns::WaitUntil(
            [&] { return Log("attack.log").find("holding") != std::string::npos || !attacker->Running(); }, 30s);
        EXPECT_TRUE(holding) << Log("attack.errors");
        for (const auto& line : install::Lines(Log("attack.log"))) {
            const auto space = line.find(' ');
            report[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return report;
    }

    // Five unicast datagrams from the unit's side to the tool's port 67, one after another.
    void SendUnicasts() {
        for (int i = 0; i < kUnicasts; ++i) {
            netns::FakeUnit sender(Network(), Dir(), "sender-" + std::to_string(m_sent++));
            ASSERT_EQ(sender.Send(netns::plan::kUnitAddress, 5000, netns::plan::kToolAddress,
                                  netns::plan::kBootpServerPort),
                      "");
            ASSERT_TRUE(netns::WaitUntil([&] { return sender.Finished(); }, 30s));
        }
    }

    static constexpr int kUnicasts = 5;
    int m_sent = 0;
};

// Whatever the member does to the descriptors it holds (a copy bound to the
// device, both sharing options set during the bind and after it), the port
// is the helper's alone while it holds it: the server's bind fails as against
// any program that binds without sharing; the copy is bound nowhere, a raw
// socket is refused. Once the attacker is killed the helper is gone, the
// server binds, and every unicast datagram sent to it reaches it.
TEST_F(HostileMember, HoldingThePortFirstSharesItWithNoServer) {
    GiveUnitAddress(netns::plan::kUnitAddress);
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    netns::ChildProcess attacker;
    const auto report = Attack(&attacker);
    EXPECT_EQ(report.at("bind"), "0");
    EXPECT_EQ(report.at("getsockname-port"), "67");
    EXPECT_EQ(report.at("copy-port"), "0");
    EXPECT_EQ(report.at("copy-bind"), std::to_string(EACCES));
    EXPECT_EQ(report.at("raw"), std::to_string(EPERM));

    FakeDhcpServer blocked;
    EXPECT_EQ(blocked.Bind(), EADDRINUSE) << "the server shares port 67 with the member's helper";

    ::kill(attacker.Pid(), SIGKILL);
    attacker.Wait(30s);
    const bool freed = netns::WaitUntil(
        [&] {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            FakeDhcpServer trial;
            return trial.Bind() == 0;
        },
        30s);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(freed) << "port 67 is still held after the attacker was killed";

    FakeDhcpServer server;
    ASSERT_EQ(server.Bind(), 0);
    SendUnicasts();
    EXPECT_EQ(server.Received(kUnicasts), kUnicasts);
}

// With the server running first, the member's bind through the helper fails
// (the helper shares nothing), and the server receives every unicast.
TEST_F(HostileMember, AgainstARunningServerGetsNothing) {
    GiveUnitAddress(netns::plan::kUnitAddress);
    FakeDhcpServer server;
    ASSERT_EQ(server.Bind(), 0);
    netns::ChildProcess attacker;
    const auto report = Attack(&attacker);
    EXPECT_EQ(report.at("bind"), "10048");  // WSAEADDRINUSE
    EXPECT_EQ(report.at("copy-port"), "0");
    SendUnicasts();
    EXPECT_EQ(server.Received(kUnicasts), kUnicasts);
    attacker.Stop(SIGKILL);
}

}  // namespace
