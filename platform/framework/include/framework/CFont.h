// CFont: a logical font, created from the classic fourteen font parameters and
// realised by the window system when it is selected into a device context.
#pragma once

#include <framework/CString.h>

struct LogicalFont {
    int height = 0;  // > 0 cell height, < 0 character height, in pixels; 0 default
    int width = 0;   // 0: chosen by the font mapper
    int escapement = 0;
    int orientation = 0;
    int weight = 0;  // FW_NORMAL 400, FW_BOLD 700
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE strikeOut = 0;
    BYTE charSet = 0;
    BYTE outPrecision = 0;
    BYTE clipPrecision = 0;
    BYTE quality = 0;
    BYTE pitchAndFamily = 0;
    CString faceName;  // empty: the font mapper picks the face
};

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont();  // deletes the font if one was created

    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    BOOL DeleteObject();

    bool IsCreated() const { return m_created; }
    const LogicalFont& Description() const { return m_font; }

private:
    LogicalFont m_font;
    bool m_created = false;
};
