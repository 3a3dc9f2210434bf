// The test's handle on the fake unit (fakeunit/FakeUnitProgram.cpp) running in
// U: start it listening on port 68, or have it send one datagram from some
// address, and read back what it recorded.
#pragma once

#include "ChildProcess.h"
#include "PrivateNetwork.h"
#include "TempDir.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace netns {

struct ReceivedDatagram {
    std::string fromAddress;
    std::uint16_t fromPort = 0;
    std::string toAddress;  // the destination address of the IP header
    std::vector<unsigned char> bytes;
};

struct FakeUnitRecord {
    bool listening = false;
    std::vector<ReceivedDatagram> datagrams;
    std::vector<std::string> configured;  // "address=10.77.0.20/24 router=10.77.0.1"
    std::vector<std::string> sent;        // "from=... to=... length=..."
    std::vector<std::string> problems;    // ignored replies, failed sends
};

FakeUnitRecord ReadFakeUnitRecord(const std::string& path);

// Where a fake unit runs: a namespace and its interface toward T.
struct FarEnd {
    std::string ns;
    std::string interface;
};

class FakeUnit {
public:
    FakeUnit(const PrivateNetwork& network, const TempDir& dir, const std::string& name = "fakeunit");
    // A fake unit at another far end of T's links (the office, the down link's).
    FakeUnit(const FarEnd& where, const TempDir& dir, const std::string& name);

    // Starts listening on its interface; "" once it listens, else what went wrong.
    std::string Listen();

    // Starts the sender: `length` bytes from fromAddress:fromPort to
    // toAddress:toPort, at once.
    std::string Send(const std::string& fromAddress, std::uint16_t fromPort, const std::string& toAddress,
                     std::uint16_t toPort, int length = 1);
    // The same, sent only once Go() is called (the sender is ready by then,
    // so the datagram leaves at once).
    std::string SendOnGo(const std::string& fromAddress, std::uint16_t fromPort, const std::string& toAddress,
                         std::uint16_t toPort, int length = 1);
    void Go();
    // Calls Go() from a thread of its own once UDP `port` is bound in this
    // namespace (the tool's socket is ready for the datagram), or gives up
    // after `limit`; the caller joins the thread.
    std::thread GoOnceBound(std::uint16_t port, std::chrono::milliseconds limit);

    FakeUnitRecord Record() const { return ReadFakeUnitRecord(m_recordPath); }
    void Stop() { m_process.Stop(); }
    bool Finished() { return !m_process.Running(); }
    std::string Log() const { return ReadFile(m_logPath); }

private:
    FarEnd m_where;
    std::string m_recordPath;
    std::string StartSender(const std::string& fromAddress, std::uint16_t fromPort, const std::string& toAddress,
                            std::uint16_t toPort, const std::string& goFile, int length);

    std::string m_logPath;
    std::string m_goPath;
    ChildProcess m_process;
};

}  // namespace netns
