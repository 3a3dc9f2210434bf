// The frame's commands in the headless window system, given as a user gives
// them: F1 (About), Admin > Configure, Admin > Verify, Admin > Exit and the
// close box. Nothing here reaches the network: every test that may start the
// sockets layer makes that start fail. That no command runs inside another's
// boxes is tested in the reliability suite (tests/reliability/ReentryTest.cpp).
#include "ExpectedTexts.h"
#include "StartedShell.h"

#include "app/UnitToolFrame.h"
#include "res/Resource.h"

#include <chrono>
#include <functional>
#include <optional>

namespace {

using Shell = testshell::StartedShell;
using fw::testing::DialogInput;
using ws::testing::Call;

using expected::kUnitNotActive;

// Types four accepted fields (a unit on loopback) and presses Go.
const fw::testing::DialogDriver AcceptFields = testshell::Accepting();

// The frame's four commands reach their handlers, by the menu (or F1) and
// by WM_COMMAND sent to the frame.
TEST_F(Shell, EachCommandReachesItsHandler) {
    std::vector<UINT> dialogs;
    fw::testing::SetDialogDriver([&](DialogInput& input) { dialogs.push_back(input.TemplateId()); });

    EXPECT_TRUE(fw::testing::PressKey(m_window, VK_F1));
    EXPECT_EQ(dialogs, std::vector<UINT>{IDD_ABOUTBOX});
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
    EXPECT_EQ(dialogs, (std::vector<UINT>{IDD_ABOUTBOX, IDD_UNIT_PARAMS}));
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0));
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ADMIN_CONFIGURE, 0));
    EXPECT_EQ(dialogs, (std::vector<UINT>{IDD_ABOUTBOX, IDD_UNIT_PARAMS, IDD_ABOUTBOX, IDD_UNIT_PARAMS}));
    EXPECT_TRUE(ws::testing::CallLog().empty());  // neither dialog was accepted

    RefuseSocketsStart();
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_VERIFY));
    ASSERT_FALSE(ws::testing::CallSequence().empty());
    EXPECT_EQ(ws::testing::CallSequence().front(), Call::WSAStartup);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.back().text, kUnitNotActive);

    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_EXIT));
    EXPECT_FALSE(FrameExists());
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST_F(Shell, AboutComesFromF1AndNoMenuItem) {
    int opened = 0;
    fw::testing::SetDialogDriver([&](DialogInput&) { ++opened; });
    EXPECT_FALSE(fw::testing::ChooseMenuItem(m_window, ID_APP_ABOUT));
    EXPECT_EQ(opened, 0);
    // F1 with a modifier is not the accelerator.
    EXPECT_FALSE(fw::testing::PressKey(m_window, VK_F1, FSHIFT));
    EXPECT_FALSE(fw::testing::PressKey(m_window, VK_F1, FCONTROL));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(fw::testing::UserCommand(m_window, ID_APP_ABOUT));
    EXPECT_EQ(opened, 1);
}

