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
#include "GoldenPackets.h"
#include "PrivateNetwork.h"
#include "ShellFixture.h"

#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reliability {
namespace {

using C = ws::testing::Call;

enum class Operation { SendConfiguration, StartProbe };

// One failure row of the two operations' tables.
struct FaultRow {
    const char* name;
    Operation operation;
    C failing;
    const char* step;        // the first box
    std::vector<C> reached;  // the calls up to the failing one, included
    std::vector<C> releases; // what the failure releases, in order
};

const std::vector<C> kBroadcastSetUp{C::WSAStartup, C::socket, C::setsockopt, C::bind};
const std::vector<C> kProbeStart{C::WSAStartup, C::socket, C::setsockopt, C::ioctlsocket, C::bind, C::sendto};
constexpr int kSends = 5;

std::vector<C> First(const std::vector<C>& calls, std::size_t n) { return {calls.begin(), calls.begin() + long(n)}; }

std::vector<C> BroadcastSends()
{
    std::vector<C> calls = kBroadcastSetUp;
    calls.insert(calls.end(), kSends, C::sendto);
    return calls;
}

const std::vector<C> kNothing{};
const std::vector<C> kCleanup{C::WSACleanup};
const std::vector<C> kCloseCleanup{C::closesocket, C::WSACleanup};

const FaultRow kRows[] = {
    {"ConfigureStartup", Operation::SendConfiguration, C::WSAStartup, "WSAStartup failed", First(kBroadcastSetUp, 1), kNothing},
    {"ConfigureSocket", Operation::SendConfiguration, C::socket, "Invalid Socket returned", First(kBroadcastSetUp, 2), kCleanup},
    {"ConfigureBroadcastOption", Operation::SendConfiguration, C::setsockopt, "Setting socket options failed",
     First(kBroadcastSetUp, 3), kCloseCleanup},
    {"ConfigureBind", Operation::SendConfiguration, C::bind, "Bind error", First(kBroadcastSetUp, 4), kCloseCleanup},
    {"ConfigureSend", Operation::SendConfiguration, C::sendto, "sendto failure", BroadcastSends(), kCloseCleanup},
    {"ProbeStartup", Operation::StartProbe, C::WSAStartup, "WSAStartup failed", First(kProbeStart, 1), kNothing},
    {"ProbeSocket", Operation::StartProbe, C::socket, "Invalid Socket returned", First(kProbeStart, 2), kCleanup},
    {"ProbeBroadcastOption", Operation::StartProbe, C::setsockopt, "Setting socket options failed", First(kProbeStart, 3),
     kCloseCleanup},
    {"ProbeNonBlocking", Operation::StartProbe, C::ioctlsocket, "Setting socket options failed", First(kProbeStart, 4),
     kCloseCleanup},
    {"ProbeBind", Operation::StartProbe, C::bind, "Bind error", First(kProbeStart, 5), kCloseCleanup},
    {"ProbeSend", Operation::StartProbe, C::sendto, "sendto failure", First(kProbeStart, 6), kCloseCleanup},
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
      {WSASYSNOTREADY, "WSASYSNOTREADY", "Unrecognized Error"},
      {WSAVERNOTSUPPORTED, "WSAVERNOTSUPPORTED", "Unrecognized Error"}}},
    {C::socket, {{WSAEMFILE, "WSAEMFILE", "WSAEMFILE:"}, {WSAEINVAL, "WSAEINVAL", "Unrecognized Error"}}},
    {C::setsockopt,
     {{WSAENOBUFS, "WSAENOBUFS", "WSAENOBUFS"}, {WSAENOPROTOOPT, "WSAENOPROTOOPT", "Unrecognized Error"}}},
    {C::ioctlsocket, {{WSAENOTSOCK, "WSAENOTSOCK", "WSAENOTSOCK:"}, {WSAEINVAL, "WSAEINVAL", "Unrecognized Error"}}},
    {C::bind, {{WSAEACCES, "WSAEACCES", "WSAEACCES:"}, {WSAEADDRINUSE, "WSAEADDRINUSE", "Unrecognized Error"}}},
    {C::sendto,
     {{WSAENETUNREACH, "WSAENETUNREACH", "WSAENETUNREACH:"},
      {WSAENOBUFS, "WSAENOBUFS", "WSAENOBUFS"},
      {WSAEACCES, "WSAEACCES", "WSAEACCES:"},
      {WSAEHOSTUNREACH, "WSAEHOSTUNREACH", "Unrecognized Error"}}},
};

