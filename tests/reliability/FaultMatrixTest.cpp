// The fault matrix: every failure row of SendConfiguration (five) and of
// StartProbe (six), each made to fail by injection with codes that the
// error table names and codes that it does not, and the broadcast's send
// row with the failed sends in three patterns. Each case checks the boxes in
// order (and how many socket calls precede each), the calls made (so the
// releases and their order), the result, the start count back at 0 and the
// packet buffer, untouched where the failure came before it was written. A
// probe's failed start is followed by the collection, which then only says
// "The Unit is not Active".
//
// Every case runs twice: on a parameter record of its own, calling the
// operation directly (result included), and as the user meets it, through
// the frame's Configure (the dialog accepted) or Verify (the wait included).
// Both run inside a private network, where the sends that are not made to
// fail broadcast over its loopback.
#include "FaultRow.h"
#include "GoldenPackets.h"
#include "StartedShell.h"

#include <InPrivateNetwork.h>

#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reliability {
namespace {

using namespace testshell;

using C = ws::testing::Call;

using testcalls::BroadcastSends;
using testcalls::First;
using testcalls::kBroadcastSetUp;
using testcalls::kCleanup;
using testcalls::kCloseCleanup;
using testcalls::kNoRelease;
using testcalls::kProbeStart;
using testfaults::Command;
using testfaults::FaultRow;

const FaultRow kRows[] = {
    {"ConfigureStartup", Command::Configure, C::WSAStartup, expected::kWsaStartupFailed, First(kBroadcastSetUp, 1),
     kNoRelease},
    {"ConfigureSocket", Command::Configure, C::socket, expected::kInvalidSocket, First(kBroadcastSetUp, 2), kCleanup},
    {"ConfigureBroadcastOption", Command::Configure, C::setsockopt, expected::kSocketOptionsFailed,
     First(kBroadcastSetUp, 3), kCloseCleanup},
    {"ConfigureBind", Command::Configure, C::bind, expected::kBindError, First(kBroadcastSetUp, 4), kCloseCleanup},
    {"ConfigureSend", Command::Configure, C::sendto, expected::kSendtoFailure, BroadcastSends(), kCloseCleanup},
    {"ProbeStartup", Command::Verify, C::WSAStartup, expected::kWsaStartupFailed, First(kProbeStart, 1), kNoRelease},
    {"ProbeSocket", Command::Verify, C::socket, expected::kInvalidSocket, First(kProbeStart, 2), kCleanup},
    {"ProbeBroadcastOption", Command::Verify, C::setsockopt, expected::kSocketOptionsFailed, First(kProbeStart, 3),
     kCloseCleanup},
    {"ProbeNonBlocking", Command::Verify, C::ioctlsocket, expected::kSocketOptionsFailed, First(kProbeStart, 4),
     kCloseCleanup},
    {"ProbeBind", Command::Verify, C::bind, expected::kBindError, First(kProbeStart, 5), kCloseCleanup},
    {"ProbeSend", Command::Verify, C::sendto, expected::kSendtoFailure, First(kProbeStart, 6), kCloseCleanup},
};

// A code injected, its name in the cases' names, and what the error box says
// of it.
struct ErrorCode {
    int code;
    const char* name;
    const char* text;
};

// For each call, the codes it is made to fail with: first those the error
// table names, then those it does not.
struct CallErrors {
    C call;
    std::vector<ErrorCode> codes;
};

const CallErrors kErrors[] = {
    {C::WSAStartup,
     {{WSAEINPROGRESS, "WSAEINPROGRESS", "WSAEINPROGRESS:"},
      {WSASYSNOTREADY, "WSASYSNOTREADY", expected::kUnrecognizedError},
      {WSAVERNOTSUPPORTED, "WSAVERNOTSUPPORTED", expected::kUnrecognizedError}}},
    {C::socket, {{WSAEMFILE, "WSAEMFILE", "WSAEMFILE:"}, {WSAEINVAL, "WSAEINVAL", expected::kUnrecognizedError}}},
    {C::setsockopt,
     {{WSAENOBUFS, "WSAENOBUFS", "WSAENOBUFS"}, {WSAENOPROTOOPT, "WSAENOPROTOOPT", expected::kUnrecognizedError}}},
    {C::ioctlsocket,
     {{WSAENOTSOCK, "WSAENOTSOCK", "WSAENOTSOCK:"}, {WSAEINVAL, "WSAEINVAL", expected::kUnrecognizedError}}},
    {C::bind, {{WSAEACCES, "WSAEACCES", "WSAEACCES:"}, {WSAEADDRINUSE, "WSAEADDRINUSE", expected::kUnrecognizedError}}},
    {C::sendto,
     {{WSAENETUNREACH, "WSAENETUNREACH", "WSAENETUNREACH:"},
      {WSAENOBUFS, "WSAENOBUFS", "WSAENOBUFS"},
      {WSAEACCES, "WSAEACCES", "WSAEACCES:"},
      {WSAEHOSTUNREACH, "WSAEHOSTUNREACH", expected::kUnrecognizedError}}},
};

const CallErrors& ErrorsOf(C call) {
    return *std::find_if(std::begin(kErrors), std::end(kErrors),
                         [call](const CallErrors& e) { return e.call == call; });
}

// One case of the matrix.
struct FaultCase {
    std::string name;
    const FaultRow* row;
    ErrorCode error;
    std::vector<int> failedSends;  // the broadcast's send row: which of the five fail
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

// Each row with each code of its call; the broadcast's send row also with
// each pattern of failed sends.
std::vector<FaultCase> AllCases() {
    const std::vector<std::pair<const char*, std::vector<int>>> sendPatterns = {
        {"AllFive", {0, 1, 2, 3, 4}}, {"Third", {2}}, {"FirstAndLast", {0, 4}}};
    std::vector<FaultCase> cases;
    for (const FaultRow& row : kRows) {
        for (const ErrorCode& error : ErrorsOf(row.failing).codes) {
            const std::string name = std::string(row.name) + error.name;
            if (testfaults::IsBroadcastSend(row)) {
                for (const auto& [pattern, sends] : sendPatterns) cases.push_back({name + pattern, &row, error, sends});
            } else {
                cases.push_back({name, &row, error, {}});
            }
        }
    }
    return cases;
}

const std::vector<FaultCase> kCases = AllCases();

bool IsBroadcastSendRow(const FaultCase& c) { return testfaults::IsBroadcastSend(*c.row); }

void Inject(const FaultCase& c) {
    if (IsBroadcastSendRow(c)) {
        // Send k fails: k sends go through before it.
        for (int k : c.failedSends) ws::testing::FailCall(C::sendto, c.error.code, k);
    } else {
        ws::testing::FailCall(c.row->failing, c.error.code);
    }
}

// The operation's own calls and boxes (the probe's collection not included).
std::vector<C> ExpectedCalls(const FaultCase& c) { return testfaults::ExpectedCalls(*c.row); }

std::vector<ExpectedBox> ExpectedBoxes(const FaultCase& c) {
    return testfaults::FailureBoxes(*c.row, c.error.text, c.failedSends);
}

int ExpectedResult(const FaultCase& c) { return IsBroadcastSendRow(c) ? 0 : -1; }

constexpr unsigned char kOldPacket = 0xAA;

// What the packet buffer must hold afterwards: untouched, or the datagram the
// operation writes over it, from the golden packets for the unit's fields.
std::vector<unsigned char> ExpectedPacket(const FaultCase& c, const typed::Fields& unit) {
    std::vector<unsigned char> packet(CUnitParamsDialog::kPacketSize, kOldPacket);
    if (c.row->failing != C::sendto) return packet;
    if (c.row->command == Command::Configure) return typed::GoldenReply(unit);
    const auto request =
        golden::ProbeRequestFor(std::string_view(settings::kProbeCommunity.data(), settings::kProbeCommunity.size()));
    std::copy(request.begin(), request.end(), packet.begin());
    return packet;
}

// The failing call left the injected code; every socket released is the one
// that was made.
void ExpectCallRecords(const FaultCase& c) {
    const auto log = ws::testing::CallLog();
    SOCKET made = INVALID_SOCKET;
    std::size_t failures = 0;
    for (const auto& record : log) {
        if (record.call == C::socket && record.result == 0) made = record.socket;
        if (record.call == C::closesocket) {
            EXPECT_EQ(record.socket, made) << "the socket closed is the one made";
        }
        if (record.call == c.row->failing && record.error != 0) {
            EXPECT_EQ(record.error, c.error.code);
            ++failures;
        }
    }
    EXPECT_EQ(failures, IsBroadcastSendRow(c) ? c.failedSends.size() : 1u);
    std::size_t starts = 0;
    for (const auto& record : log)
        if (record.call == C::WSAStartup && record.result == 0) ++starts;
    EXPECT_EQ(CountCalls(C::WSACleanup), starts) << "one WSACleanup for each WSAStartup that worked";
}

class FaultMatrix : public StartedShell, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        StartedShell::SetUp();
    }

