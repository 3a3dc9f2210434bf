// The tests' resource tables, registered at static start-up as a tool's are.
#include "TestResources.h"

#include <array>

namespace fwtest {

namespace {

using Item = MenuItemResource;
using Kind = MenuItemResource::Kind;

const StringResource kStrings[] = {
    {kFrame, "Test Frame\nTest document"},
    {kFrameNoNewline, "Second Frame"},
};

const MenuItemResource kFileItems[] = {
    {Kind::Command, "&Open", kCmdOpen, 0, {}}, {Kind::Command, "&Checked", kCmdChecked, MF_CHECKED, {}},
    {Kind::Separator, nullptr, 0, 0, {}},      {Kind::Command, "&Greyed", kCmdGreyed, MF_GRAYED, {}},
    {Kind::Command, "E&xit", kCmdExit, 0, {}},
};
const MenuItemResource kHelpItems[] = {
    {Kind::Command, "&About", kCmdAbout, 0, {}},
};
const MenuItemResource kBar[] = {
    {Kind::Popup, "&File", 0, 0, kFileItems},
    {Kind::Popup, "&Help", 0, 0, kHelpItems},
};
const MenuResource kMenus[] = {{kFrame, kBar}};

const AcceleratorEntry kKeys[] = {
    {FVIRTKEY, VK_F1, kCmdHelpKey},
    {FVIRTKEY | FCONTROL | FSHIFT, 'G', kCmdShortcut},
};
const AcceleratorResource kAccelerators[] = {{kFrame, kKeys}};

constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kCentredStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

using DKind = DialogItemTemplate::Kind;

// Controls are listed out of screen order on purpose: the tab order is the
// template order, and labels follow their edits.
const DialogItemTemplate kFormItems[] = {
    {DKind::Edit, "", kEditName, kEditStyle, 60, 10, 80, 13},
    {DKind::Edit, "", kEditPlace, kEditStyle, 60, 30, 80, 13},
    {DKind::Button, "Go", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 10, 50, 15},
    {DKind::Button, "Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 151, 30, 50, 14},
    {DKind::Static, "Name:", -1, kLabelStyle, 8, 13, 40, 8},
    {DKind::Static, "&Place:", -1, kLabelStyle, 8, 32, 44, 8},
    {DKind::Static, "Fill both", -1, kCentredStyle, 0, 50, 210, 8},
};

const DialogItemTemplate kNoticeItems[] = {
    {DKind::Static, "First line", -1, kCentredStyle, 0, 5, 120, 8},
    {DKind::Static, "Second line", -1, kCentredStyle, 0, 14, 120, 8},
    {DKind::Button, "OK", IDOK, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 44, 30, 32, 14},
};

const DialogTemplate kDialogs[] = {
    {kFormDialog, kDialogStyle, 0, 0, 0, 210, 62, "Test Form", 8, "MS Sans Serif", kFormItems},
    {kNoticeDialog, kDialogStyle & ~WS_VISIBLE, 0, 20, 10, 120, 50, "Test Notice", 8, "Helv", kNoticeItems},
};

// 16 colours, the classic palette order.
const std::array<COLORREF, 16> kPalette{
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};
LPCTSTR const kIconRows[] = {
    "c..9",
    ".cc.",
    ".aa.",
    "f..0",
};
const IconResource kIcons[] = {{kFrame, 4, 4, kPalette, kIconRows}};

const ResourceTable kTable{kStrings, kMenus, kAccelerators, kDialogs, kIcons};

bool registered = (RegisterTestResources(), true);

}  // namespace

const DialogTemplate& FormTemplate() { return kDialogs[0]; }
const IconResource& FrameIcon() { return kIcons[0]; }

void RegisterTestResources() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterResources(kTable);
}

}  // namespace fwtest
