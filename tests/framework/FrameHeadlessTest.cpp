// Frames in the headless window system: what LoadFrame gives the window, the
// input a user can give it, painting, and the end of the main window.
#include "HeadlessFixture.h"

namespace fwtest {
namespace {

using FrameTest = HeadlessTest;
using fw::testing::PaintCall;

TEST_F(FrameTest, LoadFrameTakesTitleMenuAcceleratorsAndIconFromOneId) {
    auto* frame = new TestFrame;
    HWND window = frame->m_hWnd;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fw::testing::WindowTitle(window), kFrameTitle);  // before the newline
    EXPECT_EQ(frame->GetWindowText(), kFrameTitle);
    EXPECT_EQ(fw::testing::WindowMenu(window), FindMenuResource(kFrame));
    EXPECT_EQ(fw::testing::WindowIcon(window), FindIconResource(kFrame));
    EXPECT_FALSE(fw::testing::IsWindowVisible(window));
    EXPECT_TRUE(fw::testing::IsWindowEnabled(window));

    auto* second = new TestFrame(kFrameNoNewline);
    EXPECT_EQ(fw::testing::WindowTitle(second->m_hWnd), "Second Frame");
    EXPECT_EQ(fw::testing::WindowMenu(second->m_hWnd), nullptr);
}

TEST_F(FrameTest, MenuItemsAndKeysAsAUserGivesThem) {
    struct Case {
        const char* name;
        std::function<bool(HWND)> act;
        bool delivered;
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {"menu item", [](HWND w) { return fw::testing::ChooseMenuItem(w, kCmdOpen); }, true, {"frame:open"}},
        {"checked item", [](HWND w) { return fw::testing::ChooseMenuItem(w, kCmdChecked); }, true, {"frame:checked"}},
        {"greyed item", [](HWND w) { return fw::testing::ChooseMenuItem(w, kCmdGreyed); }, false, {}},
        {"key-only command is no menu item",
         [](HWND w) { return fw::testing::ChooseMenuItem(w, kCmdHelpKey); },
         false,
         {}},
        {"F1", [](HWND w) { return fw::testing::PressKey(w, VK_F1); }, true, {"frame:helpkey"}},
        {"Ctrl+Shift+G",
         [](HWND w) { return fw::testing::PressKey(w, 'G', FCONTROL | FSHIFT); },
         true,
         {"frame:shortcut"}},
        {"G alone", [](HWND w) { return fw::testing::PressKey(w, 'G'); }, false, {}},
        {"Shift+F1", [](HWND w) { return fw::testing::PressKey(w, VK_F1, FSHIFT); }, false, {}},
        {"command by its key",
         [](HWND w) { return fw::testing::UserCommand(w, kCmdHelpKey); },
         true,
         {"frame:helpkey"}},
    };
    auto* frame = new TestFrame;
    for (const Case& c : cases) {
        Trace().clear();
        EXPECT_EQ(c.act(frame->m_hWnd), c.delivered) << c.name;
        EXPECT_EQ(Trace(), c.trace) << c.name;
    }
}

TEST_F(FrameTest, DisabledFrameDropsEveryUserInput) {
    auto* frame = new TestFrame;
    HWND window = frame->m_hWnd;
    EXPECT_FALSE(frame->EnableWindow(FALSE));  // was enabled
    EXPECT_FALSE(fw::testing::ChooseMenuItem(window, kCmdOpen));
    EXPECT_FALSE(fw::testing::PressKey(window, VK_F1));
    EXPECT_FALSE(fw::testing::UserClose(window));
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(fw::backend::IsWindow(window));
    EXPECT_TRUE(frame->EnableWindow(TRUE));  // was disabled
    EXPECT_TRUE(fw::testing::ChooseMenuItem(window, kCmdOpen));
}

TEST_F(FrameTest, ClosingTheMainWindowDeletesTheFrameAndPostsQuitZero) {
    struct Case {
        const char* name;
        std::function<bool(HWND)> act;
    };
    const Case cases[] = {
        {"close box", [](HWND w) { return fw::testing::UserClose(w); }},
        {"Exit command", [](HWND w) { return fw::testing::ChooseMenuItem(w, kCmdExit); }},
    };
    for (const Case& c : cases) {
        fw::testing::Reset();
        TestApp app;
        auto* frame = new TestFrame;
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        HWND window = frame->m_hWnd;
        int live = TestFrame::liveCount;
        EXPECT_TRUE(c.act(window)) << c.name;
        EXPECT_FALSE(fw::backend::IsWindow(window)) << c.name;
        EXPECT_EQ(TestFrame::liveCount, live - 1) << c.name;
        EXPECT_EQ(app.m_pMainWnd, nullptr) << c.name;
        EXPECT_EQ(AfxGetMainWnd(), nullptr) << c.name;
        EXPECT_EQ(fw::testing::PostedQuit(), std::optional<int>(0)) << c.name;
        EXPECT_EQ(app.Run(), 0) << c.name;
        EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt) << c.name;
    }
}

TEST_F(FrameTest, ClosingAFrameThatIsNotTheMainWindowPostsNoQuit) {
    TestApp app;
    auto* main = new TestFrame;
    auto* other = new TestFrame(kFrameNoNewline);
    app.m_pMainWnd = main;
    EXPECT_TRUE(fw::testing::UserClose(other->m_hWnd));
    EXPECT_EQ(fw::testing::PostedQuit(), std::nullopt);
    EXPECT_EQ(app.m_pMainWnd, main);
    app.m_pMainWnd = nullptr;
}

