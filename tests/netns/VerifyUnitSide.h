// The unit's side of a Verify of the programs people run (the Qt program in
// RealProgramTest.cpp, tarvelo.exe under Wine in tests/win32/netns): the
// rows, and what each starts in U before the program runs.
#pragma once

#include "ExpectedTexts.h"
#include "FakeUnit.h"
#include "NetworkPlan.h"
#include "SnmpAgent.h"

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <thread>

namespace netns {

struct ProgramVerifyRow {
    const char* name;
    bool agent;              // the unit's agent runs, with the tool's community
    bool thirdAddressSends;  // another address in U sends to port 10001 from port 161 during the wait
    const char* result;      // the outcome the program shows
};

inline void PrintTo(const ProgramVerifyRow& row, std::ostream* os) { *os << row.name; }

inline const ProgramVerifyRow kProgramVerifyRows[] = {
    {"TheUnitsAgentAnswers", true, false, expected::kUnitActive},
    {"NoAgent", false, false, expected::kUnitNotActive},
    {"ADatagramFromAnotherAddress", false, true, expected::kUnitNotActive},
};

// The row's agent, and its other sender, which sends once the probe's port
// is bound (so that the datagram falls inside the probe's wait). U must hold
// the unit's and the third address already.
class VerifyUnitSide {
public:
    VerifyUnitSide(const PrivateNetwork& network, const TempDir& dir)
        : m_agent(network, dir), m_sender(network, dir, "sender") {}
    ~VerifyUnitSide() { Join(); }

    // "" once the row's side is ready; `bindLimit` bounds the wait for the
    // probe's port (only a fault reaches it).
    std::string Start(const ProgramVerifyRow& row, std::chrono::milliseconds bindLimit) {
        if (row.agent)
            if (const std::string error = m_agent.Start(ToolCommunity()); !error.empty()) return "agent: " + error;
        if (row.thirdAddressSends) {
            const std::string error =
                m_sender.SendOnGo(plan::kThirdAddress, plan::kSnmpPort, plan::kToolAddress, plan::kProbeLocalPort);
            if (!error.empty()) return "sender: " + error;
            m_go = m_sender.GoOnceBound(plan::kProbeLocalPort, bindLimit);
        }
        return "";
    }

    // After the program's run: the datagrams the other sender sent.
    std::size_t SentByTheOther() {
        Join();
        return m_sender.Record().sent.size();
    }
    std::string SenderLog() const { return m_sender.Log(); }

private:
    void Join() {
        if (m_go.joinable()) m_go.join();
    }

    SnmpAgent m_agent;
    FakeUnit m_sender;
    std::thread m_go;
};

}  // namespace netns
