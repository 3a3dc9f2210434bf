// The end-to-end scenarios of the Linux build with the Windows build: the
// tool's code cross-built as tarvelo_flow.exe, run under Wine inside the
// tool's namespace T, against the fake unit, Debian's snmpd and a capture
// in the unit's namespace U (tests/netns); and the shipped tarvelo.exe itself
// at its real window, with the direct Windows Sockets calls it links.
// Skipped with the reason without root (ip netns) or without the Windows
// tree's pieces.
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "GoldenPackets.h"
#include "NetworkPlan.h"
#include "PacketCapture.h"
#include "PrivateNetworkTest.h"
#include "RawUdp.h"
#include "SnmpAgent.h"
#include "ThreeLinks.h"
#include "FakeUnit.h"
#include "Waiting.h"
#include "VerifyUnitSide.h"
#include "WholeStory.h"
#include "WineFlow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace netns {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using expected::kProbeCaption;
using expected::kUnitActive;
using expected::kUnitNotActive;
using story::kOfferedAddress;
constexpr auto kArrival = std::chrono::milliseconds(10000);
constexpr long long kProbeWaitMs = 2000;
constexpr std::size_t kRepliesPerConfigure = 5;
constexpr std::size_t kMostReceives = 200;
constexpr std::uint16_t kSentinelPort = 6767;
constexpr int kAccessRefused = 10013;  // WSAEACCES, what a packet filter's refusal is

const std::vector<std::string> kOneBroadcast{"WSAStartup", "socket", "setsockopt", "bind",        "sendto",    "sendto",
                                             "sendto",     "sendto", "sendto",     "closesocket", "WSACleanup"};

std::vector<std::string> Names(const std::vector<wine::Call>& calls) {
    std::vector<std::string> names;
    for (const auto& c : calls) names.push_back(c.name);
    return names;
}

std::vector<std::string> Texts(const std::vector<wine::Box>& boxes) {
    std::vector<std::string> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

class WineFlowTest : public PrivateNetworkTest {
protected:
    void SetUp() override {
        m_setup = wine::SetupFromEnvironment();
        if (!m_setup.missing.empty())
            GTEST_SKIP() << m_setup.missing << " is not set: run these through the Windows tree's CTest";
        PrivateNetworkTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_run = std::make_unique<wine::FlowRun>(m_setup, Network(), Dir());
    }
    void TearDown() override {
        m_run.reset();  // the wineserver goes before the namespaces
        PrivateNetworkTest::TearDown();
    }

    // The unit's fields as a user types them: U's hardware address in upper
    // case, the given address in the plan's subnet, T as the gateway.
    std::vector<std::string> UnitFields(const std::string& ipAddress) {
        return typed::Texts(Network().UnitFields(ipAddress, /*capitals=*/true));
    }
    static std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    }
    std::vector<std::string> ConfigureCommand(const std::string& command, const std::string& ipAddress) {
        return Then({command}, UnitFields(ipAddress));
    }

    std::vector<unsigned char> Golden(const std::string& ipAddress) {
        return typed::GoldenReply(Network().UnitFields(ipAddress));
    }

    // What the fake unit took from port 67 up to a sentinel broadcast sent
    // after the tool's run: once the sentinel is in, everything before is.
    std::vector<ReceivedDatagram> RepliesReceived(FakeUnit& fakeUnit) {
        RawUdp sentinel("0.0.0.0", kSentinelPort, /*broadcast=*/true);
        EXPECT_EQ(sentinel.SendTo(plan::kLimitedBroadcast, plan::kBootpClientPort, {0x53}), 0);
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const auto& d : fakeUnit.Record().datagrams)
                    if (d.fromPort == kSentinelPort) return true;
                return false;
            },
            kArrival))
            << fakeUnit.Log();
        std::vector<ReceivedDatagram> replies;
        for (auto& d : fakeUnit.Record().datagrams)
            if (d.fromPort != kSentinelPort) replies.push_back(std::move(d));
        return replies;
    }

    wine::Setup m_setup;
    std::unique_ptr<wine::FlowRun> m_run;
};

