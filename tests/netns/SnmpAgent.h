// Debian's snmpd as the unit's SNMP agent, inside U, listening on UDP port
// 161 of every address U has (now or later). It reads only the configuration
// generated here and keeps its files in the test's directory.
#pragma once

#include "ChildProcess.h"
#include "PrivateNetwork.h"
#include "TempDir.h"

#include <string>

namespace netns {

// The community the tool was built to send (PROBE_COMMUNITY).
std::string ToolCommunity();

class SnmpAgent {
public:
    SnmpAgent(const PrivateNetwork& network, const TempDir& dir);
    ~SnmpAgent() { Stop(); }

    // Starts snmpd accepting `community` for reading and waits until it
    // answers a GetRequest on U's loopback; "" then, else what went wrong.
    std::string Start(const std::string& community);
    void Stop() { m_process.Stop(); }
    std::string Log() const { return ReadFile(m_logPath); }

    // snmpget of ifNumber.0 from inside U; the exit code and output.
    RunResult Get(const std::string& address, const std::string& community) const;

private:
    Environment AgentEnvironment() const;

    const PrivateNetwork& m_network;
    const TempDir& m_dir;
    std::string m_logPath;
    ChildProcess m_process;
};

}  // namespace netns