const CallErrors& ErrorsOf(C call)
{
    return *std::find_if(std::begin(kErrors), std::end(kErrors), [call](const CallErrors& e) { return e.call == call; });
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
std::vector<FaultCase> AllCases()
{
    const std::vector<std::pair<const char*, std::vector<int>>> sendPatterns = {
        {"AllFive", {0, 1, 2, 3, 4}}, {"Third", {2}}, {"FirstAndLast", {0, 4}}};
    std::vector<FaultCase> cases;
    for (const FaultRow& row : kRows) {
        for (const ErrorCode& error : ErrorsOf(row.failing).codes) {
            const std::string name = std::string(row.name) + error.name;
            if (row.operation == Operation::SendConfiguration && row.failing == C::sendto) {
                for (const auto& [pattern, sends] : sendPatterns) cases.push_back({name + pattern, &row, error, sends});
            } else {
                cases.push_back({name, &row, error, {}});
            }
        }
    }
    return cases;
}

const std::vector<FaultCase> kCases = AllCases();

bool IsBroadcastSendRow(const FaultCase& c)
{
    return c.row->operation == Operation::SendConfiguration && c.row->failing == C::sendto;
}

void Inject(const FaultCase& c)
{
    if (IsBroadcastSendRow(c)) {
        // Send k fails: k sends go through before it.
        for (int k : c.failedSends) ws::testing::FailCall(C::sendto, c.error.code, k);
    } else {
        ws::testing::FailCall(c.row->failing, c.error.code);
    }
}

// The operation's own calls and boxes (the probe's collection not included).
std::vector<C> ExpectedCalls(const FaultCase& c)
{
    std::vector<C> calls = c.row->reached;
    calls.insert(calls.end(), c.row->releases.begin(), c.row->releases.end());
    return calls;
}

std::vector<ExpectedBox> ExpectedBoxes(const FaultCase& c)
{
    std::vector<ExpectedBox> boxes;
    if (IsBroadcastSendRow(c)) {
        for (int k : c.failedSends) {
            const std::size_t before = kBroadcastSetUp.size() + std::size_t(k) + 1;
            boxes.push_back({c.row->step, nullptr, before});
            boxes.push_back({c.error.text, nullptr, before});
        }
    } else {
        boxes.push_back({c.row->step, nullptr, c.row->reached.size()});
        boxes.push_back({c.error.text, nullptr, c.row->reached.size()});
    }
    return boxes;
}

int ExpectedResult(const FaultCase& c) { return IsBroadcastSendRow(c) ? 0 : -1; }

constexpr unsigned char kOldPacket = 0xAA;

// An address as the record holds it (network byte order), as its wire bytes.
golden::Address WireBytes(std::uint32_t held)
{
    golden::Address bytes;
    std::memcpy(bytes.data(), &held, sizeof held);
    return bytes;
}

// What the packet buffer must hold afterwards: untouched, or the datagram the
// operation writes over it, from the golden packets for the record's values.
std::vector<unsigned char> ExpectedPacket(const FaultCase& c, const CUnitParamsDialog& record)
{
    std::vector<unsigned char> packet(CUnitParamsDialog::kPacketSize, kOldPacket);
    if (c.row->failing != C::sendto) return packet;
    if (c.row->operation == Operation::SendConfiguration) {
        golden::HardwareAddress mac;
        std::copy(std::begin(record.m_hardwareAddress), std::end(record.m_hardwareAddress), mac.begin());
        return golden::BootpReplyFor(WireBytes(record.m_ipAddress), WireBytes(record.m_subnetMask),
                                     WireBytes(record.m_gateway), mac);
    }
    const auto request = golden::ProbeRequestFor(
        std::string_view(settings::kProbeCommunity.data(), settings::kProbeCommunity.size()));
    std::copy(request.begin(), request.end(), packet.begin());
    return packet;
}

// The failing call left the injected code; every socket released is the one
// that was made.
void ExpectCallRecords(const FaultCase& c)
{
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

class FaultMatrix : public ShellTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_unit.ip = "127.0.0.1";
    }

    // The record as an accepted press of Go leaves it.
    void Accept(CUnitParamsDialog& record)
    {
        ASSERT_EQ(record.ParseDottedAddress(CString(m_unit.ip), IDC_IP_ADDRESS), 0);
        ASSERT_EQ(record.ParseHardwareAddress(CString(m_unit.hardware)), 0);
        ASSERT_EQ(record.ParseDottedAddress(CString(m_unit.gateway), IDC_DEFAULT_GATEWAY), 0);
        ASSERT_EQ(record.ParseDottedAddress(CString(m_unit.mask), IDC_SUBNET_MASK), 0);
        record.m_bAccepted = 1;
    }

    UnitFields m_unit;
};

