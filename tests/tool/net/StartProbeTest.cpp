// Verify's start on real sockets: a start that succeeds, and the failures
// that loopback produces for real, each followed by the collection that a
// failed start leaves nothing to do for. Every failure row by injection is in
// the reliability suite's fault matrix (tests/reliability/FaultMatrixTest.cpp).
#include "ExpectedCalls.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "UdpPeer.h"

#include <tarvelo/Settings.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace nettest {
namespace {

constexpr int kReceiveWaitMs = 10000;

class StartProbeTest : public NetTest {
protected:
    // The real failure that loopback gives, then the collection after it.
    void ExpectRealStartFailure(const std::vector<ExpectedBox>& startBoxes, int failedCall, int error) {
        EXPECT_EQ(Dialog().StartProbe(), -1);
        ExpectBoxes(startBoxes);
        const auto log = ws::testing::CallLog();
        ASSERT_GT(log.size(), std::size_t(failedCall));
        EXPECT_EQ(log[std::size_t(failedCall)].error, error);
        EXPECT_EQ(ws::testing::StartCount(), 0);
        EXPECT_EQ(Dialog().m_probeSocket, INVALID_SOCKET);

        m_boxes.clear();
        ws::testing::ResetCallLog();
        Dialog().CollectProbeReply();
        ExpectBoxes({{expected::kUnitNotActive, expected::kProbeCaption, 0}});
        EXPECT_TRUE(ws::testing::CallSequence().empty());
    }
};

// Another socket holding port 10001: "Bind error", then WSAEADDRINUSE, which
// the table does not name; the probe then reports the unit not active.
TEST_F(StartProbeTest, PortHeldByAnotherSocketIsABindError) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer holder("0.0.0.0", 10001);
            REQUIRE_BOUND(holder);
            Dialog().m_ipAddress = ws::inet_addr("127.0.0.1");
            ExpectRealStartFailure(StepBoxes(expected::kBindError, "Unrecognized Error", 5), 4, WSAEADDRINUSE);
        },
        kNetwork, netns::HostFallback::RunOnHostLoopback);
}

// A record whose IP address was never set probes 0.0.0.0, which the send
// refuses.
TEST_F(StartProbeTest, ProbeToTheZeroAddressIsASendFailure) {
    netns::InPrivateNetwork(
        [&] {
            Dialog().m_ipAddress = 0;
            ExpectRealStartFailure(StepBoxes(expected::kSendtoFailure, "WSAEADDRNOTAVAIL:", 6), 5, WSAEADDRNOTAVAIL);
        },
        kNetwork, netns::HostFallback::RunOnHostLoopback);
}

// A start that succeeds: the request goes from port 10001 to the unit's port
// 161, the socket stays open and Windows Sockets started once.
TEST_F(StartProbeTest, SendsTheRequestFromPort10001ToPort161) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer unit("127.0.0.1", 161);
            REQUIRE_BOUND(unit);
            Dialog().m_ipAddress = ws::inet_addr("127.0.0.1");
            FillPacket(0xAA);

            ASSERT_EQ(Dialog().StartProbe(), 0);
            EXPECT_TRUE(m_boxes.empty());
            EXPECT_EQ(ws::testing::CallSequence(), testcalls::kProbeStart);
            EXPECT_EQ(ws::testing::StartCount(), 1);
            EXPECT_NE(Dialog().m_probeSocket, INVALID_SOCKET);

            const auto request = unit.Receive(kReceiveWaitMs);
            ASSERT_TRUE(request) << "the request did not arrive";
            EXPECT_EQ(request->fromPort, 10001);
            EXPECT_EQ(request->bytes, golden::ProbeRequestFor(std::string_view(settings::kProbeCommunity.data(),
                                                                               settings::kProbeCommunity.size())));

            const sockaddr_in& local = Dialog().m_probeLocal;
            EXPECT_EQ(local.sin_family, AF_INET);
            EXPECT_EQ(local.sin_port, htons(10001));
            EXPECT_EQ(local.sin_addr.s_addr, INADDR_ANY);
            const sockaddr_in& target = Dialog().m_probeTarget;
            EXPECT_EQ(target.sin_family, AF_INET);
            EXPECT_EQ(target.sin_port, htons(161));
            EXPECT_EQ(target.sin_addr.s_addr, ws::inet_addr("127.0.0.1"));
            const char zeros[8] = {};
            EXPECT_EQ(std::memcmp(local.sin_zero, zeros, 8), 0);
            EXPECT_EQ(std::memcmp(target.sin_zero, zeros, 8), 0);

            Dialog().CollectProbeReply();
            EXPECT_EQ(ws::testing::StartCount(), 0);
        },
        kNetwork, netns::HostFallback::RunOnHostLoopbackAsRoot);
}

}  // namespace
}  // namespace nettest
