// One device context's drawing target, given out by a window system's
// BeginPaint. Coordinates are client pixels.
// Only the framework and its backends include this header.
#pragma once

#include <framework/CFont.h>
#include <framework/Types.h>

#include <string_view>

namespace fw::backend {

class PaintSurface {
public:
    virtual ~PaintSurface() = default;
    virtual void SelectFont(const LogicalFont* font) = 0;  // null: the default font
    virtual void SetTextAlign(UINT flags) = 0;
    virtual void SetTextColor(COLORREF color) = 0;
    virtual void SetBkMode(int mode) = 0;
    virtual bool TextOut(int x, int y, std::string_view text) = 0;
};

}  // namespace fw::backend
