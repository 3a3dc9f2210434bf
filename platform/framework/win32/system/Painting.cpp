// Painting with GDI: BeginPaint, the fonts made with CreateFont and
// selected, the text state, TextOut, and EndPaint, after which the fonts
// made during the painting are deleted (a font is never deleted while a
// device context still holds it).
#include "Win32.h"

#include <vector>

namespace fw::win32::sys {

class Painting {
public:
    HWND window = nullptr;
    PAINTSTRUCT paint{};
    HDC dc = nullptr;
    std::vector<HFONT> fonts;
};

Painting* BeginPainting(Window window) {
    auto* painting = new Painting;
    painting->window = static_cast<HWND>(window);
    painting->dc = ::BeginPaint(painting->window, &painting->paint);
    if (!painting->dc) {
        delete painting;
        return nullptr;
    }
    detail::NoteBeginPaint(painting->window);
    return painting;
}

void EndPainting(Painting* painting) {
    if (!painting) return;
    ::EndPaint(painting->window, &painting->paint);
    for (HFONT font : painting->fonts) ::DeleteObject(font);
    delete painting;
}

bool UseFont(Painting* painting, const FontDesc& font) {
    if (!painting) return false;
    const std::wstring face = Wide(font.faceName);
    HFONT made = ::CreateFontW(font.height, font.width, font.escapement, font.orientation, font.weight, font.italic,
                               font.underline, font.strikeOut, font.charSet, font.outPrecision, font.clipPrecision,
                               font.quality, font.pitchAndFamily, face.empty() ? nullptr : face.c_str());
    if (!made) return false;
    ::SelectObject(painting->dc, made);
    painting->fonts.push_back(made);
    return true;
}

void SetAlign(Painting* painting, unsigned flags) {
    if (painting) ::SetTextAlign(painting->dc, flags);
}

void SetColor(Painting* painting, std::uint32_t color) {
    if (painting) ::SetTextColor(painting->dc, COLORREF(color));
}

void SetBackgroundMode(Painting* painting, int mode) {
    if (painting) ::SetBkMode(painting->dc, mode);
}

bool PaintText(Painting* painting, int x, int y, std::string_view text) {
    if (!painting) return false;
    const std::wstring wide = Wide(text);
    return ::TextOutW(painting->dc, x, y, wide.c_str(), int(wide.size())) != FALSE;
}

}  // namespace fw::win32::sys
