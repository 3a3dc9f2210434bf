// Message boxes: what a box shows and who owns it, and that nothing it
// blocks takes input while it is open, so no command runs nested in another.
#include "HeadlessFixture.h"

#include <framework/backend/ExecutableName.h>

namespace fwtest {
namespace {

using MessageBoxTest = HeadlessTest;
using fw::testing::MessageBoxCall;

TEST_F(MessageBoxTest, RecordsTextCaptionTypeAndOwner) {
    BoxRecorder boxes;
    boxes.Install();
    fw::testing::SetApplicationName("TestName");
    CWnd windowless;
    auto* frame = new TestFrame;

    EXPECT_EQ(windowless.MessageBox("no owner"), IDOK);
    frame->MessageBox("owned", "Own Caption", MB_OK);

    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text, "no owner");
    EXPECT_EQ(boxes.calls[0].caption, "TestName");
    EXPECT_EQ(boxes.calls[0].type, MB_OK);
    EXPECT_EQ(boxes.calls[0].owner, nullptr);
    EXPECT_EQ(boxes.calls[1].text, "owned");
    EXPECT_EQ(boxes.calls[1].caption, "Own Caption");
    EXPECT_EQ(boxes.calls[1].owner, frame->m_hWnd);
}

TEST_F(MessageBoxTest, DefaultCaptionIsTheExecutableNameWithoutDirectoryOrExtension) {
    BoxRecorder boxes;
    boxes.Install();
    CWnd windowless;
    windowless.MessageBox("text");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].caption, fw::backend::ExecutableBaseName());
    EXPECT_EQ(boxes.calls[0].caption, "framework_core_tests");
}

TEST_F(MessageBoxTest, BaseNameDropsDirectoryAndLastExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/usr/bin/tool", "tool"}, {"/opt/X.EXE", "X"},       {"a.b.c", "a.b"},
        {"/dir.d/plain", "plain"}, {"/x/.hidden", ".hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::backend::BaseNameWithoutExtension(c.path), c.name) << c.path;
}

TEST_F(MessageBoxTest, HandlerAnswerIsReturned) {
    fw::testing::SetMessageBoxHandler([](const MessageBoxCall&) { return IDCANCEL; });
    CWnd windowless;
    EXPECT_EQ(windowless.MessageBox("text"), IDCANCEL);
}

TEST_F(MessageBoxTest, OwnerlessBoxDisablesEveryWindowAndDropsUserInput) {
    TestApp app;
    auto* main = new TestFrame;
    auto* other = new TestFrame(kFrameNoNewline);
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    HWND mainWindow = main->m_hWnd;

    BoxRecorder boxes;
    struct Seen {
        bool mainEnabled, otherEnabled, menu, key, command, close;
    } seen{};
    boxes.inside = [&](const MessageBoxCall&) {
        seen.mainEnabled = fw::testing::IsWindowEnabled(mainWindow);
        seen.otherEnabled = fw::testing::IsWindowEnabled(other->m_hWnd);
        seen.menu = fw::testing::ChooseMenuItem(mainWindow, kCmdOpen);
        seen.key = fw::testing::PressKey(mainWindow, VK_F1);
        seen.command = fw::testing::UserCommand(mainWindow, kCmdExit);
        seen.close = fw::testing::UserClose(mainWindow);
    };
    boxes.Install();
    CWnd windowless;
    windowless.MessageBox("task-modal");

    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(seen.otherEnabled);
    EXPECT_FALSE(seen.menu);
    EXPECT_FALSE(seen.key);
    EXPECT_FALSE(seen.command);
    EXPECT_FALSE(seen.close);
    EXPECT_TRUE(Trace().empty()) << Trace().front();
    ASSERT_TRUE(fw::backend::IsWindow(mainWindow));
    EXPECT_EQ(app.m_pMainWnd, main);

    // Afterwards everything takes input again.
    EXPECT_TRUE(fw::testing::IsWindowEnabled(mainWindow));
    EXPECT_TRUE(fw::testing::IsWindowEnabled(other->m_hWnd));
    EXPECT_TRUE(fw::testing::ChooseMenuItem(mainWindow, kCmdOpen));
    EXPECT_EQ(Trace(), std::vector<std::string>{"frame:open"});
    app.m_pMainWnd = nullptr;
}

TEST_F(MessageBoxTest, OwnedBoxDisablesItsOwnerOnly) {
    auto* owner = new TestFrame;
    auto* other = new TestFrame(kFrameNoNewline);
    BoxRecorder boxes;
    bool ownerEnabled = true, otherEnabled = false, ownerCommand = true;
    boxes.inside = [&](const MessageBoxCall&) {
        ownerEnabled = fw::testing::IsWindowEnabled(owner->m_hWnd);
        otherEnabled = fw::testing::IsWindowEnabled(other->m_hWnd);
        ownerCommand = fw::testing::UserCommand(owner->m_hWnd, kCmdOpen);
    };
    boxes.Install();
    owner->MessageBox("owned");
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(otherEnabled);
    EXPECT_FALSE(ownerCommand);
    EXPECT_TRUE(fw::testing::IsWindowEnabled(owner->m_hWnd));
}

TEST_F(MessageBoxTest, WindowDisabledBeforeTheBoxStaysDisabled) {
    auto* frame = new TestFrame;
    frame->EnableWindow(FALSE);
    BoxRecorder boxes;
    boxes.Install();
    CWnd windowless;
    windowless.MessageBox("text");
    EXPECT_FALSE(fw::testing::IsWindowEnabled(frame->m_hWnd));
}

TEST_F(MessageBoxTest, NestedBoxesRestoreEverythingOnlyAtTheOutermostEnd) {
    auto* frame = new TestFrame;
    HWND window = frame->m_hWnd;
    std::vector<bool> enabledAfterInner;
    int depth = 0;
    fw::testing::SetMessageBoxHandler([&](const MessageBoxCall&) {
        if (depth++ == 0) {
            CWnd windowless;
            windowless.MessageBox("inner");
            enabledAfterInner.push_back(fw::testing::IsWindowEnabled(window));
        }
        return IDOK;
    });
    frame->MessageBox("outer, owned");
    ASSERT_EQ(enabledAfterInner.size(), 1u);
    EXPECT_FALSE(enabledAfterInner[0]);
    EXPECT_TRUE(fw::testing::IsWindowEnabled(window));
}

TEST_F(MessageBoxTest, HeadlessBoxWithoutHandlerIsAnsweredOk) {
    CWnd windowless;
    EXPECT_EQ(windowless.MessageBox("nobody reads this"), IDOK);
}

}  // namespace
}  // namespace fwtest
