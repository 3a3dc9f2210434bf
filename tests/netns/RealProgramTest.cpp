// The real program, driven as a user drives it: the Qt build's tarvelo on
// the offscreen platform, run in the tool's namespace with the user script of
// tests/tool/app/process preloaded into it, which chooses Admin > Configure,
// types the fields, presses Go, answers every box (and for Verify, chooses
// Admin > Verify and answers its boxes too) and ends the program by
// Admin > Exit. Configure on a machine on three networks (ThreeLinks.h);
// Verify against the unit's agent, no agent, or another sender.
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PrivateNetworkTest.h"
#include "SnmpAgent.h"
#include "ThreeLinks.h"
#include "FakeUnit.h"
#include "VerifyUnitSide.h"
#include "Waiting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace netns {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr auto kProgramLimit = std::chrono::seconds(120);  // only a hung program gets here
constexpr const char* kOfferedAddress = "10.77.0.20";
constexpr int kSends = 5;

struct RealRow {
    const char* name;
    Layout layout;
    bool officeRefuses;  // a packet filter drops the replies on the office's link
};

void PrintTo(const RealRow& row, std::ostream* os) { *os << row.name; }

const RealRow kRealRows[] = {
    {"UnitLinkAddressedInTheUnitsNetwork", Layout::ThreeNetworks, false},
    {"UnitLinkWithNoAddress", Layout::ThreeNetworksUnitUnaddressed, false},
    {"OfficeLinkRefusesUnitLinkTakes", Layout::ThreeNetworks, true},
};

// What the user script reported: "name=value" lines, in order.
std::vector<std::pair<std::string, std::string>> Reports(const std::string& output) {
    std::vector<std::pair<std::string, std::string>> reports;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (const auto eq = line.find('='); eq != std::string::npos)
            reports.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    return reports;
}

std::vector<std::string> Values(const std::vector<std::pair<std::string, std::string>>& reports,
                                const std::string& name) {
    std::vector<std::string> values;
    for (const auto& [key, value] : reports)
        if (key == name) values.push_back(value);
    return values;
}

RunResult RunScript(PrivateNetwork& network, const TempDir& dir, const char* script, const typed::Fields& fields,
                    bool verifyInside = false);

class RealProgram : public PrivateNetworkTest, public ::testing::WithParamInterface<RealRow> {
protected:
    Layout NetworkLayout() const override { return GetParam().layout; }

    // The program run to its end in T with the user's fields.
    // Inside each box of a refused send the user also chooses Verify, which
    // is refused: the re-entry row of the program people run.
    RunResult RunConfigure(const typed::Fields& fields) {
        return RunScript(Network(), Dir(), "configure", fields, GetParam().officeRefuses);
    }
};

// With `verifyInside`, the user chooses Verify inside each box of Configure.
RunResult RunScript(PrivateNetwork& network, const TempDir& dir, const char* script, const typed::Fields& fields,
                    bool verifyInside) {
    Launch launch;
    launch.argv = network.InTool({TARVELO_PROGRAM});
    launch.environment = {"HOME=" + dir.Path(),
                          "QT_QPA_PLATFORM=offscreen",
                          std::string("LD_PRELOAD=") + TARVELO_USER_SCRIPT_MODULE,
                          std::string("TARVELO_USER_SCRIPT=") + script,
                          "TARVELO_CONFIGURE_FIELDS=" + typed::Line(fields),
                          std::string("TARVELO_VERIFY_INSIDE=") + (verifyInside ? "1" : "0"),
                          "DISPLAY=",
                          "WAYLAND_DISPLAY="};
    launch.workingDirectory = dir.Path();
    return RunProgram(launch, kProgramLimit);
}

TEST_P(RealProgram, ConfigureReachesEveryLinkThatIsUp) {
    const RealRow& row = GetParam();
    ThreeLinks links(Network(), Dir());
    ASSERT_EQ(links.Start(), "");
    if (row.officeRefuses) {
        bool noFilter = false;
        if (const std::string error = links.Refuse(links.office, &noFilter); !error.empty()) {
            if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
            FAIL() << error;
        }
    }
    const typed::Fields fields = Network().UnitFields(kOfferedAddress, /*capitals=*/true);

    const RunResult run = RunConfigure(fields);

    ASSERT_EQ(run.exitCode, 0) << run.Both();
    const auto reports = Reports(run.output);
    EXPECT_THAT(Values(reports, "error"), IsEmpty()) << run.Both();
    EXPECT_THAT(Values(reports, "steps"), ElementsAreArray({"1"})) << "the dialog was filled in and Go pressed";
    std::vector<std::string> boxes;
    if (row.officeRefuses)
        for (int i = 0; i < kSends; ++i) boxes.insert(boxes.end(), {expected::kSendtoFailure, "WSAEACCES:"});
    EXPECT_EQ(Values(reports, "box"), boxes) << run.Both();
    // No probe ran inside a box: its port was never bound there.
    EXPECT_EQ(Values(reports, "inside"), std::vector<std::string>(row.officeRefuses ? boxes.size() : 0, "free"));

    const auto golden = typed::GoldenReply(fields);
    ExpectFiveGoldenReplies(links.RepliesOn(links.unit), golden);
    if (row.officeRefuses) {
        EXPECT_THAT(links.RepliesOn(links.office), IsEmpty());
    } else {
        ExpectFiveGoldenReplies(links.RepliesOn(links.office), golden);
    }
    links.ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeNetworks, RealProgram, ::testing::ValuesIn(kRealRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Verify after a Configure that gave the unit's address: the outcome, shown
// while the probe's own socket still holds its port (it is closed once the
// box is answered).
class RealVerify : public PrivateNetworkTest, public ::testing::WithParamInterface<ProgramVerifyRow> {};

TEST_P(RealVerify, TellsWhetherTheUnitAnswered) {
    const ProgramVerifyRow& row = GetParam();
    GiveUnitAddress(plan::kUnitAddress);
    GiveUnitAddress(plan::kThirdAddress);
    VerifyUnitSide unitSide(Network(), Dir());
    ASSERT_EQ(unitSide.Start(row, kProgramLimit), "");

    const RunResult run = RunScript(Network(), Dir(), "verify", Network().UnitFields(plan::kUnitAddress, true));
    const std::size_t otherSent = unitSide.SentByTheOther();

    ASSERT_EQ(run.exitCode, 0) << run.Both();
    const auto reports = Reports(run.output);
    EXPECT_THAT(Values(reports, "error"), IsEmpty()) << run.Both();
    EXPECT_THAT(Values(reports, "box"), ElementsAreArray({row.result})) << run.Both();
    EXPECT_THAT(Values(reports, "probeport"), ElementsAreArray({"held"}))
        << "the outcome comes from the probe's own socket";
    if (row.thirdAddressSends) {
        EXPECT_EQ(otherSent, 1u) << unitSide.SenderLog();
    }
}

INSTANTIATE_TEST_SUITE_P(UnitSide, RealVerify, ::testing::ValuesIn(kProgramVerifyRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netns
