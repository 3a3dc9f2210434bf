#include "app/UnitToolFrame.h"

#include "net/ProbeExchange.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/CDialog.h>
#include <framework/CFont.h>
#include <framework/CPaintDC.h>
#include <framework/CString.h>
#include <framework/Functions.h>

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
static_assert(kFrameStyle == 0x00CF8000);

// The banner: "Tarvelo" in large blue bold italic letters, centred on the
// client area with its baseline on the middle line.
namespace banner {

constexpr const char* kText = "Tarvelo";
constexpr int kHeight = 75;  // positive: the cell height in pixels, not the character height
constexpr int kWeight = FW_BOLD;
constexpr BYTE kItalic = TRUE;
constexpr BYTE kQuality = PROOF_QUALITY;
constexpr UINT kAlign = TA_CENTER | TA_BASELINE;
constexpr COLORREF kColour = RGB(0, 0, 0xFF);

static_assert(kAlign == 30 && kColour == 0x00FF0000 && kWeight == 700 && kQuality == 2);

}  // namespace banner
}  // namespace

// The window is made from the IDR_MAINFRAME resources. The frame deletes
// itself when its window is destroyed.
CUnitToolFrame::CUnitToolFrame() { LoadFrame(IDR_MAINFRAME, kFrameStyle); }

CUnitToolFrame::~CUnitToolFrame() = default;

// Chained to CFrameWnd's map, which closes the window by its close box.
const MessageMap* CUnitToolFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnMessage(WM_PAINT, &CUnitToolFrame::OnPaint),
        OnCommand(ID_APP_ABOUT, &CUnitToolFrame::OnAbout),
        OnCommand(ID_ADMIN_CONFIGURE, &CUnitToolFrame::OnConfigure),
        OnCommand(ID_ADMIN_VERIFY, &CUnitToolFrame::OnVerify),
        OnCommand(ID_ADMIN_EXIT, &CUnitToolFrame::OnExit),
    };
    static const MessageMap map{CFrameWnd::GetThisMessageMap(), entries};
    return &map;
}

// The font is made and deleted again on every paint, and deleted only after
// painting has ended; the font selected before is not put back.
void CUnitToolFrame::OnPaint() {
    CFont font;  // declared first so that it goes last, after the paint ends
    CString text(banner::kText);
    font.CreateFont(banner::kHeight, 0, 0, 0, banner::kWeight, banner::kItalic, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, banner::kQuality, DEFAULT_PITCH | FF_DONTCARE, nullptr);

    CPaintDC dc(this);
    dc.SelectObject(&font);
    RECT client;
    GetClientRect(&client);
    dc.SetTextAlign(banner::kAlign);
    dc.SetTextColor(banner::kColour);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(client.right / 2, client.bottom / 2, text);
}

// The About box is owned by the main window, which it disables while open.
void CUnitToolFrame::OnAbout() {
    CDialog about(IDD_ABOUTBOX);
    about.DoModal();
}

// The broadcast goes out only when the last press of Go accepted all four
// fields. Its boxes block every window, so nothing else runs meanwhile and
// the frame is still there for the repaint.
void CUnitToolFrame::OnConfigure() {
    theParamsDialog.DoModal();
    if (theParamsDialog.m_bAccepted) theParamsDialog.SendConfiguration();
    InvalidateRect(nullptr, TRUE);
}

void CUnitToolFrame::OnVerify() {
    theParamsDialog.StartProbe();
    Sleep(snmp::kAnswerWaitMilliseconds);
    theParamsDialog.CollectProbeReply();
    InvalidateRect(nullptr, TRUE);
}

// Destroying the window deletes the frame and ends the message loop with
// exit code 0.
void CUnitToolFrame::OnExit() { DestroyWindow(); }