    // The record as an accepted press of Go leaves it: each field through
    // its parser, in the order Go reads them.
    void Accept(CUnitParamsDialog& record) {
        for (const typed::Field* f : typed::InGoOrder()) {
            const CString text(m_unit.*f->text);
            const int result = f->id == IDC_HARDWARE_ADDRESS ? record.ParseHardwareAddress(text)
                                                              : record.ParseDottedAddress(text, f->id);
            ASSERT_EQ(result, 0) << f->name;
        }
        record.m_bAccepted = 1;
    }

    UnitFields m_unit;
};

TEST_P(FaultMatrix, OperationCalledDirectly) {
    const FaultCase& c = GetParam();
    netns::InPrivateNetwork(
        [&] {
            auto record = std::make_unique<CUnitParamsDialog>();
            Accept(*record);
            std::fill(std::begin(record->m_packet), std::end(record->m_packet), kOldPacket);
            const std::vector<unsigned char> packet = ExpectedPacket(c, m_unit);
            Inject(c);

            const int result =
                c.row->command == Command::Configure ? record->SendConfiguration() : record->StartProbe();

            EXPECT_EQ(result, ExpectedResult(c));
            ExpectBoxes(ExpectedBoxes(c));
            EXPECT_EQ(ws::testing::CallSequence(), ExpectedCalls(c));
            ExpectCallRecords(c);
            EXPECT_EQ(ws::testing::StartCount(), 0) << "Windows Sockets released";
            EXPECT_TRUE(std::equal(packet.begin(), packet.end(), record->m_packet)) << "the packet buffer";

            if (c.row->command == Command::Verify) {
                EXPECT_EQ(record->m_probeSocket, INVALID_SOCKET);
                const std::size_t calls = ws::testing::CallLog().size();
                m_boxes.clear();
                record->CollectProbeReply();
                EXPECT_EQ(ws::testing::CallLog().size(), calls) << "no receive, no close, no clean-up";
                ExpectBoxes({{kUnitNotActive, kProbeCaption, calls}});
                EXPECT_EQ(ws::testing::StartCount(), 0);
            }
        },
        netns::kLoopbackBroadcast);
}

