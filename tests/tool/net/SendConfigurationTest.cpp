// Configure's broadcast on real sockets inside a private network (a broadcast
// never leaves it): five replies a Configure, and the bind failures the
// system gives. Every failure row by injection is in the reliability suite's
// fault matrix (tests/reliability/FaultMatrixTest.cpp).
#include "ExpectedCalls.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "NetFixture.h"
#include "Privileges.h"
#include "UdpPeer.h"

#include <algorithm>
#include <vector>

namespace nettest {
namespace {

// Long enough for any machine; only reached when a datagram never comes.
constexpr int kReceiveWaitMs = 10000;

class SendConfigurationTest : public NetTest {};

// Five replies from port 67 reach a listener on port 68, each the golden
// reply; a second Configure is a second, independent broadcast.
TEST_F(SendConfigurationTest, TwoConfiguresBroadcastFiveRepliesEach) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer client("0.0.0.0", 68);
            ASSERT_TRUE(client.ok()) << client.error();
            SetGoldenUnit();

            for (int configure = 1; configure <= 2; ++configure) {
                SCOPED_TRACE("Configure " + std::to_string(configure));
                ws::testing::ResetCallLog();
                EXPECT_EQ(Dialog().SendConfiguration(), 0);
                EXPECT_EQ(ws::testing::CallSequence(), testcalls::OneBroadcast());
                for (const auto& record : ws::testing::CallLog()) EXPECT_EQ(record.error, 0) << record.call;
                EXPECT_EQ(ws::testing::StartCount(), 0);
                for (int i = 0; i < 5; ++i) {
                    const auto reply = client.Receive(kReceiveWaitMs);
                    ASSERT_TRUE(reply) << "reply " << i + 1 << " of 5 did not arrive";
                    EXPECT_EQ(reply->fromPort, 67);
                    EXPECT_TRUE(std::equal(golden::kBootpReply.begin(), golden::kBootpReply.end(), reply->bytes.begin(),
                                           reply->bytes.end()))
                        << "reply " << i + 1 << " is the golden reply";
                }
            }
            EXPECT_TRUE(m_boxes.empty()) << "a successful broadcast shows nothing";
            EXPECT_TRUE(WaitForLoopbackDelivery());
            EXPECT_FALSE(client.Receive(0)) << "exactly five replies a Configure";
        },
        kNetwork);
}

// Another socket holding port 67: the bind fails with WSAEADDRINUSE, which
// the table does not name.
TEST_F(SendConfigurationTest, PortHeldByAnotherSocketIsABindError) {
    netns::InPrivateNetwork(
        [&] {
            UdpPeer holder("0.0.0.0", 67);
            ASSERT_TRUE(holder.ok()) << holder.error();
            SetGoldenUnit();
            FillPacket(0xAA);

            EXPECT_EQ(Dialog().SendConfiguration(), -1);

            ExpectBoxes(StepBoxes(expected::kBindError, "Unrecognized Error", 4));
            EXPECT_EQ(ws::testing::CallSequence(),
                      testcalls::Then(testcalls::kBroadcastSetUp, testcalls::kCloseCleanup));
            EXPECT_EQ(ws::testing::CallLog()[3].error, WSAEADDRINUSE);
            EXPECT_EQ(ws::testing::StartCount(), 0);
            EXPECT_TRUE(std::all_of(std::begin(Dialog().m_packet), std::end(Dialog().m_packet),
                                    [](unsigned char b) { return b == 0xAA; }));
        },
        kNetwork);
}

// Without the privilege to bind ports below 1024 the bind is refused.
TEST_F(SendConfigurationTest, WithoutPortPrivilegeTheBindIsRefused) {
    netns::InPrivateNetwork(
        [&] {
            const std::string dropped = privileges::DropPortPrivilege();
            ASSERT_TRUE(dropped.empty()) << dropped;
            SetGoldenUnit();

            EXPECT_EQ(Dialog().SendConfiguration(), -1);

            ExpectBoxes(StepBoxes(expected::kBindError, "WSAEACCES:", 4));
            EXPECT_EQ(ws::testing::StartCount(), 0);
        },
        kNetwork);
}

}  // namespace
}  // namespace nettest
