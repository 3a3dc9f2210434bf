// Drawing with QPainter the way a classic device context draws text.
#pragma once

#include <framework/backend/DialogLayout.h>
#include <framework/backend/PaintSurface.h>

#include <QColor>
#include <QFont>

class QPainter;

namespace fw::qt {

using fw::backend::PaintSurface;

// The QFont for a logical font: a positive height is the cell height
// (ascent + descent) in pixels, a negative one the character (em) height;
// weight 700 is bold; an empty face lets the family bits choose
// (roman: serif, modern: monospace, else sans-serif).
QFont RealiseFont(const LogicalFont& font);

// The font a face kind stands for: the system's general or fixed font for
// sans-serif and monospace, the serif family, or the face named.
QFont FontOfKind(fw::backend::FaceKind kind, const QString& faceName);

// The font a device context starts with.
QFont DefaultDeviceFont();

class QtPaintSurface final : public PaintSurface {
public:
    explicit QtPaintSurface(QPainter& painter);

    void SelectFont(const LogicalFont* font) override;
    void SetTextAlign(UINT flags) override { m_align = flags; }
    void SetTextColor(COLORREF color) override;
    void SetBkMode(int mode) override { m_bkMode = mode; }
    bool TextOut(int x, int y, std::string_view text) override;

private:
    QPainter& m_painter;
    QFont m_font;
    QColor m_textColor{0, 0, 0};
    QColor m_bkColor{255, 255, 255};
    UINT m_align = TA_LEFT | TA_TOP;
    int m_bkMode = OPAQUE;
};

QColor ColorOf(COLORREF color);

}  // namespace fw::qt