TEST_P(FaultMatrix, OperationCalledDirectly)
{
    const FaultCase& c = GetParam();
    netns::InPrivateNetwork([&] {
        auto record = std::make_unique<CUnitParamsDialog>();
        Accept(*record);
        std::fill(std::begin(record->m_packet), std::end(record->m_packet), kOldPacket);
        const std::vector<unsigned char> packet = ExpectedPacket(c, *record);
        Inject(c);

        const int result = c.row->operation == Operation::SendConfiguration ? record->SendConfiguration()
                                                                               : record->StartProbe();

        EXPECT_EQ(result, ExpectedResult(c));
        ExpectBoxes(m_boxes, ExpectedBoxes(c));
        EXPECT_EQ(ws::testing::CallSequence(), ExpectedCalls(c));
        ExpectCallRecords(c);
        EXPECT_EQ(ws::testing::StartCount(), 0) << "Windows Sockets released";
        EXPECT_TRUE(std::equal(packet.begin(), packet.end(), record->m_packet)) << "the packet buffer";

        if (c.row->operation == Operation::StartProbe) {
            EXPECT_EQ(record->m_probeSocket, INVALID_SOCKET);
            const std::size_t calls = ws::testing::CallLog().size();
            m_boxes.clear();
            record->CollectProbeReply();
            EXPECT_EQ(ws::testing::CallLog().size(), calls) << "no receive, no close, no clean-up";
            ExpectBoxes(m_boxes, {{kUnitNotActive, kProbeCaption, calls}});
            EXPECT_EQ(ws::testing::StartCount(), 0);
        }
    }, PrivateNetwork());
}

TEST_P(FaultMatrix, ThroughTheCommand)
{
    const FaultCase& c = GetParam();
    netns::InPrivateNetwork([&] {
        const bool configure = c.row->operation == Operation::SendConfiguration;
        int dialogs = 0;
        fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
            ++dialogs;
            Accepting(m_unit)(input);
        });
        if (!configure) Accept(theParamsDialog);
        std::fill(std::begin(theParamsDialog.m_packet), std::end(theParamsDialog.m_packet), kOldPacket);
        CUnitParamsDialog expectedValues;
        Accept(expectedValues);
        const std::vector<unsigned char> packet = ExpectedPacket(c, expectedValues);
        const int paintsBefore = fw::testing::InvalidationCount(m_window);
        Inject(c);

        EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, configure ? ID_ADMIN_CONFIGURE : ID_ADMIN_VERIFY));

        EXPECT_EQ(dialogs, configure ? 1 : 0);
        std::vector<ExpectedBox> boxes = ExpectedBoxes(c);
        if (!configure) boxes.push_back({kUnitNotActive, kProbeCaption, ExpectedCalls(c).size()});
        ExpectBoxes(m_boxes, boxes);
        EXPECT_EQ(ws::testing::CallSequence(), ExpectedCalls(c));
        ExpectCallRecords(c);
        EXPECT_EQ(ws::testing::StartCount(), 0) << "Windows Sockets released";
        EXPECT_TRUE(std::equal(packet.begin(), packet.end(), theParamsDialog.m_packet)) << "the packet buffer";
        EXPECT_TRUE(FrameExists());
        EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
        EXPECT_EQ(fw::testing::InvalidationCount(m_window), paintsBefore + 1) << "one repaint at the end";
        EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt);
    }, PrivateNetwork());
}

INSTANTIATE_TEST_SUITE_P(EveryFailureRow, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace reliability