TEST_F(WineFlowTest, ConfigureBroadcastsFiveGoldenReplies) {
    FakeUnit fakeUnit(Network(), Dir());
    ASSERT_EQ(fakeUnit.Listen(), "");
    wine::Report report;
    ASSERT_EQ(m_run->Run(ConfigureCommand("configure", kOfferedAddress), report), "");

    ASSERT_EQ(report.commands.size(), 1u) << report.text;
    EXPECT_TRUE(report.commands[0].taken);
    EXPECT_THAT(report.boxes, IsEmpty()) << report.text;
    EXPECT_EQ(Names(report.commands[0].calls), kOneBroadcast) << report.text;
    EXPECT_EQ(report.startCount, 0);

    const auto replies = RepliesReceived(fakeUnit);
    ASSERT_EQ(replies.size(), kRepliesPerConfigure) << fakeUnit.Log();
    const auto golden = Golden(kOfferedAddress);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE("datagram " + std::to_string(i + 1));
        EXPECT_EQ(replies[i].fromAddress, plan::kToolAddress);
        EXPECT_EQ(replies[i].fromPort, plan::kBootpServerPort);
        EXPECT_EQ(replies[i].toAddress, plan::kLimitedBroadcast);
        EXPECT_EQ(replies[i].bytes, golden);
    }
}

TEST_F(WineFlowTest, CancelSendsNothing) {
    FakeUnit fakeUnit(Network(), Dir());
    ASSERT_EQ(fakeUnit.Listen(), "");
    wine::Report report;
    ASSERT_EQ(m_run->Run(ConfigureCommand("cancel", kOfferedAddress), report), "");
    ASSERT_EQ(report.commands.size(), 1u) << report.text;
    EXPECT_THAT(report.commands[0].calls, IsEmpty());
    EXPECT_THAT(report.boxes, IsEmpty());
    EXPECT_THAT(RepliesReceived(fakeUnit), IsEmpty());
}

struct VerifyRow {
    const char* name;
    bool agent;
    bool toolsCommunity;
    bool thirdAddressSends;  // a datagram to port 10001 from another address during the wait
    const char* result;
};

void PrintTo(const VerifyRow& row, std::ostream* os) { *os << row.name; }

const VerifyRow kVerifyRows[] = {
    {"AgentWithTheToolsCommunity", true, true, false, kUnitActive},
    {"AgentWithAnotherCommunity", true, false, false, kUnitNotActive},
    {"NoAgent", false, false, false, kUnitNotActive},
    {"DatagramFromAThirdAddress", false, false, true, kUnitNotActive},
};

class WineVerify : public WineFlowTest, public ::testing::WithParamInterface<VerifyRow> {};

