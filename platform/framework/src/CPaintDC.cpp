// CDC and CPaintDC: drawing calls passed to the window system's surface.
#include "Core.h"

#include <framework/CPaintDC.h>

#include <cstring>

CFont* CDC::SelectObject(CFont* font) {
    // A font that was never created cannot be selected; the selection stays.
    if (!font || !font->IsCreated()) return nullptr;
    CFont* previous = m_selectedFont;
    m_selectedFont = font;
    if (m_surface) m_surface->SelectFont(&font->Description());
    return previous;
}

UINT CDC::SetTextAlign(UINT flags) {
    UINT previous = m_textAlign;
    m_textAlign = flags;
    if (m_surface) m_surface->SetTextAlign(flags);
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    COLORREF previous = m_textColor;
    m_textColor = color;
    if (m_surface) m_surface->SetTextColor(color);
    return previous;
}

int CDC::SetBkMode(int mode) {
    int previous = m_bkMode;
    m_bkMode = mode;
    if (m_surface) m_surface->SetBkMode(mode);
    return previous;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int length) {
    if (!m_surface || !text || length < 0) return FALSE;
    return m_surface->TextOut(x, y, std::string_view(text, std::size_t(length))) ? TRUE : FALSE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
    if (m_pWnd && fw::backend::IsWindow(m_pWnd->m_hWnd))
        m_surface = m_pWnd->m_hWnd->system->BeginPaint(*m_pWnd->m_hWnd);
}

CPaintDC::~CPaintDC() {
    if (m_surface && m_pWnd && fw::backend::IsWindow(m_pWnd->m_hWnd))
        m_pWnd->m_hWnd->system->EndPaint(*m_pWnd->m_hWnd, m_surface);
}