TEST_P(FaultMatrix, ThroughTheCommand) {
    const FaultCase& c = GetParam();
    netns::InPrivateNetwork(
        [&] {
            const bool configure = c.row->command == Command::Configure;
            int dialogs = 0;
            fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
                ++dialogs;
                Accepting(m_unit)(input);
            });
            if (!configure) Accept(theParamsDialog);
            std::fill(std::begin(theParamsDialog.m_packet), std::end(theParamsDialog.m_packet), kOldPacket);
            const std::vector<unsigned char> packet = ExpectedPacket(c, m_unit);
            const int paintsBefore = fw::testing::InvalidationCount(m_window);
            Inject(c);

            EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, configure ? ID_ADMIN_CONFIGURE : ID_ADMIN_VERIFY));

            EXPECT_EQ(dialogs, configure ? 1 : 0);
            ExpectBoxes(testfaults::CommandBoxes(*c.row, c.error.text, c.failedSends));
            EXPECT_EQ(ws::testing::CallSequence(), ExpectedCalls(c));
            ExpectCallRecords(c);
            EXPECT_EQ(ws::testing::StartCount(), 0) << "Windows Sockets released";
            EXPECT_TRUE(std::equal(packet.begin(), packet.end(), theParamsDialog.m_packet)) << "the packet buffer";
            EXPECT_TRUE(FrameExists());
            EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
            EXPECT_EQ(fw::testing::InvalidationCount(m_window), paintsBefore + 1) << "one repaint at the end";
            EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt);
        },
        netns::kLoopbackBroadcast);
}

INSTANTIATE_TEST_SUITE_P(EveryFailureRow, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace reliability
