// A device context of a headless window: keeps the drawing state and
// records every call in the headless system's paint log.
#pragma once

#include "HeadlessWindowSystem.h"

namespace fw::headless {

class HeadlessSurface final : public PaintSurface {
    using PaintCall = fw::testing::PaintCall;

public:
    HeadlessSurface(HWND window, RECT client) : m_window(window), m_client(client) {}

    void SelectFont(const LogicalFont* font) override {
        m_defaultFont = font == nullptr;
        m_font = font ? *font : LogicalFont{};
        Log(PaintCall::Kind::SelectFont);
    }
    void SetTextAlign(UINT flags) override {
        m_align = flags;
        Log(PaintCall::Kind::SetTextAlign, flags);
    }
    void SetTextColor(COLORREF color) override {
        m_color = color;
        Log(PaintCall::Kind::SetTextColor, color);
    }
    void SetBkMode(int mode) override {
        m_bkMode = mode;
        Log(PaintCall::Kind::SetBkMode, UINT(mode));
    }
    bool TextOut(int x, int y, std::string_view text) override {
        PaintCall call = Make(PaintCall::Kind::TextOut, 0);
        call.x = x;
        call.y = y;
        call.text = CString(std::string(text));
        HeadlessSystem().RecordPaint(std::move(call));
        return true;
    }
    void Log(PaintCall::Kind kind, UINT value = 0) { HeadlessSystem().RecordPaint(Make(kind, value)); }

private:
    PaintCall Make(PaintCall::Kind kind, UINT value) const {
        PaintCall call{};
        call.kind = kind;
        call.window = m_window;
        call.font = m_font;
        call.defaultFont = m_defaultFont;
        call.value = value;
        call.textAlign = m_align;
        call.textColor = m_color;
        call.bkMode = m_bkMode;
        call.client = m_client;
        return call;
    }

    HWND m_window;
    RECT m_client;
    LogicalFont m_font;
    bool m_defaultFont = true;
    UINT m_align = TA_LEFT | TA_TOP;
    COLORREF m_color = RGB(0, 0, 0);
    int m_bkMode = OPAQUE;
};

}  // namespace fw::headless
