#include "PrivateNetwork.h"

#include "AddressBytes.h"
#include "NetworkPlan.h"

#include <tarvelo/Settings.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace netns {

namespace {

constexpr const char* kNamePrefix = "tarvelo-";
constexpr const char* kNetnsDir = "/run/netns";

std::atomic<int> g_networkCount{0};

// Namespaces named tarvelo-<pid>-... whose process is gone.
void RemoveLeftovers() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kNetnsDir, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kNamePrefix)) continue;
        const long pid = std::strtol(name.c_str() + std::strlen(kNamePrefix), nullptr, 10);
        if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        RunProgram({"ip", "netns", "delete", name});
    }
}

std::string RunIp(const Argv& argv) {
    const auto result = RunProgram(argv);
    if (result.exitCode == 0) return "";
    return Describe(argv) + ": " + (result.Both().empty() ? "did not run" : result.Both());
}

std::string Dotted(const char* address, int prefixLength) {
    return std::string(address) + "/" + std::to_string(prefixLength);
}

}  // namespace

bool UnitMacFromSettings(std::array<unsigned char, 6>& mac) {
    for (const auto& prefix : settings::kUnitMakerPrefixes) {
        if (prefix[0] & 0x01) continue;  // a group address cannot be an interface's
        for (int i = 0; i < 3; ++i) {
            mac[i] = prefix[i];
            mac[3 + i] = plan::kUnitMacSuffix[i];
        }
        return true;
    }
    return false;
}

PrivateNetwork::PrivateNetwork() {
    const std::string base = kNamePrefix + std::to_string(getpid()) + "-" + std::to_string(g_networkCount++);
    m_tool = base + "-tool";
    m_unit = base + "-unit";
    m_office = base + "-office";
    m_down = base + "-down";
}

PrivateNetwork::~PrivateNetwork() { Destroy(); }

std::string PrivateNetwork::UnitMacText() const { return test::HardwareText(m_unitMac); }

typed::Fields PrivateNetwork::UnitFields(const std::string& ipAddress, bool capitals) const {
    return typed::Example()
        .With(&typed::Fields::ip, ipAddress)
        .With(&typed::Fields::mask, plan::kSubnetMask)
        .With(&typed::Fields::gateway, plan::kToolAddress)
        .With(&typed::Fields::hardware, test::HardwareText(m_unitMac, capitals));
}

std::string PrivateNetwork::Ip(const std::string& ns, const Argv& args) {
    Argv argv{"ip", "-n", ns};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunIp(argv);
}

