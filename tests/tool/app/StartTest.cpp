// Start-up in the headless window system: InitInstance makes the frame from
// its resources, shows it with the show command the program was started with
// and paints it at once.
#include "ExpectedTexts.h"
#include "StartedShell.h"

#include "res/Resource.h"

#include <framework/Resources.h>

#include <algorithm>

namespace {

using fw::testing::PaintCall;
using Shell = testshell::StartedShell;

TEST_F(Shell, MainWindowFromTheFrameResources) {
    EXPECT_EQ(fw::testing::WindowTitle(m_window), expected::kFrameTitle);
    EXPECT_EQ(fw::testing::WindowMenu(m_window), FindMenuResource(IDR_MAINFRAME));
    EXPECT_EQ(fw::testing::WindowIcon(m_window), FindIconResource(IDR_MAINFRAME));
    EXPECT_EQ(fw::testing::WindowOwner(m_window), nullptr);
    EXPECT_TRUE(fw::testing::IsWindowVisible(m_window));
    EXPECT_TRUE(fw::testing::IsWindowEnabled(m_window));
    EXPECT_EQ(fw::testing::Windows(), std::vector<HWND>{m_window});
    EXPECT_EQ(AfxGetMainWnd(), m_frame);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(Shell, FirstPaintHappensDuringStartUp) {
    // UpdateWindow painted before InitInstance returned.
    const auto& log = fw::testing::PaintLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().kind, PaintCall::Kind::BeginPaint);
    EXPECT_EQ(log.front().window, m_window);
    EXPECT_FALSE(fw::testing::NeedsPaint(m_window));
}

TEST_F(Shell, TitleStaysAfterCommands) {
    fw::testing::SetDialogDriver([](fw::testing::DialogInput& input) { input.PressEscape(); });
    fw::testing::UserCommand(m_window, ID_APP_ABOUT);
    fw::testing::UserCommand(m_window, ID_ADMIN_CONFIGURE);
    fw::testing::SetClientSize(m_window, 200, 100);
    fw::testing::PaintPending();
    EXPECT_EQ(fw::testing::WindowTitle(m_window), expected::kFrameTitle);
}

// The show command the program was started with reaches ShowWindow.
TEST(ShellStart, ShowsWithTheStartShowCommand) {
    fw::testing::Reset();
    ASSERT_EQ(theApp.m_pMainWnd, nullptr);
    const int saved = theApp.m_nCmdShow;
    theApp.m_nCmdShow = SW_HIDE;
    ASSERT_TRUE(theApp.InitInstance());
    HWND window = theApp.m_pMainWnd->m_hWnd;
    EXPECT_FALSE(fw::testing::IsWindowVisible(window));
    // A hidden window is not painted.
    EXPECT_TRUE(fw::testing::PaintLog().empty());
    theApp.m_pMainWnd->DestroyWindow();
    theApp.m_nCmdShow = saved;
    fw::testing::Reset();
}

}  // namespace
