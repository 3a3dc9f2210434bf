// The shell on the real Win32 window system (under Wine, on a virtual
// display): the frame as the resources give it, seen through the system;
// the banner read back from the window's pixels at several sizes; F1
// through the accelerator table to the About box, which the system's dialog
// manager lays out from the template and which disables the frame, Escape,
// and Exit ending the message loop with 0.
#include "WindowFacts.h"

#include "../../tool/app/RefusalRows.h"
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/CWnd.h>
#include <framework/Resources.h>
#include <framework/Testing.h>
#include <framework/backend/Quit.h>
#include <framework/win32/Testing.h>
#include <framework/win32/Win32WindowSystem.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr COLORREF kBannerBlue = RGB(0, 0, 255);
constexpr int kTimeoutExitCode = 99;

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fw::testing::Reset();
        m_system.emplace();
        if (!m_system->Started()) GTEST_SKIP() << "no window system: " << m_system->Reason();
        ASSERT_TRUE(theApp.InitInstance());
        ASSERT_NE(theApp.m_pMainWnd, nullptr);
        m_window = fw::win32::SystemWindowOf(theApp.m_pMainWnd->m_hWnd);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override {
        if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
        m_system.reset();
        fw::backend::TakePostedQuit();
        wintest::DropPendingQuit();
    }

    std::optional<fw::win32::ScopedWin32WindowSystem> m_system;
    void* m_window = nullptr;
};

void ExpectMenu(const std::vector<wintest::MenuItemFacts>& shown, std::span<const MenuItemResource> items) {
    ASSERT_EQ(shown.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemResource& item = items[i];
        SCOPED_TRACE(item.text ? item.text : "separator");
        EXPECT_EQ(shown[i].separator, item.kind == MenuItemResource::Kind::Separator);
        EXPECT_EQ(shown[i].popup, item.kind == MenuItemResource::Kind::Popup);
        EXPECT_FALSE(shown[i].checked);
        // The system marks a separator greyed itself; no item is.
        if (item.kind == MenuItemResource::Kind::Separator) continue;
        EXPECT_FALSE(shown[i].grayed);
        EXPECT_EQ(shown[i].text, item.text);
        if (item.kind == MenuItemResource::Kind::Command) {
            EXPECT_EQ(shown[i].id, item.id);
        }
        if (item.kind == MenuItemResource::Kind::Popup) {
            ExpectMenu(shown[i].items, item.items);
        }
    }
}

int PaletteIndex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

TEST_F(RealWindow, TheFrameAsItsResourcesGiveIt) {
    const wintest::FrameFacts frame = wintest::ReadFrame(m_window);
    EXPECT_EQ(frame.title, FindStringResource(IDR_MAINFRAME));
    EXPECT_EQ(frame.classStyle, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(frame.background, std::uintptr_t(COLOR_WINDOW + 1));
    ASSERT_TRUE(frame.hasMenu);
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    ExpectMenu(frame.menu, menu->items);

    // The class icon is the resource's picture, pixel for pixel.
    const IconResource* icon = FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(frame.icon.width, icon->width);
    ASSERT_EQ(frame.icon.height, icon->height);
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const char c = icon->rows[std::size_t(y)][x];
            const std::size_t i = std::size_t(y) * std::size_t(icon->width) + std::size_t(x);
            SCOPED_TRACE("icon pixel " + std::to_string(x) + "," + std::to_string(y));
            ASSERT_EQ(frame.icon.opaque[i], c != '.');
            if (c != '.') {
                EXPECT_EQ(frame.icon.colors[i], icon->palette[std::size_t(PaletteIndex(c))]);
            }
        }
}

// The banner's blue pixels: centred horizontally, standing on the middle
// line, at every size; cut at both ends when the client area is narrower.
TEST_F(RealWindow, TheBannerStaysCentredOnTheMiddleLineThroughResizes) {
    // The italic letters lean right of the point TextOut centres: a few
    // pixels of slant either way are allowed.
    constexpr int kSlant = 8;
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{640, 480}, Size{900, 300}, Size{400, 600}, Size{700, 500}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const wintest::ClientPicture picture = wintest::PaintedClient(m_window, size.width, size.height, kBannerBlue);
        ASSERT_GT(picture.ink.count, 0) << "no blue banner";
        const int middle = picture.height / 2;
        EXPECT_LE(picture.ink.bottom, middle + 1) << "the letters stand on the middle line";
        EXPECT_GE(picture.ink.bottom, middle - 3) << "the baseline is on the middle line";
        const int leftMargin = picture.ink.left;
        const int rightMargin = picture.width - picture.ink.right;
        EXPECT_NEAR(leftMargin, rightMargin, 2 * kSlant) << "left " << leftMargin << ", right " << rightMargin;
    }
    const wintest::ClientPicture narrow = wintest::PaintedClient(m_window, 120, 300, kBannerBlue);
    ASSERT_GT(narrow.ink.count, 0);
    EXPECT_LE(narrow.ink.left, kSlant) << "cut at the left end";
    EXPECT_GE(narrow.ink.right, narrow.width - kSlant) << "cut at the right end";
}

