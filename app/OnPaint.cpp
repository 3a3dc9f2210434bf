// The banner. The font is made and deleted again on every paint, and deleted
// only after painting has ended; the font selected before is not put back.
#include "app/Banner.h"
#include "app/UnitToolFrame.h"

#include <framework/CFont.h>
#include <framework/CPaintDC.h>
#include <framework/CString.h>

void CUnitToolFrame::OnPaint() {
    CFont font;  // declared first so that it goes last, after the paint ends
    CString text(banner::kText);
    font.CreateFont(banner::kHeight, banner::kWidth, banner::kEscapement, banner::kOrientation,
                    banner::kWeight, banner::kItalic, banner::kUnderline, banner::kStrikeOut,
                    banner::kCharSet, banner::kOutPrecision, banner::kClipPrecision,
                    banner::kQuality, banner::kPitchAndFamily, banner::kFaceName);

    CPaintDC dc(this);
    dc.SelectObject(&font);
    RECT client;
    GetClientRect(&client);
    dc.SetTextAlign(banner::kAlign);
    dc.SetTextColor(banner::kColour);
    dc.SetBkMode(banner::kBackgroundMode);
    dc.TextOut(client.right / 2, client.bottom / 2, text);
}
