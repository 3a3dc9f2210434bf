// The probe windows' handlers and maps.
#include "ProbeWindows.h"

namespace fwtest {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

int ProbeFrame::liveCount = 0;

ProbeFrame::ProbeFrame(UINT resourceId) {
    ++liveCount;
    LoadFrame(resourceId);
}

ProbeFrame::~ProbeFrame() { --liveCount; }

const MessageMap* ProbeFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnMessage(WM_PAINT, &ProbeFrame::OnPaint),      OnCommand(kCmdOpen, &ProbeFrame::OnOpen),
        OnCommand(kCmdChecked, &ProbeFrame::OnChecked), OnCommand(kCmdGreyed, &ProbeFrame::OnGreyed),
        OnCommand(kCmdExit, &ProbeFrame::OnExit),       OnCommand(kCmdAbout, &ProbeFrame::OnAbout),
        OnCommand(kCmdHelpKey, &ProbeFrame::OnHelpKey), OnCommand(kCmdShortcut, &ProbeFrame::OnShortcut),
    };
    static const MessageMap map{CFrameWnd::GetThisMessageMap(), entries};
    return &map;
}

void ProbeFrame::OnPaint() {
    Trace().push_back("frame:paint");
    CPaintDC dc(this);
    if (painter) painter(dc, *this);
}

const MessageMap* DerivedProbeFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnCommand(kCmdAbout, &DerivedProbeFrame::OnAboutAgain),
        OnControl(7, kCmdOpen, &DerivedProbeFrame::OnOpenAgain),  // only with code 7
    };
    static const MessageMap map{ProbeFrame::GetThisMessageMap(), entries};
    return &map;
}

const MessageMap* ProbeFormDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnControl(BN_CLICKED, IDOK, &ProbeFormDialog::OnGo),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

void ProbeFormDialog::OnGo() {
    Trace().push_back("form:go");
    GetDlgItemText(kEditName, lastName);
    if (lastName == "ok")
        CDialog::OnOK();
    else
        MessageBox("Name refused");
}

void ProbeFormDialog::OnCancel() {
    Trace().push_back("form:cancel");
    CDialog::OnCancel();
}

void ProbeVirtualDialog::OnOK() {
    Trace().push_back("virtual:ok");
    CDialog::OnOK();
}

void ProbeVirtualDialog::OnCancel() {
    Trace().push_back("virtual:cancel");
    CDialog::OnCancel();
}

}  // namespace fwtest
