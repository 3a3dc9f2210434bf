// Dispatch through typed message maps: every entry reaches its handler, the
// chain walks to the base classes, and what no entry handles gets the
// class's default handling.
#include "HeadlessFixture.h"

namespace fwtest {
namespace {

using MessageMapTest = HeadlessTest;

void Command(CWnd& wnd, UINT id, UINT code = 0) { wnd.SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), WORD(code)), 0); }

TEST_F(MessageMapTest, EachFrameEntryReachesItsHandler) {
    struct Case {
        UINT id;
        const char* handler;
    };
    const Case cases[] = {
        {kCmdOpen, "frame:open"},   {kCmdChecked, "frame:checked"}, {kCmdGreyed, "frame:greyed"},
        {kCmdAbout, "frame:about"}, {kCmdHelpKey, "frame:helpkey"}, {kCmdShortcut, "frame:shortcut"},
    };
    auto* frame = new TestFrame;
    for (const Case& c : cases) {
        Trace().clear();
        Command(*frame, c.id);
        EXPECT_EQ(Trace(), std::vector<std::string>{c.handler}) << "command " << c.id;
    }
}

TEST_F(MessageMapTest, CommandWithoutEntryGoesToDefaultHandling) {
    auto* frame = new TestFrame;
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, MAKEWPARAM(kUnusedId, 0), 0), 0);
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(fw::backend::IsWindow(frame->m_hWnd));
}

TEST_F(MessageMapTest, NotificationCodeMustMatchToo) {
    auto* frame = new DerivedTestFrame;
    Command(*frame, kCmdOpen, 7);
    Command(*frame, kCmdOpen, 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"derived:open", "frame:open"}));
}

TEST_F(MessageMapTest, DerivedEntryComesFirstAndTheRestChainsToTheBase) {
    auto* frame = new DerivedTestFrame;
    Command(*frame, kCmdAbout);    // replaced in the derived map
    Command(*frame, kCmdChecked);  // only in the base map
    EXPECT_EQ(Trace(), (std::vector<std::string>{"derived:about", "frame:checked"}));
}

TEST_F(MessageMapTest, FindMessageEntryWalksTheBaseChain) {
    const MessageMap* derived = DerivedTestFrame::GetThisMessageMap();
    const MessageMapEntry* about = FindMessageEntry(derived, WM_COMMAND, 0, kCmdAbout);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about, &DerivedTestFrame::GetThisMessageMap()->entries[0]);
    const MessageMapEntry* close = FindMessageEntry(derived, WM_CLOSE, 0, 0);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close, &CFrameWnd::GetThisMessageMap()->entries[0]);
    EXPECT_EQ(FindMessageEntry(derived, WM_COMMAND, 0, kUnusedId), nullptr);
    EXPECT_EQ(FindMessageEntry(derived, WM_COMMAND, 3, kCmdChecked), nullptr);
}

TEST_F(MessageMapTest, CloseWithoutEntryReachesTheFrameBaseHandling) {
    // The test frame's map has no WM_CLOSE: CFrameWnd hides, destroys, and
    // the frame deletes itself.
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    HWND window = frame->m_hWnd;
    int before = TestFrame::liveCount;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(fw::backend::IsWindow(window));
    EXPECT_EQ(TestFrame::liveCount, before - 1);
}

TEST_F(MessageMapTest, DialogBaseMapCallsTheVirtualOkAndCancel) {
    struct Case {
        UINT id;
        const char* handler;
        int result;
    };
    const Case cases[] = {{IDOK, "virtual:ok", IDOK}, {IDCANCEL, "virtual:cancel", IDCANCEL}};
    for (const Case& c : cases) {
        Trace().clear();
        fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
            input.Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(WORD(c.id), BN_CLICKED), 0);
        });
        TestVirtualDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(Trace(), std::vector<std::string>{c.handler});
    }
}

TEST_F(MessageMapTest, DerivedIdokEntryTakesPrecedenceOverOnOk) {
    BoxRecorder boxes;
    boxes.Install();
    fw::testing::SetDialogDriver([](fw::testing::DialogInput& input) {
        input.Click(IDOK);  // name empty: refused, dialog stays open
        EXPECT_TRUE(input.IsOpen());
        input.Click(IDCANCEL);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"form:go", "form:cancel"}));
}

}  // namespace
}  // namespace fwtest
