// What the tests of net/ share: a parameter record of their own, every
// message box recorded (with the number of socket calls made before it), the
// socket layer's log and injected failures reset around each test, and the
// private network the pieces that broadcast or bind privileged ports run in.
#pragma once

#include "DialogFields.h"
#include "InPrivateNetwork.h"
#include "RecordedBoxes.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nettest {

// The default caption the tests give the framework, so that a box without a
// caption of its own is told apart from the probe's "Tarvelo".
inline constexpr const char kAppName[] = "UNITTOOL";

using testboxes::CountCalls;
using testboxes::ExpectedBox;
using testboxes::ShownBox;

// The private network of these tests (see WaitForLoopbackDelivery for the
// order it keeps).
inline constexpr netns::Options kNetwork = netns::kLoopbackBroadcast;

// A UdpPeer that must be bound: where a piece runs on the host's loopback
// (a HostFallback) and the port cannot be had there, the test is skipped with
// the reason; inside a private network that is a failure.
#define REQUIRE_BOUND(peer)                                                                 \
    do {                                                                                    \
        if (!(peer).ok() && !netns::InsidePrivateNetwork()) GTEST_SKIP() << (peer).error(); \
        ASSERT_TRUE((peer).ok()) << (peer).error();                                         \
    } while (0)

// The two boxes of a failed step, after the given number of socket calls.
inline std::vector<ExpectedBox> StepBoxes(const char* step, const char* error, std::size_t callsBefore) {
    return {{step, nullptr, callsBefore}, {error, nullptr, callsBefore}};
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CUnitParamsDialog& Dialog() { return *m_dialog; }
    // Stores a unit's well-formed fields as an accepted press of Go would; by
    // default the example unit, the golden reply's.
    void SetUnit(const typed::Fields& fields);
    void SetGoldenUnit() { SetUnit(typed::GoldenUnit()); }
    void FillPacket(unsigned char value);

    // Each box shown so far matches: text, caption, MB_OK, no owner, order.
    void ExpectBoxes(const std::vector<ExpectedBox>& expected) const;

    std::vector<ShownBox> m_boxes;

private:
    std::unique_ptr<CUnitParamsDialog> m_dialog;
};

}  // namespace nettest
