// CDC and CPaintDC: drawing on a window. A CPaintDC begins painting in its
// constructor and ends it in its destructor.
#pragma once

#include <framework/CFont.h>
#include <framework/CWnd.h>

namespace fw::backend {
class PaintSurface;
}

class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Returns the font that was selected before (null for the default font).
    CFont* SelectObject(CFont* font);
    UINT SetTextAlign(UINT flags);          // returns the previous alignment
    COLORREF SetTextColor(COLORREF color);  // returns the previous colour
    int SetBkMode(int mode);                // returns the previous mode
    BOOL TextOut(int x, int y, LPCTSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text);

protected:
    CDC() = default;
    fw::backend::PaintSurface* m_surface = nullptr;  // null when painting could not begin

private:
    CFont* m_selectedFont = nullptr;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_bkMode = OPAQUE;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);  // BeginPaint
    ~CPaintDC() override;          // EndPaint

private:
    CWnd* m_pWnd;
};