TEST_F(Shell, AboutBoxIsModalOnTheMainWindow) {
    const std::vector<std::function<void(DialogInput&)>> closers = {
        [](DialogInput& i) { i.Click(IDOK); },
        [](DialogInput& i) { i.PressEnter(); },
        [](DialogInput& i) { i.PressEscape(); },
        [](DialogInput& i) { i.CloseBox(); },
    };
    const int expectedResult[] = {IDOK, IDOK, IDCANCEL, IDCANCEL};
    for (std::size_t k = 0; k < closers.size(); ++k) {
        SCOPED_TRACE(k);
        std::optional<int> result;
        fw::testing::SetDialogDriver([&](DialogInput& input) {
            EXPECT_EQ(input.TemplateId(), UINT(IDD_ABOUTBOX));
            EXPECT_EQ(input.Caption(), expected::kAboutTitle);
            EXPECT_EQ(fw::testing::WindowOwner(input.Window()), m_window);
            EXPECT_FALSE(fw::testing::IsWindowEnabled(m_window));
            // The main window takes no command while the box is open.
            EXPECT_FALSE(fw::testing::UserCommand(m_window, ID_ADMIN_CONFIGURE));
            EXPECT_FALSE(fw::testing::UserCommand(m_window, ID_ADMIN_VERIFY));
            EXPECT_FALSE(fw::testing::UserCommand(m_window, ID_ADMIN_EXIT));
            EXPECT_FALSE(fw::testing::PressKey(m_window, VK_F1));
            EXPECT_FALSE(fw::testing::UserClose(m_window));
            closers[k](input);
            EXPECT_FALSE(input.IsOpen());
            result = input.Result();
        });
        EXPECT_TRUE(fw::testing::PressKey(m_window, VK_F1));
        EXPECT_EQ(result, expectedResult[k]);
        EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
        EXPECT_EQ(fw::testing::Windows(), std::vector<HWND>{m_window});
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(ws::testing::CallLog().empty());
}

// Exit and the close box destroy the frame, which deletes itself once, and
// end the message loop with 0.
struct CountingFrame : CUnitToolFrame {
    ~CountingFrame() override { ++deletions; }
    static inline int deletions = 0;
};

TEST(ShellEnd, ExitAndCloseBoxDeleteTheFrameOnceAndQuitWithZero) {
    const std::vector<std::pair<const char*, std::function<bool(HWND)>>> ends = {
        {"Admin > Exit", [](HWND w) { return fw::testing::ChooseMenuItem(w, ID_ADMIN_EXIT); }},
        {"close box", [](HWND w) { return fw::testing::UserClose(w); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        fw::testing::Reset();
        ASSERT_EQ(theApp.m_pMainWnd, nullptr);
        CountingFrame::deletions = 0;
        auto* frame = new CountingFrame;
        theApp.m_pMainWnd = frame;
        HWND window = frame->m_hWnd;
        frame->ShowWindow(SW_SHOW);
        ASSERT_EQ(fw::testing::PostedQuit(), std::nullopt);

        EXPECT_TRUE(end(window));
        EXPECT_EQ(CountingFrame::deletions, 1);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_TRUE(fw::testing::Windows().empty());
        EXPECT_EQ(fw::testing::PostedQuit(), 0);
        // The loop takes the quit message and the application ends with 0.
        EXPECT_EQ(theApp.Run(), 0);
        EXPECT_EQ(CountingFrame::deletions, 1);
    }
    fw::testing::Reset();
}

TEST_F(Shell, ExitWritesNothingAndShowsNothing) {
    EXPECT_TRUE(fw::testing::UserCommand(m_window, ID_ADMIN_EXIT));
    EXPECT_FALSE(FrameExists());
    EXPECT_EQ(fw::testing::PostedQuit(), 0);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(ws::testing::CallLog().empty());
}

// Configure: the dialog on theParamsDialog, owned by the main window and
// disabling it; a broadcast only when Go accepted the fields; a repaint in
// every case.
TEST_F(Shell, ConfigureCancelledSendsNothingAndRepaints) {
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        EXPECT_EQ(&input.Dialog(), &theParamsDialog);
        EXPECT_EQ(fw::testing::WindowOwner(input.Window()), m_window);
        EXPECT_FALSE(fw::testing::IsWindowEnabled(m_window));
        EXPECT_FALSE(fw::testing::UserCommand(m_window, ID_ADMIN_VERIFY));
        input.Click(IDCANCEL);
    });
    const int before = fw::testing::InvalidationCount(m_window);
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
    EXPECT_EQ(fw::testing::InvalidationCount(m_window), before + 1);
    EXPECT_TRUE(fw::testing::NeedsPaint(m_window));
    EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
    EXPECT_TRUE(ws::testing::CallLog().empty());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(Shell, ConfigureAcceptedBroadcastsAndRepaints) {
    RefuseSocketsStart();
    fw::testing::SetDialogDriver(AcceptFields);
    const int before = fw::testing::InvalidationCount(m_window);
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
    EXPECT_EQ(theParamsDialog.m_bAccepted, 1);
    // SendConfiguration ran: it started the sockets layer (which refused).
    ASSERT_FALSE(ws::testing::CallSequence().empty());
    EXPECT_EQ(ws::testing::CallSequence().front(), Call::WSAStartup);
    EXPECT_EQ(ws::testing::StartCount(), 0);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(m_boxes.front().text, expected::kWsaStartupFailed);
    EXPECT_EQ(fw::testing::InvalidationCount(m_window), before + 1);
}

TEST_F(Shell, ConfigureRefusedThenCancelledSendsNothing) {
    fw::testing::SetDialogDriver([](DialogInput& input) {
        input.SetText(IDC_IP_ADDRESS, "127.0.0.1");
        input.Click(IDOK);  // the hardware address is empty
        input.Click(IDCANCEL);
    });
    const int before = fw::testing::InvalidationCount(m_window);
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{expected::kInvalidHardwareAddress});
    EXPECT_TRUE(ws::testing::CallLog().empty());
    EXPECT_EQ(fw::testing::InvalidationCount(m_window), before + 1);
}

// After an accepted Configure, a Configure cancelled before Go sends nothing.
TEST_F(Shell, ConfigureCancelledAfterAnAcceptedOneSendsNothing) {
    RefuseSocketsStart();
    fw::testing::SetDialogDriver(AcceptFields);
    fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE);
    ASSERT_FALSE(ws::testing::CallLog().empty());

    ws::testing::ResetCallLog();
    m_boxes.clear();
    for (auto cancel : {&DialogInput::PressEscape, &DialogInput::CloseBox}) {
        fw::testing::SetDialogDriver([&](DialogInput& input) { (input.*cancel)(); });
        EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
        EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
    }
    EXPECT_TRUE(ws::testing::CallLog().empty());
    EXPECT_TRUE(m_boxes.empty());
}

