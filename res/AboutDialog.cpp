// Dialog template 130: the About box. Four centred lines and an OK button;
// the box has no handlers of its own.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

using Kind = DialogItemTemplate::Kind;

constexpr DWORD kAboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
static_assert(kAboutStyle == 0x80C800C0);

constexpr DWORD kCentredText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD kOkButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON;

constexpr DialogItemTemplate kAboutItems[] = {
    {Kind::Static, "Microsoft Windows", -1, kCentredText, 0, 5, 144, 8},
    {Kind::Static, "Microsoft Foundation Classes", -1, kCentredText, 0, 14, 144, 8},
    {Kind::Static, "Pennigor, Windows!", -1, kCentredText, 0, 23, 144, 8},
    {Kind::Static, "Version 3.0", -1, kCentredText, 0, 36, 144, 8},
    {Kind::Button, "OK", IDOK, kOkButton, 56, 53, 32, 14},
};

}  // namespace

namespace res {
constinit const DialogTemplate kAboutDialog{
    IDD_ABOUTBOX, kAboutStyle, 0, 34, 22, 144, 75, "About Pennigor", 8, "Helv", kAboutItems};
}