TEST_F(RealWindow, F1OpensTheAboutBoxAndExitEndsTheLoopWithZero) {
    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    std::vector<std::vector<int>> rects;
    for (const DialogItemTemplate& item : about->items) rects.push_back({item.x, item.y, item.cx, item.cy});
    theApp.m_pMainWnd->ShowWindow(SW_SHOW);

    wintest::DialogFacts facts;
    wintest::RunAboutScript(m_window, about->caption, rects, ID_ADMIN_EXIT, &facts, 20000, kTimeoutExitCode);
    EXPECT_EQ(theApp.Run(), 0);

    ASSERT_TRUE(facts.seen) << "F1 opened no \"" << about->caption << "\" box";
    EXPECT_EQ(facts.caption, about->caption);
    EXPECT_TRUE(facts.ownerIsFrame);
    EXPECT_FALSE(facts.ownerEnabled) << "the frame is disabled while the box is open";
    ASSERT_EQ(facts.controls.size(), about->items.size());
    for (std::size_t i = 0; i < facts.controls.size(); ++i) {
        const DialogItemTemplate& item = about->items[i];
        const wintest::ControlFacts& c = facts.controls[i];
        SCOPED_TRACE(item.text);
        EXPECT_EQ(c.id, item.id);
        EXPECT_EQ(c.text, item.text);
        EXPECT_EQ(c.className, item.kind == DialogItemTemplate::Kind::Button ? "Button" : "Static");
        // Where the system's dialog manager put it: the template's dialog
        // units by the dialog font's base units.
        EXPECT_EQ(std::vector<int>({c.x, c.y, c.width, c.height}), facts.mapped[i]);
    }
    EXPECT_TRUE(facts.closed) << "Escape did not end the box";
    EXPECT_TRUE(facts.frameEnabledAfter);
    EXPECT_TRUE(facts.frameActiveAfter) << "the frame did not get the focus back after the box";
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "Exit destroyed the frame";
}

// Verify with the sockets layer's start refused: its three boxes without an
// owner (start-up failure, its error, the result), each answered with Enter;
// after them the frame is the active window again, so that F1 and the menu
// keys work without a click.
TEST_F(RealWindow, FrameIsActiveAgainAfterTheCommandBoxes) {
    theApp.m_pMainWnd->ShowWindow(SW_SHOW);
    wintest::Activate(m_window);
    ASSERT_TRUE(wintest::WaitUntilActive(m_window, 5000));
    ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY);
    int answered = 0;
    wintest::AnswerBoxesWithEnter(3, &answered);
    theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_ADMIN_VERIFY, 0);
    wintest::StopAnsweringBoxes();
    ws::testing::ClearFailures();
    EXPECT_EQ(answered, 3);
    // The system activates the next window once the last box is gone.
    EXPECT_TRUE(wintest::WaitUntilActive(m_window, 10000)) << "the frame did not get the focus back after the boxes";
}

// A refusal box over "BootP Parameters", for the focus on each of the four
// edits and on Go and each field refused in turn, with the input given
// through the system (SendInput): while the box is open the dialog is
// disabled (it takes no key and no click) yet none of its controls is
// greyed; after it the same control has the focus, every edit holds its
// text, and the next key goes to that control. The sockets layer's start is
// refused before each row, so that not even a row gone wrong can send.
TEST_F(RealWindow, RefusalBoxKeepsTheDialogsFocusAndTexts) {
    theApp.m_pMainWnd->ShowWindow(SW_SHOW);
    for (const focusrows::FocusAt& focus : focusrows::kFocusRows) {
        for (const focusrows::Refusal& refusal : focusrows::kRefusals) {
            SCOPED_TRACE(std::string("focus on ") + focus.name + ", " + refusal.field + " refused");
            ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY);
            ws::testing::ResetCallLog();
            wintest::RefusalRow row{refusal.texts, focus.id, refusal.message};
            wintest::RefusalFacts facts;
            wintest::RunRefusalScript(FindDialogTemplate(IDD_UNIT_PARAMS)->caption, row, &facts, 60000);
            theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_ADMIN_CONFIGURE, 0);
            wintest::StopRefusalScript();
            ws::testing::ClearFailures();

            ASSERT_TRUE(facts.dialogSeen);
            EXPECT_EQ(facts.focusBefore, focus.id);
            ASSERT_TRUE(facts.boxSeen);
            EXPECT_TRUE(facts.boxOwnedByDialog);
            EXPECT_FALSE(facts.dialogEnabledUnderBox);
            EXPECT_EQ(facts.controlsDisabledUnderBox, std::vector<int>{});
            EXPECT_EQ(focusrows::Show(facts.textsUnderBox), focusrows::Show(refusal.texts));
            EXPECT_TRUE(facts.dialogOpenAfterClick);
            ASSERT_TRUE(facts.boxGone);
            EXPECT_EQ(facts.focusAfter, focus.id);
            EXPECT_TRUE(facts.dialogActiveAfter);
            EXPECT_EQ(focusrows::Show(facts.textsAfter), focusrows::Show(refusal.texts));
            EXPECT_EQ(focusrows::Show(facts.textsAfterKey),
                      focusrows::Show(focusrows::TypedInto(refusal.texts, focus.id, 'Z')));
            EXPECT_FALSE(facts.escapeIgnored) << "Escape after the box did not end the dialog";
            EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
            EXPECT_TRUE(ws::testing::CallLog().empty());
        }
    }
}

}  // namespace
