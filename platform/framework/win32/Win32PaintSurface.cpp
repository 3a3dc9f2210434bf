#include "Win32PaintSurface.h"

#include "ResourceDescs.h"

namespace fw::win32 {

void Win32PaintSurface::SelectFont(const LogicalFont* font) {
    // A font that cannot be made leaves the device context's font: the text
    // is drawn in it, as the classic system does.
    if (font && m_painting) sys::UseFont(m_painting, FontDescOf(*font));
}

void Win32PaintSurface::SetTextAlign(UINT flags) { sys::SetAlign(m_painting, flags); }

void Win32PaintSurface::SetTextColor(COLORREF color) { sys::SetColor(m_painting, color); }

void Win32PaintSurface::SetBkMode(int mode) { sys::SetBackgroundMode(m_painting, mode); }

bool Win32PaintSurface::TextOut(int x, int y, std::string_view text) { return sys::PaintText(m_painting, x, y, text); }

void Win32PaintSurface::End() {
    sys::EndPainting(m_painting);
    m_painting = nullptr;
}

}  // namespace fw::win32
