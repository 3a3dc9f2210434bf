// Dialog template 102: "BootP Parameters". The template order is the tab
// order: the four edits, Go, Cancel, then the four labels. Cancel stands one
// unit right of Go and is one unit lower. No edit has a length limit.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

using Kind = DialogItemTemplate::Kind;

constexpr DWORD kParamsStyle =
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
static_assert(kParamsStyle == 0x90C800C0);

constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
static_assert(kEdit == 0x50810080 && kDefaultButton == 0x50010001 && kButton == 0x50010000 &&
              kLabel == 0x50020000);

constexpr DialogItemTemplate kParamsItems[] = {
    {Kind::Edit, "", IDC_IP_ADDRESS, kEdit, 93, 12, 92, 13},
    {Kind::Edit, "", IDC_SUBNET_MASK, kEdit, 93, 31, 92, 13},
    {Kind::Edit, "", IDC_DEFAULT_GATEWAY, kEdit, 93, 50, 92, 13},
    {Kind::Edit, "", IDC_HARDWARE_ADDRESS, kEdit, 93, 69, 92, 13},
    {Kind::Button, "Go", IDOK, kDefaultButton, 203, 22, 50, 15},
    {Kind::Button, "Cancel", IDCANCEL, kButton, 204, 42, 50, 14},
    {Kind::Static, "IP Address:", -1, kLabel, 10, 17, 51, 8},
    {Kind::Static, "Subnet Mask:", -1, kLabel, 10, 34, 51, 8},
    {Kind::Static, "Default Gateway:", -1, kLabel, 10, 54, 65, 8},
    {Kind::Static, "Hardware Address:", -1, kLabel, 10, 70, 66, 8},
};

}  // namespace

namespace res {
constinit const DialogTemplate kParamsDialog{IDD_UNIT_PARAMS, kParamsStyle, 0, 0, 0, 258, 92,
                                             "BootP Parameters", 8, "MS Sans Serif", kParamsItems};
}
