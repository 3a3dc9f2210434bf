// CFont: a logical font description; the window system realises it.
#include "Core.h"

#include <framework/CFont.h>

CFont::~CFont() { DeleteObject(); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName) {
    if (m_created) return FALSE;
    m_font = LogicalFont{height,    width,   escapement,   orientation,   weight,  italic,         underline,
                         strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, CString(faceName)};
    m_created = true;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    if (!m_created) return FALSE;
    fw::backend::Current().ReleaseFont(m_font);
    m_created = false;
    return TRUE;
}