TEST_P(WineVerify, ReportsWhetherTheUnitAnswered) {
    const VerifyRow& row = GetParam();
    GiveUnitAddress(plan::kUnitAddress);
    GiveUnitAddress(plan::kThirdAddress);
    SnmpAgent agent(Network(), Dir());
    if (row.agent) {
        ASSERT_EQ(agent.Start(row.toolsCommunity ? ToolCommunity() : ToolCommunity() + "-other"), "");
    }
    FakeUnit sender(Network(), Dir(), "sender");
    if (row.thirdAddressSends) {
        ASSERT_EQ(sender.SendOnGo(plan::kThirdAddress, plan::kSnmpPort, plan::kToolAddress, plan::kProbeLocalPort), "");
    }

    ASSERT_EQ(m_run->Start(Then(ConfigureCommand("configure", plan::kUnitAddress), {"verify"})), "");
    if (row.thirdAddressSends) {
        // Once Verify has begun and its probe's socket is bound: inside the
        // probe's two-second wait.
        ASSERT_TRUE(m_run->Begun("verify", kArrival));
        ASSERT_TRUE(
            WaitUntil([] { return UdpPortBound(plan::kProbeLocalPort); }, kArrival, std::chrono::milliseconds(1)));
        sender.Go();
    }
    wine::Report report;
    ASSERT_EQ(m_run->Finish(report), "");

    ASSERT_EQ(report.commands.size(), 2u) << report.text;
    const wine::Command& verify = report.commands[1];
    EXPECT_TRUE(verify.taken);
    EXPECT_THAT(Texts(report.boxes), ElementsAre(row.result)) << report.text;
    ASSERT_EQ(report.boxes.size(), 1u);
    EXPECT_EQ(report.boxes[0].caption, kProbeCaption);
    EXPECT_FALSE(report.boxes[0].owned);
    EXPECT_GE(verify.milliseconds, kProbeWaitMs);
    EXPECT_EQ(report.startCount, 0);

    std::vector<int> receives;
    for (const auto& c : verify.calls)
        if (c.name == "recvfrom") receives.push_back(c.result);
    ASSERT_FALSE(receives.empty()) << report.text;
    ASSERT_LE(receives.size(), kMostReceives);
    if (std::string(row.result) == kUnitActive) {
        EXPECT_GT(receives.back(), 0) << "the last receive was the answer";
    } else {
        EXPECT_EQ(receives.size(), kMostReceives) << "every attempt made, none more";
    }
    if (row.thirdAddressSends) {
        EXPECT_EQ(sender.Record().sent.size(), 1u) << sender.Log();
        // The datagram arrived during the wait and took one of the attempts.
        EXPECT_EQ(std::count_if(receives.begin(), receives.end(), [](int n) { return n > 0; }), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(UnitSide, WineVerify, ::testing::ValuesIn(kVerifyRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Configure, the fake unit taking the reply and configuring itself, then
// Verify against snmpd there; the capture decoded by tshark.
TEST_F(WineFlowTest, ConfigureThenVerifyFindsTheUnitActive) {
    story::UnitSide side(Network(), Dir());
    ASSERT_EQ(side.Start(), "");

    const std::string goOn = Dir().File("unit-configured");
    ASSERT_EQ(m_run->Start(Then(ConfigureCommand("configure", kOfferedAddress),
                                {"await", wine::FlowRun::WindowsPath(goOn), "verify"})),
              "");
    const bool configured = WaitUntil([&] { return !side.unit.Record().configured.empty(); }, kArrival);
    WriteFile(goOn, "configured\n");
    wine::Report report;
    ASSERT_EQ(m_run->Finish(report), "");
    ASSERT_TRUE(configured) << side.unit.Log();
    EXPECT_THAT(side.unit.Record().configured, ElementsAre(story::kConfigured));

    ASSERT_EQ(report.commands.size(), 3u) << report.text;
    EXPECT_THAT(Texts(report.boxes), ElementsAre(kUnitActive)) << report.text;

    story::ExpectCapturedStory(side.capture, Network(), Dir());
}

// ---- A machine on three networks ----------------------------------------------

// T on the office network (the default route), on the unit's segment and on a
// third link that is down (ThreeLinks.h): the system's sockets under Wine, with
// the forwarding layer's broadcast on every interface.
struct LinksRow {
    const char* name;
    Layout layout;
    const char* refusingLink;  // "office", "unit" or none
};

void PrintTo(const LinksRow& row, std::ostream* os) { *os << row.name; }

const LinksRow kLinksRows[] = {
    {"UnitLinkAddressedInTheUnitsNetwork", Layout::ThreeNetworks, nullptr},
    {"UnitLinkWithNoAddress", Layout::ThreeNetworksUnitUnaddressed, nullptr},
    {"OfficeLinkRefusesUnitLinkTakes", Layout::ThreeNetworks, "office"},
    {"UnitLinkRefusesOfficeLinkTakes", Layout::ThreeNetworks, "unit"},
};

class WineThreeLinks : public WineFlowTest, public ::testing::WithParamInterface<LinksRow> {
protected:
    Layout NetworkLayout() const override { return GetParam().layout; }
};

// Each link that is up gets the five golden replies, the down one nothing;
// a link whose packet filter refuses them gets none, and each send shows its
// two boxes while the other link still gets all five.
TEST_P(WineThreeLinks, EveryLinkUpGetsTheRepliesAndARefusalIsShown) {
    const LinksRow& row = GetParam();
    ThreeLinks links(Network(), Dir());
    ASSERT_EQ(links.Start(), "");
    const bool refusal = row.refusingLink != nullptr;
    Link& refusing = refusal && std::string(row.refusingLink) == "unit" ? links.unit : links.office;
    if (refusal) {
        bool noFilter = false;
        if (const std::string error = links.Refuse(refusing, &noFilter); !error.empty()) {
            if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
            FAIL() << error;
        }
    }

    wine::Report report;
    ASSERT_EQ(m_run->Run(ConfigureCommand("configure", kOfferedAddress), report), "");

    ASSERT_EQ(report.commands.size(), 1u) << report.text;
    EXPECT_TRUE(report.commands[0].taken);
    EXPECT_EQ(Names(report.commands[0].calls), kOneBroadcast) << report.text;
    EXPECT_EQ(report.startCount, 0);
    std::vector<std::string> boxes;
    for (const auto& call : report.commands[0].calls) {
        if (call.name != "sendto") continue;
        if (refusal) {
            EXPECT_EQ(call.result, -1) << report.text;
            EXPECT_EQ(call.error, kAccessRefused) << report.text;
            boxes.insert(boxes.end(), {expected::kSendtoFailure, "WSAEACCES:"});
        } else {
            EXPECT_EQ(call.result, int(golden::kBootpReplySize)) << report.text;
        }
    }
    EXPECT_EQ(Texts(report.boxes), boxes) << report.text;
    for (const auto& box : report.boxes) EXPECT_FALSE(box.owned);

    const auto golden = Golden(kOfferedAddress);
    for (Link* link : {&links.office, &links.unit}) {
        SCOPED_TRACE(link->name);
        if (refusal && link == &refusing) {
            EXPECT_THAT(links.RepliesOn(*link), IsEmpty());
        } else {
            ExpectFiveGoldenReplies(links.RepliesOn(*link), golden);
        }
    }
    links.ExpectNothingOnTheDownLink();
}

INSTANTIATE_TEST_SUITE_P(ThreeNetworks, WineThreeLinks, ::testing::ValuesIn(kLinksRows),
                         [](const auto& info) { return std::string(info.param.name); });

class WineLinkPluggedIn : public WineFlowTest {
protected:
    Layout NetworkLayout() const override { return Layout::ThreeNetworks; }
};

// The interfaces are read for each Configure: a link that has come up since
// the last one gets the next one's replies.
TEST_F(WineLinkPluggedIn, GetsTheNextConfiguresReplies) {
    ThreeLinks links(Network(), Dir());
    ASSERT_EQ(links.Start(), "");
    constexpr const char* kSecondAddress = "10.77.0.21";
    const std::string goOn = Dir().File("link-plugged-in");
    ASSERT_EQ(m_run->Start(Then(
                  Then(ConfigureCommand("configure", kOfferedAddress), {"await", wine::FlowRun::WindowsPath(goOn)}),
                  ConfigureCommand("configure", kSecondAddress))),
              "");
    ASSERT_TRUE(m_run->Begun("await", kArrival));
    ExpectFiveGoldenReplies(links.RepliesOn(links.unit), Golden(kOfferedAddress));
    links.ExpectNothingOnTheDownLink();
    const std::string plugged = links.PlugInTheDownLink();
    WriteFile(goOn, "plugged in\n");
    wine::Report report;
    ASSERT_EQ(m_run->Finish(report), "");
    ASSERT_EQ(plugged, "");

    ASSERT_EQ(report.commands.size(), 3u) << report.text;
    EXPECT_THAT(report.boxes, IsEmpty()) << report.text;
    ExpectFiveGoldenReplies(links.RepliesOn(links.down), Golden(kSecondAddress));
    const auto unitReplies = links.RepliesOn(links.unit);
    ASSERT_EQ(unitReplies.size(), 2 * kRepliesPerConfigure) << report.text;
    ExpectFiveGoldenReplies({unitReplies.begin() + long(kRepliesPerConfigure), unitReplies.end()},
                            Golden(kSecondAddress));
}

// ---- The shipped program ---------------------------------------------------------

// tarvelo.exe itself, as people run it, at its real window (WindowUser.cpp):
// Configure, and Verify after it.
class Shipped : public WineFlowTest {
protected:
    std::string Run(const std::vector<std::string>& arguments, wine::ShippedReport& report) {
        return wine::RunShipped(m_setup, Network(), Dir(), arguments, report);
    }
};

TEST_F(Shipped, ConfigureBroadcastsFiveGoldenReplies) {
    FakeUnit fakeUnit(Network(), Dir());
    ASSERT_EQ(fakeUnit.Listen(), "");
    wine::ShippedReport report;
    ASSERT_EQ(Run(ConfigureCommand("configure", kOfferedAddress), report), "");

    EXPECT_THAT(report.errors, IsEmpty()) << report.text;
    EXPECT_THAT(report.boxes, IsEmpty()) << report.text;
    EXPECT_EQ(report.exitCode, 0) << report.text;
    const auto replies = RepliesReceived(fakeUnit);
    ASSERT_EQ(replies.size(), kRepliesPerConfigure) << fakeUnit.Log();
    const auto golden = Golden(kOfferedAddress);
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.fromAddress, plan::kToolAddress);
        EXPECT_EQ(reply.fromPort, plan::kBootpServerPort);
        EXPECT_EQ(reply.toAddress, plan::kLimitedBroadcast);
        EXPECT_EQ(reply.bytes, golden);
    }
}

// How long the program under Wine may take to bind the probe's port: only a
// fault waits this long.
constexpr auto kProgramBindLimit = std::chrono::milliseconds(60000);

class ShippedVerify : public Shipped, public ::testing::WithParamInterface<ProgramVerifyRow> {};

// The outcome under the probe's caption, shown while the probe's own socket
// still holds its port (it is closed once the box is answered).
TEST_P(ShippedVerify, TellsWhetherTheUnitAnswered) {
    const ProgramVerifyRow& row = GetParam();
    GiveUnitAddress(plan::kUnitAddress);
    GiveUnitAddress(plan::kThirdAddress);
    VerifyUnitSide unitSide(Network(), Dir());
    ASSERT_EQ(unitSide.Start(row, kProgramBindLimit), "");
    wine::ShippedReport report;
    const std::string ran = Run(Then(ConfigureCommand("configure", plan::kUnitAddress), {"verify"}), report);
    const std::size_t otherSent = unitSide.SentByTheOther();
    ASSERT_EQ(ran, "");

    EXPECT_THAT(report.errors, IsEmpty()) << report.text;
    EXPECT_THAT(Texts(report.boxes), ElementsAre(row.result)) << report.text;
    ASSERT_EQ(report.boxes.size(), 1u);
    EXPECT_EQ(report.boxes[0].caption, kProbeCaption);
    EXPECT_THAT(report.probePort, ElementsAre("held")) << "the outcome comes from the probe's own socket";
    EXPECT_EQ(report.exitCode, 0) << report.text;
    if (row.thirdAddressSends) {
        EXPECT_EQ(otherSent, 1u) << unitSide.SenderLog();
    }
}

INSTANTIATE_TEST_SUITE_P(UnitSide, ShippedVerify, ::testing::ValuesIn(kProgramVerifyRows),
                         [](const auto& info) { return std::string(info.param.name); });

class ShippedThreeLinks : public Shipped {
protected:
    Layout NetworkLayout() const override { return Layout::ThreeNetworks; }
};

// A link whose packet filter refuses the replies: each send shows its two
// boxes, under the default caption, and the unit's link still gets all five.
// Inside each box the user chooses Verify, which is refused: no probe runs
// there (the re-entry row of the program people run).
TEST_F(ShippedThreeLinks, ARefusedSendShowsItsBoxes) {
    ThreeLinks links(Network(), Dir());
    ASSERT_EQ(links.Start(), "");
    bool noFilter = false;
    if (const std::string error = links.Refuse(links.office, &noFilter); !error.empty()) {
        if (noFilter) GTEST_SKIP() << "no packet filter in the tool's namespace: " << error;
        FAIL() << error;
    }
    wine::ShippedReport report;
    ASSERT_EQ(Run(Then(ConfigureCommand("configure", kOfferedAddress), {"inside"}), report), "");

    EXPECT_THAT(report.errors, IsEmpty()) << report.text;
    std::vector<std::string> boxes;
    for (std::size_t i = 0; i < kRepliesPerConfigure; ++i)
        boxes.insert(boxes.end(), {expected::kSendtoFailure, "WSAEACCES:"});
    EXPECT_EQ(Texts(report.boxes), boxes) << report.text;
    // The default caption: the program file's name without its extension.
    const std::string caption = std::filesystem::path(m_setup.programExe).stem().string();
    for (const auto& box : report.boxes) EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(report.inside, std::vector<std::string>(boxes.size(), "free")) << report.text;
    EXPECT_EQ(report.exitCode, 0) << report.text;
    EXPECT_THAT(links.RepliesOn(links.office), IsEmpty());
    ExpectFiveGoldenReplies(links.RepliesOn(links.unit), Golden(kOfferedAddress));
}

}  // namespace
}  // namespace netns
