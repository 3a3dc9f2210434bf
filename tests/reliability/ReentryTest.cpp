// Re-entry: inside every kind of message box that a command shows (the
// dialog's refusal, a broadcast failure, a probe failure, the probe's
// result), a user tries every command of the main window (Configure, Verify,
// Exit, F1's About, by menu and by key), its close box, and, where the
// dialog is open, the dialog's own buttons and keys. Each attempt does
// nothing: it is refused, no socket call is made, the running command's
// socket and Windows Sockets start stay as they are, no box or dialog opens,
// the frame stays. Afterwards the command has run exactly once, with its own
// socket closed and its one start cleaned up.
#include "LoopbackPeers.h"
#include "StartedShell.h"

#include <InPrivateNetwork.h>

#include "res/Resource.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace reliability {
namespace {

using namespace testshell;

using C = ws::testing::Call;
using fw::testing::DialogInput;

// A user's attempt on the main window, and what it is called in messages.
struct Attempt {
    const char* name;
    std::function<bool(HWND)> act;  // false: the input was dropped
};

const std::vector<Attempt> kWindowAttempts = {
    {"menu Configure", [](HWND w) { return fw::testing::ChooseMenuItem(w, ID_ADMIN_CONFIGURE); }},
    {"menu Verify", [](HWND w) { return fw::testing::ChooseMenuItem(w, ID_ADMIN_VERIFY); }},
    {"menu Exit", [](HWND w) { return fw::testing::ChooseMenuItem(w, ID_ADMIN_EXIT); }},
    {"command Configure", [](HWND w) { return fw::testing::UserCommand(w, ID_ADMIN_CONFIGURE); }},
    {"command Verify", [](HWND w) { return fw::testing::UserCommand(w, ID_ADMIN_VERIFY); }},
    {"command Exit", [](HWND w) { return fw::testing::UserCommand(w, ID_ADMIN_EXIT); }},
    {"F1", [](HWND w) { return fw::testing::PressKey(w, VK_F1); }},
    {"close box", [](HWND w) { return fw::testing::UserClose(w); }},
};

// The same on the open dialog, behind its own refusal box.
struct DialogAttempt {
    const char* name;
    std::function<void(DialogInput&)> act;
};

const std::vector<DialogAttempt> kDialogAttempts = {
    {"Go", [](DialogInput& d) { d.Click(IDOK); }},       {"Cancel", [](DialogInput& d) { d.Click(IDCANCEL); }},
    {"Enter", [](DialogInput& d) { d.PressEnter(); }},   {"Escape", [](DialogInput& d) { d.PressEscape(); }},
    {"close box", [](DialogInput& d) { d.CloseBox(); }},
};

enum class Command { Configure, Verify };

struct BoxKind {
    const char* name;
    Command command;
    std::vector<std::string> boxes;  // every box of the run, in order
    std::vector<int> startCounts;    // the start count while each is open
    std::function<void()> inject;    // failures to make
    bool refusedInDialog = false;    // Go is refused: the run ends with Cancel
    bool unitAnswers = false;        // a unit at 127.0.0.1:161 answers the probe
};

std::ostream& operator<<(std::ostream& os, const BoxKind& k) { return os << k.name; }

const BoxKind kBoxKinds[] = {
    {"DialogRefusal", Command::Configure, {expected::kInvalidIpAddress}, {0}, [] {}, true},
    {"BroadcastSendFailure",
     Command::Configure,
     {expected::kSendtoFailure, "WSAENETUNREACH:"},
     {1, 1},
     [] { ws::testing::FailCall(C::sendto, WSAENETUNREACH, 2); }},
    {"BroadcastBindFailure",
     Command::Configure,
     {expected::kBindError, "WSAEACCES:"},
     {1, 1},
     [] { ws::testing::FailCall(C::bind, WSAEACCES); }},
    {"BroadcastStartupFailure",
     Command::Configure,
     {expected::kWsaStartupFailed, expected::kUnrecognizedError},
     {0, 0},
     [] { ws::testing::FailCall(C::WSAStartup, WSASYSNOTREADY); }},
    {"ProbeSendFailure",
     Command::Verify,
     {expected::kSendtoFailure, "WSAENETUNREACH:", kUnitNotActive},
     {1, 1, 0},
     [] { ws::testing::FailCall(C::sendto, WSAENETUNREACH); }},
    {"ProbeBindFailure",
     Command::Verify,
     {expected::kBindError, expected::kUnrecognizedError, kUnitNotActive},
     {1, 1, 0},
     [] { ws::testing::FailCall(C::bind, WSAEADDRINUSE); }},
    {"ProbeStartupFailure",
     Command::Verify,
     {expected::kWsaStartupFailed, expected::kUnrecognizedError, kUnitNotActive},
     {0, 0, 0},
     [] { ws::testing::FailCall(C::WSAStartup, WSASYSNOTREADY); }},
    {"ProbeResultNotActive", Command::Verify, {kUnitNotActive}, {1}, [] {}},
    {"ProbeResultActive", Command::Verify, {kUnitActive}, {1}, [] {}, false, true},
};

class Reentry : public StartedShell, public ::testing::WithParamInterface<BoxKind> {
protected:
    // Tries everything inside the box that is open now.
    void TryEverything(const ShownBox& box) {
        SCOPED_TRACE("inside \"" + box.text + "\"");
        const std::size_t index = m_boxes.size() - 1;
        const BoxKind& kind = GetParam();
        if (index < kind.startCounts.size()) {
            EXPECT_EQ(ws::testing::StartCount(), kind.startCounts[index]) << "Windows Sockets started by the command";
        }
        // The command's own boxes have no owner and block every window; the
        // dialog's refusal is owned by the dialog, which keeps the main
        // window disabled.
        if (m_openDialog) {
            EXPECT_EQ(box.owner, m_openDialog->Window());
        } else {
            EXPECT_EQ(box.owner, nullptr);
        }
        EXPECT_FALSE(fw::testing::IsWindowEnabled(m_window));
        const std::size_t calls = ws::testing::CallLog().size();
        const SOCKET probeSocket = theParamsDialog.m_probeSocket;
        const std::size_t boxes = m_boxes.size();
        const int dialogs = m_dialogs;
        const int paints = fw::testing::InvalidationCount(m_window);

        auto expectNothingHappened = [&](const char* attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(ws::testing::CallLog().size(), calls) << "no socket call";
            EXPECT_EQ(ws::testing::StartCount(), kind.startCounts[std::min(index, kind.startCounts.size() - 1)]);
            EXPECT_EQ(theParamsDialog.m_probeSocket, probeSocket) << "the probe's socket is left alone";
            EXPECT_EQ(m_boxes.size(), boxes) << "no other box";
            EXPECT_EQ(m_dialogs, dialogs) << "no dialog opened";
            EXPECT_TRUE(FrameExists());
            EXPECT_EQ(fw::testing::InvalidationCount(m_window), paints) << "no command ended";
            EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt);
        };