// Configure broadcasts by the accepted flag alone, whatever DoModal gave:
// the dialog can end without its Go or Cancel (its window destroyed, so
// DoModal gives -1; EndDialog called directly), leaving the flag as an
// earlier opening or press set it.
TEST_F(Shell, ConfigureDecidesByTheAcceptedFlagAloneNotByHowTheDialogClosed) {
    struct Row {
        const char* name;
        bool acceptedBefore;  // an earlier Configure was accepted
        std::function<void(DialogInput&)> close;
        int doModal;     // what DoModal gives for this closing
        bool broadcast;  // the flag after the closing
    };
    const Row rows[] = {
        {"window destroyed, flag set before", true, [](DialogInput& i) { i.Dialog().DestroyWindow(); }, -1, true},
        {"window destroyed, flag clear", false, [](DialogInput& i) { i.Dialog().DestroyWindow(); }, -1, false},
        {"ended IDCANCEL without Cancel, flag set before", true, [](DialogInput& i) { i.Dialog().EndDialog(IDCANCEL); },
         IDCANCEL, true},
        {"refused Go, then ended IDOK without Go", true,
         [](DialogInput& i) {
             i.SetText(IDC_IP_ADDRESS, "not an address");
             i.Click(IDOK);
             i.Dialog().EndDialog(IDOK);
         },
         IDOK, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        theParamsDialog.m_bAccepted = 0;
        if (row.acceptedBefore) {
            RefuseSocketsStart();
            fw::testing::SetDialogDriver(AcceptFields);
            ASSERT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
            ASSERT_EQ(theParamsDialog.m_bAccepted, 1);
        }
        // DoModal's own result for this closing, called directly.
        fw::testing::SetDialogDriver(row.close);
        EXPECT_EQ(theParamsDialog.DoModal(), row.doModal);
        EXPECT_EQ(theParamsDialog.m_bAccepted != 0, row.broadcast);

        // The same closing through the command, with the flag as it was.
        theParamsDialog.m_bAccepted = row.acceptedBefore ? 1 : 0;
        ws::testing::ClearFailures();
        RefuseSocketsStart();
        ws::testing::ResetCallLog();
        m_boxes.clear();
        EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE));
        const auto calls = ws::testing::CallSequence();
        if (row.broadcast) {
            EXPECT_FALSE(calls.empty()) << "no broadcast";
            if (!calls.empty()) {
                EXPECT_EQ(calls.front(), Call::WSAStartup);
            }
        } else {
            EXPECT_TRUE(calls.empty()) << "a broadcast";
        }
        ws::testing::ClearFailures();
    }
}

// Verify: start, two seconds, collect; then a repaint. The sockets layer's
// start is refused, so the probe reports that and the unit as not active.
TEST_F(Shell, VerifyWaitsTwoSecondsReportsAndRepaints) {
    RefuseSocketsStart();
    const int before = fw::testing::InvalidationCount(m_window);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(fw::testing::ChooseMenuItem(m_window, ID_ADMIN_VERIFY));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(2000));
    ASSERT_GE(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes.front().text, expected::kWsaStartupFailed);
    EXPECT_EQ(m_boxes.back().text, kUnitNotActive);
    EXPECT_EQ(m_boxes.back().caption, expected::kProbeCaption);
    EXPECT_EQ(m_boxes.front().caption, testshell::kAppName);
    EXPECT_EQ(fw::testing::InvalidationCount(m_window), before + 1);
    EXPECT_EQ(ws::testing::StartCount(), 0);
}

}  // namespace
