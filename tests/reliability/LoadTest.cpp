// Load: the probe's socket flooded with 10,000 datagrams from other senders
// (other ports of the unit's address, other addresses, port 161 of other
// addresses; empty, small, full and oversize ones). The collection makes
// exactly 200 receives and reports "The Unit is not Active", without a crash
// or a leak (the sanitized run checks); the unit's answer queued ahead of
// the flood, or within its first 200, is found. Runs in a private network,
// the unit at 127.0.0.1:161.
//
// Directly (StartProbe, the flood, CollectProbeReply) every datagram is
// known to be queued before the collection starts: the probe's socket gets
// a receive buffer large enough, past the system's ceiling, and the test
// checks that the namespace dropped nothing. Through the Verify command the
// flood comes during the two-second wait, from another thread.
#include "LoopbackPeers.h"
#include "StartedShell.h"

#include <InPrivateNetwork.h>

#include "res/Resource.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace reliability {
namespace {

using namespace testshell;

using C = ws::testing::Call;

constexpr int kFlood = 10000;
constexpr int kReceiveAttempts = 200;
constexpr int kUnitHost = 1;  // 127.0.0.1
constexpr std::uint16_t kAgentPort = 161;
constexpr std::uint16_t kProbePort = 10001;
constexpr int kProbeBuffer = 64 << 20;  // room for the whole flood
constexpr int kRequestWaitMs = 10000;

// The other senders: the unit's address on other ports, other addresses on
// port 161 and elsewhere.
struct SenderAddress {
    int host;
    std::uint16_t port;
};
constexpr SenderAddress kStrays[] = {{1, 162}, {1, 0}, {2, 161}, {2, 162}, {3, 161}, {4, 0}, {5, 53}, {6, 161}};

// Datagram n of the flood: 0 to 400 bytes, so empty ones and ones too
// large for the 300-byte buffer among them.
std::vector<std::uint8_t> FloodDatagram(int n) {
    return std::vector<std::uint8_t>(std::size_t((n * 37) % 401), static_cast<std::uint8_t>(n));
}

class Flood {
public:
    Flood() {
        for (const SenderAddress& s : kStrays) m_senders.push_back(std::make_unique<loopback::Peer>(s.host, s.port));
    }
    std::string Error() const {
        for (const auto& s : m_senders)
            if (!s->ok()) return s->error();
        return {};
    }
    // Sends datagrams `from` to `to` - 1 of the flood, round the senders.
    bool Send(int from, int to) const {
        for (int n = from; n < to; ++n)
            if (!m_senders[std::size_t(n) % m_senders.size()]->SendTo(kUnitHost, kProbePort, FloodDatagram(n)))
                return false;
        return true;
    }

private:
    std::vector<std::unique_ptr<loopback::Peer>> m_senders;
};

const std::vector<std::uint8_t> kAnswer{0x30, 0x29, 0x02, 0x01, 0x00};

struct LoadCase {
    const char* name;
    int answerAfter;  // strays queued ahead of the unit's answer; -1: no answer
    bool active;
    std::size_t receives;
};

std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

const LoadCase kLoadCases[] = {
    {"FloodOnly", -1, false, kReceiveAttempts},
    {"AnswerAheadOfTheFlood", 0, true, 1},
    {"AnswerAfter199Strays", 199, true, kReceiveAttempts},
    {"AnswerAfter200Strays", 200, false, kReceiveAttempts},
    {"AnswerBehindTheFlood", kFlood, false, kReceiveAttempts},
};

class ProbeUnderLoad : public StartedShell, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ProbeUnderLoad, CollectionAfterTheFloodIsQueued) {
    const LoadCase& c = GetParam();
    netns::InPrivateNetwork(
        [&] {
            loopback::Peer unit(kUnitHost, kAgentPort);
            ASSERT_TRUE(unit.ok()) << unit.error();
            const Flood flood;
            ASSERT_EQ(flood.Error(), "");
            auto record = std::make_unique<CUnitParamsDialog>();
            ASSERT_EQ(record->ParseDottedAddress(CString("127.0.0.1"), IDC_IP_ADDRESS), 0);

            ASSERT_EQ(record->StartProbe(), 0);
            // On the POSIX layer a SOCKET is the system's descriptor.
            const int buffer = loopback::RaiseReceiveBuffer(int(record->m_probeSocket), kProbeBuffer);
            ASSERT_TRUE(unit.WaitForDatagram(kRequestWaitMs)) << "the request reached the unit";
            unit.Drain();

            const long dropsBefore = loopback::ReceiveBufferDrops();
            const int ahead = c.answerAfter < 0 ? kFlood : c.answerAfter;
            ASSERT_TRUE(flood.Send(0, ahead));
            if (c.answerAfter >= 0) {
                ASSERT_TRUE(unit.SendTo(kUnitHost, kProbePort, kAnswer));
            }
            ASSERT_TRUE(flood.Send(ahead, kFlood));
            ASSERT_TRUE(loopback::WaitForLoopbackDelivery());
            const long dropped = loopback::ReceiveBufferDrops() - dropsBefore;

            m_boxes.clear();
            ws::testing::ResetCallLog();
            record->CollectProbeReply();

            ExpectBoxes({{c.active ? kUnitActive : kUnitNotActive, kProbeCaption, c.receives}});
            std::vector<C> calls(c.receives, C::recvfrom);
            calls.insert(calls.end(), {C::closesocket, C::WSACleanup});
            EXPECT_EQ(ws::testing::CallSequence(), calls);
            EXPECT_EQ(CountCalls(C::recvfrom), c.receives);
            EXPECT_EQ(ws::testing::StartCount(), 0);
            EXPECT_EQ(record->m_probeSocket, INVALID_SOCKET);
            if (c.active) {
                EXPECT_TRUE(std::equal(kAnswer.begin(), kAnswer.end(), record->m_packet)) << "the answer received";
            }

            if (dropped != 0) {
                GTEST_SKIP() << "only " << kFlood + (c.answerAfter >= 0) - dropped
                             << " datagrams could be queued here (receive buffer " << buffer
                             << " bytes; a larger one needs CAP_NET_ADMIN)";
            }
        },
        netns::kLoopbackBroadcast);
}

INSTANTIATE_TEST_SUITE_P(TenThousandDatagrams, ProbeUnderLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through Admin > Verify: the flood is sent during the wait, as soon as the
// request has reached the unit. However much of it has arrived when the
// wait ends, no datagram is the answer: exactly 200 receives, not active.
class VerifyUnderLoad : public StartedShell {};

TEST_F(VerifyUnderLoad, FloodDuringTheWaitIsNotActive) {
    netns::InPrivateNetwork(
        [&] {
            loopback::Peer unit(kUnitHost, kAgentPort);
            ASSERT_TRUE(unit.ok()) << unit.error();
            const Flood flood;
            ASSERT_EQ(flood.Error(), "");
            ASSERT_EQ(theParamsDialog.ParseDottedAddress(CString("127.0.0.1"), IDC_IP_ADDRESS), 0);
            bool flooded = false;
            std::thread flooding([&] {
                if (unit.WaitForDatagram(kRequestWaitMs)) flooded = flood.Send(0, kFlood);
            });

            EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_VERIFY));
            flooding.join();

            EXPECT_TRUE(flooded) << "the request arrived and the flood was sent";
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnitNotActive});
            EXPECT_EQ(CountCalls(C::recvfrom), std::size_t(kReceiveAttempts));
            EXPECT_EQ(ws::testing::StartCount(), 0);
            EXPECT_TRUE(FrameExists());
        },
        netns::kLoopbackBroadcast);
}

}  // namespace
}  // namespace reliability
