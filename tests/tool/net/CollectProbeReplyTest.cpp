// Verify's collection on loopback, with the unit at 127.0.0.1: which queued
// datagrams are the unit's answer, and never more than 200 receives.
#include "ExpectedTexts.h"
#include "NetFixture.h"
#include "UdpCounters.h"
#include "UdpPeer.h"
#include "net/ProbeExchange.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nettest {
namespace {

using C = ws::testing::Call;

constexpr int kReceiveWaitMs = 10000;
constexpr const char kUnitAddress[] = "127.0.0.1";
// Room for every datagram a case queues (the system may give less).
constexpr int kProbeReceiveBuffer = 1 << 20;

// Who sends a queued datagram.
enum class Sender {
    Unit,          // 127.0.0.1:161, the unit's address and SNMP port
    OtherPort,     // 127.0.0.1, another port
    OtherAddress,  // 127.0.0.2:161
};

struct Queued {
    Sender sender;
    std::size_t size;
    int count = 1;
};

struct CollectCase {
    const char* name;
    std::vector<Queued> queue;
    bool active;
    std::size_t receives;  // recvfrom calls expected
};

std::ostream& operator<<(std::ostream& os, const CollectCase& c) { return os << c.name; }

constexpr std::size_t kAnswerSize = 45;

const CollectCase kCollectCases[] = {
    {"AnswerFromTheUnit", {{Sender::Unit, kAnswerSize}}, true, 1},
    {"NothingQueued", {}, false, 200},
    {"FromAnotherPort", {{Sender::OtherPort, kAnswerSize}}, false, 200},
    {"FromAnotherAddress", {{Sender::OtherAddress, kAnswerSize}}, false, 200},
    {"ZeroLengthFromTheUnit", {{Sender::Unit, 0}}, false, 200},
    {"ZeroLengthThenAnswer", {{Sender::Unit, 0}, {Sender::Unit, kAnswerSize}}, true, 2},
    {"StraysThenAnswer",
     {{Sender::OtherAddress, kAnswerSize}, {Sender::OtherPort, kAnswerSize}, {Sender::Unit, kAnswerSize}},
     true,
     3},
    {"MoreThan200Strays", {{Sender::OtherPort, 1, 220}}, false, 200},
    {"AnswerBehind150Strays", {{Sender::OtherPort, 1, 150}, {Sender::Unit, kAnswerSize}}, true, 151},
    {"AnswerBehind199Strays", {{Sender::OtherAddress, 1, 199}, {Sender::Unit, kAnswerSize}}, true, 200},
    {"AnswerBehind200Strays", {{Sender::OtherPort, 1, 200}, {Sender::Unit, kAnswerSize}}, false, 200},
    {"AnswerFillingTheBuffer", {{Sender::Unit, 300}}, true, 1},
    {"AnswerTooLargeForTheBuffer", {{Sender::Unit, 301}}, false, 200},
};

class CollectProbeReply : public NetTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectProbeReply, AnswerOnlyFromTheUnitWithin200Receives) {
    const CollectCase& c = GetParam();
    netns::InPrivateNetwork(
        [&] {
            UdpPeer unit(kUnitAddress, 161);
            REQUIRE_BOUND(unit);
            UdpPeer otherPort(kUnitAddress, 0);
            REQUIRE_BOUND(otherPort);
            UdpPeer otherAddress("127.0.0.2", 161);
            REQUIRE_BOUND(otherAddress);
            const long dropsBefore = netns::UdpReceiveBufferErrors();

            Dialog().m_ipAddress = ws::inet_addr(kUnitAddress);
            ASSERT_EQ(Dialog().StartProbe(), 0);
            const int bufferSize = kProbeReceiveBuffer;
            setsockopt(Dialog().m_probeSocket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bufferSize),
                       int(sizeof bufferSize));
            const auto request = unit.Receive(kReceiveWaitMs);
            ASSERT_TRUE(request) << "the request did not reach the unit";

            std::vector<unsigned char> answer;
            for (const Queued& q : c.queue) {
                UdpPeer& from = q.sender == Sender::Unit        ? unit
                                : q.sender == Sender::OtherPort ? otherPort
                                                                : otherAddress;
                std::vector<unsigned char> bytes(q.size);
                for (std::size_t i = 0; i < q.size; ++i) bytes[i] = static_cast<unsigned char>(0x30 + i);
                for (int k = 0; k < q.count; ++k) {
                    ASSERT_TRUE(from.SendTo(request->fromAddress.c_str(), request->fromPort, bytes));
                }
                if (q.sender == Sender::Unit && q.size > 0 && answer.empty()) answer = bytes;
            }
            ASSERT_TRUE(WaitForLoopbackDelivery());
            if (netns::InsidePrivateNetwork()) {
                ASSERT_EQ(netns::UdpReceiveBufferErrors(), dropsBefore)
                    << "every queued datagram reached the probe socket";
            }

            FillPacket(0xAA);
            m_boxes.clear();
            ws::testing::ResetCallLog();
            Dialog().CollectProbeReply();

            ExpectBoxes(
                {{c.active ? expected::kUnitActive : expected::kUnitNotActive, expected::kProbeCaption, c.receives}});
            std::vector<C> calls(c.receives, C::recvfrom);
            calls.insert(calls.end(), {C::closesocket, C::WSACleanup});
            EXPECT_EQ(ws::testing::CallSequence(), calls);
            EXPECT_EQ(CountCalls(C::recvfrom), c.receives);
            EXPECT_LE(CountCalls(C::recvfrom), 200u);
            EXPECT_EQ(ws::testing::StartCount(), 0);
            EXPECT_EQ(Dialog().m_probeSocket, INVALID_SOCKET);
            if (c.active) {
                EXPECT_TRUE(std::equal(answer.begin(), answer.end(), Dialog().m_packet))
                    << "the answer was received into the packet buffer";
            }
        },
        kNetwork, netns::HostFallback::RunOnHostLoopbackAsRoot);
}

