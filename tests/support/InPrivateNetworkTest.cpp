// A piece written with GoogleTest assertions, run in a private network: its
// failures (where they were made, with their traces) fail the test once, its
// skip skips it, a failed assertion stops it, and the options reach it. Each
// case runs one test of the scenario program and reads what it printed.
#include "Namespace.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Ran {
    int status = -1;  // exit status of the scenario program
    std::string output;
};

Ran RunScenario(const std::string& name) {
    const std::string command =
        std::string(TARVELO_BRIDGE_SCENARIOS) + " --gtest_color=no --gtest_filter=Scenario." + name + " 2>&1";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
    return ran;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

struct Case {
    const char* scenario;
    int status;  // 0: passed or skipped, 1: failed
    std::vector<const char*> shown;
    std::vector<const char*> notShown;
    int crossedFailures;  // times "inside the private network" is reported
};

const Case kCases[] = {
    {"Passes", 0, {"[  PASSED  ] 1 test"}, {"[  FAILED  ]"}, 0},
    {"Fails",
     1,
     {"BridgeScenarios.cpp:", "the first expectation", "the traced step", "the second failure", "[  FAILED  ]"},
     {},
     1},
    {"AssertionStops", 1, {"the assertion"}, {"reached after the assertion"}, 1},
    {"FatalFailureOfAHelperIsSeen", 1, {"the helper's assertion"}, {"reached after the helper"}, 1},
    {"EarlierFailureIsNotRepeated", 1, {"the failure before the call"}, {}, 0},
    {"Skips", 0, {"[  SKIPPED ]", "the piece's reason"}, {"[  FAILED  ]"}, 0},
    {"Throws", 1, {"exception in the private network: thrown from the piece"}, {}, 1},
    {"OneCpuReachesTheChild", 0, {"[  PASSED  ] 1 test"}, {"CPUs allowed in the child"}, 0},
};

class InPrivateNetworkTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        const netns::Run trial = netns::RunInPrivateNetwork([](netns::ChildReport&) {});
        if (!trial.networkMade) GTEST_SKIP() << trial.text;
    }
};

TEST_P(InPrivateNetworkTest, OutcomeAndOutputOfTheScenario) {
    const Case& c = GetParam();
    const Ran ran = RunScenario(c.scenario);
    SCOPED_TRACE(ran.output);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(Occurrences(ran.output, "[ RUN      ]"), 1u) << "the filter chose one scenario";
    for (const char* text : c.shown) EXPECT_NE(ran.output.find(text), std::string::npos) << text;
    for (const char* text : c.notShown) EXPECT_EQ(ran.output.find(text), std::string::npos) << text;
    EXPECT_EQ(Occurrences(ran.output, "inside the private network:"), std::size_t(c.crossedFailures));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, InPrivateNetworkTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