TEST_F(FrameTest, ShowAndUpdatePaintAtOnceWithTheDrawingCallsLogged) {
    auto* frame = new TestFrame;
    frame->painter = [](CPaintDC& dc, CWnd& wnd) {
        CFont font;
        font.CreateFont(75, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
        EXPECT_EQ(dc.SelectObject(&font), nullptr);  // the default font was selected
        RECT client;
        wnd.GetClientRect(&client);
        EXPECT_EQ(dc.SetTextAlign(TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
        EXPECT_EQ(dc.SetTextColor(RGB(0, 0, 255)), RGB(0, 0, 0));
        EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
        dc.TextOut(client.right / 2, client.bottom / 2, CString("Banner"));
    };
    // The painter's font is a local of the lambda: deleted before EndPaint
    // here; the log shows the order whatever it is.
    fw::testing::SetDefaultClientSize(301, 201);
    auto* sized = new TestFrame(kFrameNoNewline);
    sized->painter = frame->painter;
    sized->ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(fw::testing::NeedsPaint(sized->m_hWnd));
    sized->UpdateWindow();
    EXPECT_FALSE(fw::testing::NeedsPaint(sized->m_hWnd));

    const auto& log = fw::testing::PaintLog();
    std::vector<PaintCall::Kind> kinds;
    for (const PaintCall& call : log) kinds.push_back(call.kind);
    using K = PaintCall::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::BeginPaint, K::SelectFont, K::SetTextAlign, K::SetTextColor, K::SetBkMode,
                                     K::TextOut, K::DeleteFont, K::EndPaint}));
    auto text = std::find_if(log.begin(), log.end(), [](const PaintCall& c) { return c.kind == K::TextOut; });
    ASSERT_NE(text, log.end());
    EXPECT_EQ(text->window, sized->m_hWnd);
    EXPECT_EQ(text->text, "Banner");
    EXPECT_EQ(text->x, 150);
    EXPECT_EQ(text->y, 100);
    EXPECT_EQ(text->textAlign, UINT(TA_CENTER | TA_BASELINE));
    EXPECT_EQ(text->textColor, RGB(0, 0, 255));
    EXPECT_EQ(text->bkMode, TRANSPARENT);
    EXPECT_FALSE(text->defaultFont);
    EXPECT_EQ(text->font.height, 75);
    EXPECT_EQ(text->font.weight, FW_BOLD);
    EXPECT_EQ(text->font.italic, 1);
    EXPECT_TRUE(text->font.faceName.IsEmpty());
    EXPECT_EQ(text->client.right, 301);
    EXPECT_EQ(text->client.bottom, 201);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const PaintCall& c) { return c.kind == K::TextOut; }), 1);
}

TEST_F(FrameTest, ResizeInvalidatesTheWholeClientAndRepaintsWithTheNewSize) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    HWND window = frame->m_hWnd;
    int invalidations = fw::testing::InvalidationCount(window);
    fw::testing::ClearPaintLog();

    fw::testing::SetClientSize(window, 200, 100);
    EXPECT_EQ(fw::testing::InvalidationCount(window), invalidations + 1);
    EXPECT_TRUE(fw::testing::NeedsPaint(window));
    RECT client;
    frame->GetClientRect(&client);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);

    fw::testing::PaintPending();
    ASSERT_FALSE(fw::testing::PaintLog().empty());
    EXPECT_EQ(fw::testing::PaintLog().front().kind, PaintCall::Kind::BeginPaint);
    EXPECT_EQ(fw::testing::PaintLog().front().client.right, 200);
    EXPECT_FALSE(fw::testing::NeedsPaint(window));
}

TEST_F(FrameTest, InvalidateRectCountsAndAwaitsThePaint) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    Trace().clear();
    frame->InvalidateRect(nullptr, TRUE);
    EXPECT_EQ(fw::testing::InvalidationCount(frame->m_hWnd), 1);
    EXPECT_TRUE(Trace().empty());  // not painted until the loop or UpdateWindow
    frame->UpdateWindow();
    EXPECT_EQ(Trace(), std::vector<std::string>{"frame:paint"});
}

TEST_F(FrameTest, FontNeverCreatedIsNotSelected) {
    auto* frame = new TestFrame;
    bool selected = true;
    frame->painter = [&](CPaintDC& dc, CWnd&) {
        CFont font;  // CreateFont never called
        selected = dc.SelectObject(&font) != nullptr;
        dc.TextOut(0, 0, CString("x"));
    };
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    EXPECT_FALSE(selected);
    const auto& log = fw::testing::PaintLog();
    auto text =
        std::find_if(log.begin(), log.end(), [](const PaintCall& c) { return c.kind == PaintCall::Kind::TextOut; });
    ASSERT_NE(text, log.end());
    EXPECT_TRUE(text->defaultFont);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const PaintCall& c) { return c.kind == PaintCall::Kind::DeleteFont; }),
        0);
}

TEST_F(FrameTest, SleepBlocksForAtLeastTheTimeGiven) {
    auto start = std::chrono::steady_clock::now();
    Sleep(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
}  // namespace fwtest