INSTANTIATE_TEST_SUITE_P(QueuedDatagrams, CollectProbeReply, ::testing::ValuesIn(kCollectCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CollectProbeReplyTest : public NetTest {};

// A probe of 255.255.255.255 (a refused IP text leaves it) goes out as a
// broadcast, but no answer comes from that address: never active.
TEST_F(CollectProbeReplyTest, BroadcastUnitAddressIsNeverActive) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer unit("0.0.0.0", 161);
            ASSERT_TRUE(unit.ok()) << unit.error();
            Dialog().m_ipAddress = ws::INADDR_NONE;
            ASSERT_EQ(Dialog().StartProbe(), 0);
            const auto request = unit.Receive(kReceiveWaitMs);
            ASSERT_TRUE(request) << "the broadcast request did not arrive";
            const unsigned char answer[kAnswerSize] = {0x30};
            ASSERT_TRUE(unit.SendTo(request->fromAddress.c_str(), request->fromPort, answer));
            ASSERT_TRUE(WaitForLoopbackDelivery());

            m_boxes.clear();
            Dialog().CollectProbeReply();
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].text, expected::kUnitNotActive);
            EXPECT_EQ(CountCalls(C::recvfrom), 200u);
        },
        kNetwork);
}

// The attempts follow one another at once: each is a non-blocking receive
// that fails with WSAEWOULDBLOCK while nothing is queued, nothing comes
// between them, and all of them end well inside the time the unit was given
// before them (a pause between attempts would stretch that time). An answer
// after them finds the socket closed: the port is free again, and the
// datagram reaches whoever binds it next.
TEST_F(CollectProbeReplyTest, AttemptsFollowAtOnceAndALateAnswerFindsTheSocketClosed) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer unit(kUnitAddress, 161);
            REQUIRE_BOUND(unit);
            Dialog().m_ipAddress = ws::inet_addr(kUnitAddress);
            ASSERT_EQ(Dialog().StartProbe(), 0);
            const auto request = unit.Receive(kReceiveWaitMs);
            ASSERT_TRUE(request) << "the request did not reach the unit";

            m_boxes.clear();
            ws::testing::ResetCallLog();
            const auto start = std::chrono::steady_clock::now();
            Dialog().CollectProbeReply();
            const auto took = std::chrono::steady_clock::now() - start;

            ExpectBoxes({{expected::kUnitNotActive, expected::kProbeCaption, 200}});
            const auto log = ws::testing::CallLog();
            ASSERT_GE(log.size(), 200u);
            for (std::size_t i = 0; i < 200; ++i) {
                SCOPED_TRACE("attempt " + std::to_string(i + 1));
                EXPECT_EQ(log[i].call, C::recvfrom);
                EXPECT_EQ(log[i].result, SOCKET_ERROR);
                EXPECT_EQ(log[i].error, WSAEWOULDBLOCK) << "the receive did not return at once";
            }
            EXPECT_LT(took, std::chrono::milliseconds(snmp::kAnswerWaitMilliseconds))
                << "the attempts took longer than the wait before them";

            UdpPeer next("0.0.0.0", snmp::kProbeLocalPort);
            ASSERT_TRUE(next.ok()) << "the probe's port is still held: " << next.error();
            const unsigned char answer[kAnswerSize] = {0x30};
            ASSERT_TRUE(unit.SendTo(kUnitAddress, snmp::kProbeLocalPort, answer));
            const auto late = next.Receive(kReceiveWaitMs);
            ASSERT_TRUE(late) << "the late answer went nowhere";
            EXPECT_EQ(late->bytes.size(), kAnswerSize);
            EXPECT_EQ(m_boxes.size(), 1u);
        },
        kNetwork, netns::HostFallback::RunOnHostLoopbackAsRoot);
}

// The sender check itself.
TEST(IsAnswerFromUnit, SizeFamilyPortAndAddress) {
    const ws::u_long unit = ws::inet_addr("10.1.2.3");
    struct Case {
        const char* name;
        int received;
        short family;
        ws::u_short port;
        ws::u_long address;
        bool answer;
    };
    const Case cases[] = {
        {"from the unit's port 161", 45, AF_INET, 161, unit, true},
        {"one byte", 1, AF_INET, 161, unit, true},
        {"zero length", 0, AF_INET, 161, unit, false},
        {"receive failed", SOCKET_ERROR, AF_INET, 161, unit, false},
        {"another port", 45, AF_INET, 162, unit, false},
        {"port 161 in host order", 45, AF_INET, ws::ntohs(161), unit, false},
        {"another address", 45, AF_INET, 161, ws::inet_addr("10.1.2.4"), false},
        {"another family", 45, 0, 161, unit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws::sockaddr_in from{};
        from.sin_family = c.family;
        from.sin_port = ws::htons(c.port);
        from.sin_addr.s_addr = c.address;
        ws::sockaddr raw;
        std::memcpy(&raw, &from, sizeof raw);
        EXPECT_EQ(snmp::IsAnswerFromUnit(c.received, raw, unit), c.answer);
    }
}

}  // namespace
}  // namespace nettest