std::string PrivateNetwork::Create(Layout layout) {
    if (geteuid() != 0) return "making network namespaces with ip netns needs root";
    if (!UnitMacFromSettings(m_unitMac)) return "neither UNIT_MAKER_PREFIXES prefix is a unicast hardware address";
    RemoveLeftovers();

    std::string error = RunIp({"ip", "netns", "add", m_tool});
    if (!error.empty()) {
        // The first `ip netns add` on a machine sets up /run/netns; one racing
        // with another test's may fail once.
        error = RunIp({"ip", "netns", "add", m_tool});
        if (!error.empty()) return error;
    }
    m_madeTool = true;
    if (!(error = Ip(m_tool, {"link", "set", "lo", "up"})).empty()) return error;
    if (layout == Layout::ToolAlone) return "";

    if (!(error = RunIp({"ip", "netns", "add", m_unit})).empty()) return error;
    m_madeUnit = true;
    const std::string tool = plan::kToolInterface;
    const std::string unit = plan::kUnitInterface;
    using Commands = std::vector<std::pair<const std::string*, Argv>>;
    const auto run = [](const Commands& commands) {
        for (const auto& [ns, args] : commands)
            if (std::string failed = Ip(*ns, args); !failed.empty()) return failed;
        return std::string();
    };
    const bool threeNetworks = layout == Layout::ThreeNetworks || layout == Layout::ThreeNetworksUnitUnaddressed;
    if (threeNetworks) {
        // The office's link first, so that its interface comes first in T.
        for (auto [name, made] : {std::pair{&m_office, &m_madeOffice}, std::pair{&m_down, &m_madeDown}}) {
            if (!(error = RunIp({"ip", "netns", "add", *name})).empty()) return error;
            *made = true;
        }
        const std::string office = plan::kOfficeInterface;
        const std::string desk = plan::kOfficePeerInterface;
        error = run({
            {&m_office, {"link", "set", "lo", "up"}},
            {&m_tool, {"link", "add", office, "type", "veth", "peer", "name", desk, "netns", m_office}},
            {&m_tool, {"address", "add", Dotted(plan::kOfficeAddress, plan::kPrefixLength), "dev", office}},
            {&m_tool, {"link", "set", office, "up"}},
            {&m_office, {"link", "set", desk, "up"}},
            {&m_tool, {"route", "add", "default", "via", plan::kOfficeGateway, "dev", office}},
        });
        if (!error.empty()) return error;
    }
    Commands commands = {
        {&m_unit, {"link", "set", "lo", "up"}},
        {&m_tool, {"link", "add", tool, "type", "veth", "peer", "name", unit, "netns", m_unit}},
        {&m_unit, {"link", "set", unit, "address", UnitMacText()}},
    };
    if (layout != Layout::ThreeNetworksUnitUnaddressed)
        commands.push_back({&m_tool, {"address", "add", Dotted(plan::kToolAddress, plan::kPrefixLength), "dev", tool}});
    commands.push_back({&m_tool, {"link", "set", tool, "up"}});
    commands.push_back({&m_unit, {"link", "set", unit, "up"}});
    if (!threeNetworks)
        commands.push_back({&m_tool, {"route", "add", Dotted(plan::kLimitedBroadcast, 32), "dev", tool}});
    if (!(error = run(commands)).empty()) return error;
    if (!threeNetworks) return "";
    // The third link: its far end up, T's end left down.
    const std::string down = plan::kDownInterface;
    const std::string far = plan::kDownPeerInterface;
    return run({
        {&m_down, {"link", "set", "lo", "up"}},
        {&m_tool, {"link", "add", down, "type", "veth", "peer", "name", far, "netns", m_down}},
        {&m_down, {"link", "set", far, "up"}},
    });
}

std::string PrivateNetwork::Enter() {
    if (m_originalNetns >= 0) return "";
    const int original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (original < 0) return std::string("cannot open this thread's network namespace: ") + std::strerror(errno);
    const std::string path = std::string(kNetnsDir) + "/" + m_tool;
    const int target = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (target < 0) {
        close(original);
        return "cannot open " + path + ": " + std::strerror(errno);
    }
    const int r = setns(target, CLONE_NEWNET);
    const int savedErrno = errno;
    close(target);
    if (r != 0) {
        close(original);
        return std::string("setns into the tool's namespace failed: ") + std::strerror(savedErrno);
    }
    m_originalNetns = original;
    return "";
}

void PrivateNetwork::Leave() {
    if (m_originalNetns < 0) return;
    if (setns(m_originalNetns, CLONE_NEWNET) != 0) {
        // Staying in a namespace that is about to go would strand every later
        // test of this process: stop here rather than go on in the wrong place.
        std::perror("setns back to the original network namespace");
        std::abort();
    }
    close(m_originalNetns);
    m_originalNetns = -1;
}

void PrivateNetwork::Destroy() {
    Leave();
    if (m_madeUnit) RunProgram({"ip", "netns", "delete", m_unit});
    if (m_madeOffice) RunProgram({"ip", "netns", "delete", m_office});
    if (m_madeDown) RunProgram({"ip", "netns", "delete", m_down});
    if (m_madeTool) RunProgram({"ip", "netns", "delete", m_tool});
    m_madeUnit = m_madeTool = m_madeOffice = m_madeDown = false;
}

Argv PrivateNetwork::InNamespace(const std::string& ns, const Argv& argv) {
    Argv result{"ip", "netns", "exec", ns};
    result.insert(result.end(), argv.begin(), argv.end());
    return result;
}

Argv PrivateNetwork::InUnit(const Argv& argv) const { return InNamespace(m_unit, argv); }

Argv PrivateNetwork::InTool(const Argv& argv) const { return InNamespace(m_tool, argv); }

}  // namespace netns
