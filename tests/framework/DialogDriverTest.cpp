// Modal dialogs in the headless window system, driven as a user would: the
// template's controls, the owner disabled while open, Enter, Escape and the
// close box, and a dialog created afresh on every run.
#include "HeadlessFixture.h"

namespace fwtest {
namespace {

using DialogTest = HeadlessTest;
using fw::testing::DialogInput;

TEST_F(DialogTest, DriverSeesTheDialogAsTheTemplateMadeIt) {
    int calls = 0;
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        ++calls;
        EXPECT_EQ(input.TemplateId(), kFormDialog);
        EXPECT_EQ(input.Caption(), "Test Form");
        EXPECT_TRUE(input.IsOpen());
        EXPECT_EQ(input.FocusedControl(), kEditName);  // the first tab stop
        EXPECT_EQ(input.Text(kEditName), "");
        EXPECT_EQ(input.Text(IDOK), "Go");
        EXPECT_EQ(input.Text(IDCANCEL), "Cancel");
        EXPECT_TRUE(fw::testing::IsWindowVisible(input.Window()));
    });
    TestFormDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DialogTest, OwnedByTheMainWindowWhichIsDisabledWhileOpen) {
    TestApp app;
    auto* main = new TestFrame;
    app.m_pMainWnd = main;
    HWND mainWindow = main->m_hWnd;
    bool enabledInside = true, commandInside = true, closeInside = true;
    HWND ownerInside = nullptr;
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        ownerInside = fw::testing::WindowOwner(input.Window());
        enabledInside = fw::testing::IsWindowEnabled(mainWindow);
        commandInside = fw::testing::UserCommand(mainWindow, kCmdOpen);
        closeInside = fw::testing::UserClose(mainWindow);
    });
    TestFormDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(ownerInside, mainWindow);
    EXPECT_FALSE(enabledInside);
    EXPECT_FALSE(commandInside);
    EXPECT_FALSE(closeInside);
    EXPECT_TRUE(fw::testing::IsWindowEnabled(mainWindow));
    EXPECT_EQ(Trace(), std::vector<std::string>{"form:cancel"});
    app.m_pMainWnd = nullptr;
}

TEST_F(DialogTest, ParentGivenIsTheOwner) {
    TestApp app;
    auto* main = new TestFrame;
    auto* parent = new TestFrame(kFrameNoNewline);
    app.m_pMainWnd = main;
    bool mainEnabled = false, parentEnabled = true;
    HWND owner = nullptr;
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        owner = fw::testing::WindowOwner(input.Window());
        mainEnabled = fw::testing::IsWindowEnabled(main->m_hWnd);
        parentEnabled = fw::testing::IsWindowEnabled(parent->m_hWnd);
    });
    TestFormDialog dialog(parent);
    dialog.DoModal();
    EXPECT_EQ(owner, parent->m_hWnd);
    EXPECT_TRUE(mainEnabled);
    EXPECT_FALSE(parentEnabled);
    app.m_pMainWnd = nullptr;
}

