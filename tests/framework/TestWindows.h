// Window classes of the framework's tests: a frame and a dialog whose
// handlers note what ran, in order.
#pragma once

#include "TestResources.h"

#include <framework/CDialog.h>
#include <framework/CFrameWnd.h>
#include <framework/CPaintDC.h>
#include <framework/CWinApp.h>
#include <framework/Functions.h>
#include <framework/MessageMap.h>

#include <functional>
#include <string>
#include <vector>

namespace fwtest {

// What the handlers of the test windows did, in order.
std::vector<std::string>& Trace();

class TestFrame : public CFrameWnd {
public:
    explicit TestFrame(UINT resourceId = kFrame);
    ~TestFrame() override;
    static const MessageMap* GetThisMessageMap();

    static int liveCount;
    // What OnPaint draws: called with the paint DC when set.
    std::function<void(CPaintDC&, CWnd&)> painter;

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnOpen() { Trace().push_back("frame:open"); }
    void OnChecked() { Trace().push_back("frame:checked"); }
    void OnGreyed() { Trace().push_back("frame:greyed"); }
    void OnExit() {
        Trace().push_back("frame:exit");
        DestroyWindow();
    }
    void OnAbout() { Trace().push_back("frame:about"); }
    void OnHelpKey() { Trace().push_back("frame:helpkey"); }
    void OnShortcut() { Trace().push_back("frame:shortcut"); }
    void OnPaint();
};

// A frame class derived once more: one entry of its own, one that replaces
// the base's, the rest from the base map.
class DerivedTestFrame : public TestFrame {
public:
    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnOpenAgain() { Trace().push_back("derived:open"); }
    void OnAboutAgain() { Trace().push_back("derived:about"); }
};

// The form dialog with a Go handler of its own (IDOK, BN_CLICKED) and an
// OnCancel override; OnGo ends the dialog only when the name field holds
// "ok", and otherwise reports in a message box owned by the dialog.
class TestFormDialog : public CDialog {
public:
    explicit TestFormDialog(CWnd* parent = nullptr) : CDialog(kFormDialog, parent) {}
    static const MessageMap* GetThisMessageMap();

    CString lastName;

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnGo();
    void OnCancel() override;
};

// A dialog class that keeps CDialog's map but overrides both virtuals.
class TestVirtualDialog : public CDialog {
public:
    TestVirtualDialog() : CDialog(kNoticeDialog) {}

protected:
    void OnOK() override;
    void OnCancel() override;
};

}  // namespace fwtest
