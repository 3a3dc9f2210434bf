// The test windows' handlers and maps.
#include "TestWindows.h"

namespace fwtest {

// Built on first use and shared by the handlers, which append, and the tests, which compare and
// clear it. The fixture empties it before each test.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int TestFrame::liveCount = 0;

// The count rises here and falls in the destructor, so a test can tell that a frame object was
// really deleted.
TestFrame::TestFrame(UINT resourceId) {
    ++liveCount;
    LoadFrame(resourceId);
}

TestFrame::~TestFrame() { --liveCount; }

// Static because the returned pointer must outlive the call. Commands without an entry here go on
// to CFrameWnd's map.
const MessageMap* TestFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnMessage(WM_PAINT, &TestFrame::OnPaint),      OnCommand(kCmdOpen, &TestFrame::OnOpen),
        OnCommand(kCmdChecked, &TestFrame::OnChecked), OnCommand(kCmdGreyed, &TestFrame::OnGreyed),
        OnCommand(kCmdExit, &TestFrame::OnExit),       OnCommand(kCmdAbout, &TestFrame::OnAbout),
        OnCommand(kCmdHelpKey, &TestFrame::OnHelpKey), OnCommand(kCmdShortcut, &TestFrame::OnShortcut),
    };
    static const MessageMap map{CFrameWnd::GetThisMessageMap(), entries};
    return &map;
}

// The trace entry comes first, so a paint is recorded even when no painter is set. The device
// context is also created in that case.
void TestFrame::OnPaint() {
    Trace().push_back("frame:paint");
    CPaintDC dc(this);
    if (painter) painter(dc, *this);
}

// Searched before TestFrame's map, so About goes to OnAboutAgain. Open from the menu does not
// carry code 7 and still reaches TestFrame::OnOpen.
const MessageMap* DerivedTestFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnCommand(kCmdAbout, &DerivedTestFrame::OnAboutAgain),
        OnControl(7, kCmdOpen, &DerivedTestFrame::OnOpenAgain),  // only with code 7
    };
    static const MessageMap map{TestFrame::GetThisMessageMap(), entries};
    return &map;
}

const MessageMap* TestFormDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnControl(BN_CLICKED, IDOK, &TestFormDialog::OnGo),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

// Closes the dialog for exactly "ok". Any other name, an empty one included, opens a nested
// message box and leaves the form open afterwards.
void TestFormDialog::OnGo() {
    Trace().push_back("form:go");
    GetDlgItemText(kEditName, lastName);
    if (lastName == "ok")
        CDialog::OnOK();
    else
        MessageBox("Name refused");
}

void TestFormDialog::OnCancel() {
    Trace().push_back("form:cancel");
    CDialog::OnCancel();
}

// Records the call before the base class ends the dialog, so the entry precedes whatever the
// caller traces after the modal loop.
void TestVirtualDialog::OnOK() {
    Trace().push_back("virtual:ok");
    CDialog::OnOK();
}

void TestVirtualDialog::OnCancel() {
    Trace().push_back("virtual:cancel");
    CDialog::OnCancel();
}

}  // namespace fwtest
