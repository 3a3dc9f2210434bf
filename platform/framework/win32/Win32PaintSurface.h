// A device context of a Win32 frame during one paint: the core's drawing
// calls passed to GDI.
#pragma once

#include "system/WinApi.h"

#include <framework/backend/PaintSurface.h>

namespace fw::win32 {

using fw::backend::PaintSurface;

class Win32PaintSurface final : public PaintSurface {
public:
    explicit Win32PaintSurface(sys::Painting* painting) : m_painting(painting) {}

    // A font is made with CreateFont from its description when it is
    // selected; null (the default font) leaves the selection as it is.
    void SelectFont(const LogicalFont* font) override;
    void SetTextAlign(UINT flags) override;
    void SetTextColor(COLORREF color) override;
    void SetBkMode(int mode) override;
    bool TextOut(int x, int y, std::string_view text) override;

    // EndPaint, then the fonts made meanwhile are deleted.
    void End();

private:
    sys::Painting* m_painting;
};

}  // namespace fw::win32
