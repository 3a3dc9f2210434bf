// A private network of two namespaces made with `ip netns` (root only): the
// tool's side T and the unit's side U, joined by a veth pair (see
// NetworkPlan.h). The calling thread can enter T, so that the tool's code under
// test opens its sockets there and can reach nothing but U. Names carry the
// process id, so parallel test processes never meet; namespaces left behind by
// a test process that died are removed by the next one.
#pragma once

#include "ChildProcess.h"
#include "DialogFields.h"

#include <array>
#include <string>

namespace netns {

enum class Layout {
    ToolAndUnit,  // T and U joined by the veth pair, T addressed and routed
    ToolAlone,    // T with only its loopback up: no route anywhere
    // T on three links (NetworkPlan.h): the office O first, with the default
    // route; U's segment, T's end addressed in U's network or not at all; a
    // third toward D, T's end down. No route names the limited broadcast.
    ThreeNetworks,
    ThreeNetworksUnitUnaddressed,
};

class PrivateNetwork {
public:
    PrivateNetwork();
    ~PrivateNetwork();  // leaves T and removes the namespaces
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    // Makes the namespaces; "" when done, else why they could not be made.
    std::string Create(Layout layout);
    void Destroy();

    // Moves the calling thread into T / back where it was. "" or the reason.
    std::string Enter();
    void Leave();

    const std::string& ToolNamespace() const { return m_tool; }
    const std::string& UnitNamespace() const { return m_unit; }
    // The far ends of the three-network layouts.
    const std::string& OfficeNamespace() const { return m_office; }
    const std::string& DownNamespace() const { return m_down; }
    const std::array<unsigned char, 6>& UnitHardwareAddress() const { return m_unitMac; }
    std::string UnitMacText() const;  // "02:54:56:00:00:01"
    // The fields a user types for U: `ipAddress` in the plan's subnet, T as
    // the gateway, U's hardware address (in capitals if asked).
    typed::Fields UnitFields(const std::string& ipAddress, bool capitals = false) const;

    // The argument vector that runs `argv` inside U or T.
    Argv InUnit(const Argv& argv) const;
    Argv InTool(const Argv& argv) const;
    static Argv InNamespace(const std::string& ns, const Argv& argv);

    // `ip -n <namespace> args...`; "" on success, else the command and its output.
    static std::string Ip(const std::string& ns, const Argv& args);

private:
    std::string m_tool;
    std::string m_unit;
    std::string m_office;
    std::string m_down;
    std::array<unsigned char, 6> m_unitMac{};
    bool m_madeTool = false;
    bool m_madeUnit = false;
    bool m_madeOffice = false;
    bool m_madeDown = false;
    int m_originalNetns = -1;
};

// The unicast one of the configured unit maker prefixes followed by the plan's
// suffix; false when neither prefix is a unicast address.
bool UnitMacFromSettings(std::array<unsigned char, 6>& mac);

}  // namespace netns
