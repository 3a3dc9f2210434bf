#include "SnmpAgent.h"

#include "NetworkPlan.h"
#include "Waiting.h"

#include <tarvelo/Settings.h>

#include <filesystem>

namespace netns {

namespace {

constexpr const char* kIfNumber = "1.3.6.1.2.1.2.1.0";
constexpr auto kReadyLimit = std::chrono::milliseconds(15000);

// A configuration token in double quotes, with quote and backslash escaped.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string ToolCommunity() { return std::string(settings::kProbeCommunity.begin(), settings::kProbeCommunity.end()); }

SnmpAgent::SnmpAgent(const PrivateNetwork& network, const TempDir& dir)
    : m_network(network), m_dir(dir), m_logPath(dir.File("snmpd.log")) {}

Environment SnmpAgent::AgentEnvironment() const {
    // No system or user configuration, no MIB files, state kept in the test's directory.
    return {"SNMPCONFPATH=" + m_dir.File("snmp-conf"), "SNMP_PERSISTENT_DIR=" + m_dir.File("snmp-state"),
            "MIBS=", "MIBDIRS=" + m_dir.File("snmp-conf"), "HOME=" + m_dir.Path()};
}

std::string SnmpAgent::Start(const std::string& community) {
    std::error_code error;
    std::filesystem::create_directories(m_dir.File("snmp-conf"), error);
    std::filesystem::create_directories(m_dir.File("snmp-state"), error);
    const std::string conf = m_dir.File("snmpd.conf");
    if (!WriteFile(conf, "rocommunity " + Quoted(community) + "\n")) return "cannot write " + conf;

    const std::string listenOn = "udp:" + std::to_string(plan::kSnmpPort);
    m_process = ChildProcess::Start(
        m_network.InUnit({"snmpd", "-f", "-Lo", "-C", "-c", conf, "-p", m_dir.File("snmpd.pid"), listenOn}), m_logPath,
        AgentEnvironment());
    if (!m_process.Valid()) return "snmpd did not start";
    const bool ready =
        WaitUntil([&] { return !m_process.Running() || Get("127.0.0.1", community).exitCode == 0; }, kReadyLimit);
    if (!ready || !m_process.Running()) return "snmpd does not answer: " + Log();
    return "";
}

RunResult SnmpAgent::Get(const std::string& address, const std::string& community) const {
    return RunProgram(m_network.InUnit({"snmpget", "-v1", "-c", community, "-On", "-r", "0", "-t", "0.5",
                                        address + ":" + std::to_string(plan::kSnmpPort), kIfNumber}),
                      AgentEnvironment());
}

}  // namespace netns
