// Tests that use InPrivateNetwork in each way it must handle, run one at a
// time by InPrivateNetworkTest, which reads their outcome and output: this
// program is not a test suite of its own.
#include "InPrivateNetwork.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <stdexcept>

namespace {

void FailsFatally() { ASSERT_TRUE(false) << "the helper's assertion"; }

TEST(Scenario, Passes) {
    netns::InPrivateNetwork([] { EXPECT_TRUE(netns::InsidePrivateNetwork()); });
}

TEST(Scenario, Fails) {
    netns::InPrivateNetwork([] {
        SCOPED_TRACE("the traced step");
        EXPECT_EQ(1 + 1, 3) << "the first expectation";
        ADD_FAILURE() << "the second failure";
    });
}

TEST(Scenario, AssertionStops) {
    netns::InPrivateNetwork([] {
        ASSERT_TRUE(false) << "the assertion";
        ADD_FAILURE() << "reached after the assertion";
    });
}

TEST(Scenario, FatalFailureOfAHelperIsSeen) {
    netns::InPrivateNetwork([] {
        ASSERT_NO_FATAL_FAILURE(FailsFatally());
        ADD_FAILURE() << "reached after the helper";
    });
}

TEST(Scenario, EarlierFailureIsNotRepeated) {
    ADD_FAILURE() << "the failure before the call";
    netns::InPrivateNetwork([] {});
}

TEST(Scenario, Skips) {
    netns::InPrivateNetwork([] { GTEST_SKIP() << "the piece's reason"; });
}

TEST(Scenario, Throws) {
    netns::InPrivateNetwork([] { throw std::runtime_error("thrown from the piece"); });
}

TEST(Scenario, OneCpuReachesTheChild) {
    netns::Options options;
    options.oneCpu = true;
    netns::InPrivateNetwork(
        [] {
            cpu_set_t set;
            CPU_ZERO(&set);
            ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
            EXPECT_EQ(CPU_COUNT(&set), 1) << "CPUs allowed in the child";
        },
        options);
}

}  // namespace