TEST_F(DialogTest, KeysAndButtonsEndTheDialogAsAUserWould) {
    struct Case {
        const char* name;
        std::function<void(DialogInput&)> act;
        int result;
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {"Enter in an edit presses the default button",
         [](DialogInput& in) {
             in.SetText(kEditName, "ok");
             in.PressEnter();
         },
         IDOK,
         {"form:go"}},
        {"Click on Go",
         [](DialogInput& in) {
             in.SetText(kEditName, "ok");
             in.Click(IDOK);
         },
         IDOK,
         {"form:go"}},
        {"Escape cancels", [](DialogInput& in) { in.PressEscape(); }, IDCANCEL, {"form:cancel"}},
        {"Close box cancels", [](DialogInput& in) { in.CloseBox(); }, IDCANCEL, {"form:cancel"}},
        {"Cancel button", [](DialogInput& in) { in.Click(IDCANCEL); }, IDCANCEL, {"form:cancel"}},
        {"Enter on the focused Cancel button presses it",
         [](DialogInput& in) {
             in.SetText(kEditName, "ok");
             in.Focus(IDCANCEL);
             in.PressEnter();
         },
         IDCANCEL,
         {"form:cancel"}},
        {"Left open: cancelled", [](DialogInput&) {}, IDCANCEL, {"form:cancel"}},
    };
    BoxRecorder boxes;
    boxes.Install();
    for (const Case& c : cases) {
        Trace().clear();
        std::optional<int> resultSeen;
        fw::testing::SetDialogDriver([&](DialogInput& input) {
            c.act(input);
            if (!input.IsOpen()) resultSeen = input.Result();
        });
        TestFormDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.name;
        EXPECT_EQ(Trace(), c.trace) << c.name;
        if (resultSeen) {
            EXPECT_EQ(*resultSeen, c.result) << c.name;
        }
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(DialogTest, RefusedGoShowsABoxOwnedByTheDialogWhichBlocksIt) {
    BoxRecorder boxes;
    DialogInput* open = nullptr;
    bool enabledInside = true;
    boxes.inside = [&](const fw::testing::MessageBoxCall&) {
        enabledInside = fw::testing::IsWindowEnabled(open->Window());
        open->PressEnter();  // dropped: the box blocks the dialog
        open->PressEscape();
        open->CloseBox();
        open->SetText(kEditName, "typed behind the box");
    };
    boxes.Install();
    HWND dialogWindow = nullptr;
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        open = &input;
        dialogWindow = input.Window();
        input.SetText(kEditName, "bad");
        input.PressEnter();
        EXPECT_TRUE(input.IsOpen());
        EXPECT_EQ(input.Text(kEditName), "bad");
        EXPECT_TRUE(fw::testing::IsWindowEnabled(input.Window()));
    });
    TestFormDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Name refused");
    EXPECT_EQ(boxes.calls[0].owner, dialogWindow);
    EXPECT_FALSE(enabledInside);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"form:go", "form:cancel"}));
}

TEST_F(DialogTest, EveryRunStartsFromTheTemplate) {
    BoxRecorder boxes;
    boxes.Install();
    std::vector<CString> seen;
    fw::testing::SetDialogDriver([&](DialogInput& input) {
        seen.push_back(input.Text(kEditPlace));
        input.SetText(kEditPlace, "typed");
    });
    TestFormDialog dialog;
    dialog.DoModal();
    dialog.DoModal();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(seen[1], "");
}

TEST_F(DialogTest, BaseDialogEndsWithOkOrCancel) {
    struct Case {
        std::function<void(DialogInput&)> act;
        int result;
    };
    const Case cases[] = {
        {[](DialogInput& in) { in.PressEnter(); }, IDOK},
        {[](DialogInput& in) { in.Click(IDOK); }, IDOK},
        {[](DialogInput& in) { in.PressEscape(); }, IDCANCEL},
        {[](DialogInput& in) { in.CloseBox(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        fw::testing::SetDialogDriver(c.act);
        CDialog dialog(kNoticeDialog);
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

TEST_F(DialogTest, MissingTemplateGivesMinusOneAndNoDriverCall) {
    int calls = 0;
    fw::testing::SetDialogDriver([&](DialogInput&) { ++calls; });
    CDialog dialog(kMissingDialog);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogTest, WithoutDriverTheHeadlessDialogIsCancelledAtOnce) {
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Trace(), std::vector<std::string>{"form:cancel"});
}

TEST_F(DialogTest, InputToControlsThatAreNotThereIsIgnored) {
    fw::testing::SetDialogDriver([](DialogInput& input) {
        input.SetText(kUnusedId, "x");
        input.SetText(IDOK, "typed into a button");
        input.Click(kEditName);  // not a button
        EXPECT_TRUE(input.IsOpen());
        EXPECT_EQ(input.Text(IDOK), "Go");
        EXPECT_EQ(input.Text(kUnusedId), "");
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace fwtest