        for (const Attempt& attempt : kWindowAttempts) {
            EXPECT_FALSE(attempt.act(m_window)) << attempt.name << " was taken";
            expectNothingHappened(attempt.name);
            ++m_attempts;
        }
        if (m_openDialog) {
            for (const DialogAttempt& attempt : kDialogAttempts) {
                attempt.act(*m_openDialog);
                EXPECT_TRUE(m_openDialog->IsOpen()) << attempt.name << " ended the dialog";
                expectNothingHappened(attempt.name);
                ++m_attempts;
            }
        }
    }

    void Run() {
        const BoxKind& kind = GetParam();
        m_insideBox = [this](const ShownBox& box) { TryEverything(box); };
        fw::testing::SetDialogDriver([&](DialogInput& input) {
            ++m_dialogs;
            UnitFields fields;
            if (kind.refusedInDialog) fields.ip = "127.0.0.256";
            Type(input, fields);
            m_openDialog = &input;
            input.Click(IDOK);
            m_openDialog = nullptr;
            if (kind.refusedInDialog) {
                EXPECT_TRUE(input.IsOpen());
                input.Click(IDCANCEL);
            }
            EXPECT_FALSE(input.IsOpen());
        });
        if (kind.command == Command::Verify) {
            ASSERT_EQ(theParamsDialog.ParseDottedAddress(CString("127.0.0.1"), IDC_IP_ADDRESS), 0);
        }

        // The unit answers the probe's request from its port 161.
        std::optional<loopback::Peer> unit;
        std::thread answering;
        if (kind.unitAnswers) {
            unit.emplace(1, 161);
            ASSERT_TRUE(unit->ok()) << unit->error();
            answering = std::thread([&] {
                if (unit->WaitForDatagram(kAnswerWaitMs)) {
                    unit->Drain();
                    unit->SendTo(1, 10001, {0x30, 0x00});
                }
            });
        }
        kind.inject();
        const int paints = fw::testing::InvalidationCount(m_window);

        EXPECT_TRUE(fw::testing::ChooseMenuItem(
            m_window, kind.command == Command::Configure ? ID_ADMIN_CONFIGURE : ID_ADMIN_VERIFY));
        if (answering.joinable()) answering.join();

        EXPECT_EQ(BoxTexts(), kind.boxes);
        EXPECT_EQ(m_attempts,
                  kind.boxes.size() * (kWindowAttempts.size() + (kind.refusedInDialog ? kDialogAttempts.size() : 0)));
        EXPECT_EQ(m_dialogs, kind.command == Command::Configure ? 1 : 0);
        ExpectOneRun();
        EXPECT_TRUE(FrameExists());
        EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
        EXPECT_EQ(fw::testing::InvalidationCount(m_window), paints + 1) << "the command's own repaint, once";
        EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt);
    }

    // The log holds one run of the command: at most one start, one socket,
    // closed once, one clean-up for the one start.
    void ExpectOneRun() {
        const auto log = ws::testing::CallLog();
        std::size_t starts = 0, sockets = 0, closes = 0;
        SOCKET made = INVALID_SOCKET;
        for (const auto& record : log) {
            if (record.call == C::WSAStartup && record.result == 0) ++starts;
            if (record.call == C::socket && record.result == 0) {
                ++sockets;
                made = record.socket;
            }
            if (record.call == C::closesocket) {
                ++closes;
                EXPECT_EQ(record.socket, made) << "closes the socket it made";
            }
        }
        EXPECT_LE(CountCalls(C::WSAStartup), 1u);
        EXPECT_LE(sockets, 1u);
        EXPECT_EQ(closes, sockets);
        EXPECT_EQ(CountCalls(C::WSACleanup), starts);
        EXPECT_EQ(ws::testing::StartCount(), 0);
        if (GetParam().command == Command::Verify) {
            EXPECT_EQ(theParamsDialog.m_probeSocket, INVALID_SOCKET);
        }
    }

    static constexpr int kAnswerWaitMs = 10000;
    DialogInput* m_openDialog = nullptr;
    int m_dialogs = 0;
    std::size_t m_attempts = 0;
};

TEST_P(Reentry, NothingStartsInsideTheBox) {
    netns::InPrivateNetwork([&] { Run(); }, netns::kLoopbackBroadcast);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfBox, Reentry, ::testing::ValuesIn(kBoxKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
