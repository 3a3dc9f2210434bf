// Text drawing with QPainter: fonts realised from logical fonts, text placed
// by the classic alignment flags.
#include "QtPaint.h"

#include "QtCellHeight.h"

#include <framework/backend/DialogLayout.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace fw::qt {

namespace {

// The family bits of pitchAndFamily.
constexpr BYTE kFamilyMask = 0xF0;

QFont BaseFontFor(const LogicalFont& font) {
    using fw::backend::FaceKind;
    FaceKind kind = fw::backend::ClassifyFaceName(font.faceName.View());
    if (font.faceName.IsEmpty()) {
        BYTE family = font.pitchAndFamily & kFamilyMask;
        kind = family == FF_ROMAN ? FaceKind::Serif : family == FF_MODERN ? FaceKind::Monospace : FaceKind::SansSerif;
    }
    return FontOfKind(kind, QString::fromUtf8(font.faceName.View().data(), qsizetype(font.faceName.View().size())));
}

}  // namespace

QFont FontOfKind(fw::backend::FaceKind kind, const QString& faceName) {
    using fw::backend::FaceKind;
    QFont font;
    switch (kind) {
    case FaceKind::SansSerif:
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
        break;
    case FaceKind::Serif:
        font.setFamily(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
        break;
    case FaceKind::Monospace:
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
        break;
    case FaceKind::Named: font.setFamily(faceName); break;
    }
    return font;
}

QColor ColorOf(COLORREF color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QFont RealiseFont(const LogicalFont& font) {
    QFont qfont = BaseFontFor(font);
    if (font.weight > 0)
        qfont.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    else
        qfont.setWeight(QFont::Normal);
    qfont.setItalic(font.italic != 0);
    qfont.setUnderline(font.underline != 0);
    qfont.setStrikeOut(font.strikeOut != 0);
    if (font.height > 0)
        qfont.setPixelSize(PixelSizeForCellHeight(qfont, font.height));
    else if (font.height < 0)
        qfont.setPixelSize(-font.height);
    return qfont;
}

QFont DefaultDeviceFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

QtPaintSurface::QtPaintSurface(QPainter& painter) : m_painter(painter), m_font(DefaultDeviceFont()) {}

void QtPaintSurface::SelectFont(const LogicalFont* font) { m_font = font ? RealiseFont(*font) : DefaultDeviceFont(); }

void QtPaintSurface::SetTextColor(COLORREF color) { m_textColor = ColorOf(color); }

bool QtPaintSurface::TextOut(int x, int y, std::string_view text) {
    QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QFontMetricsF metrics(m_font, m_painter.device());
    qreal width = metrics.horizontalAdvance(string);

    qreal left = x;
    if ((m_align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (m_align & TA_RIGHT)
        left = x - width;

    qreal baseline = y + metrics.ascent();
    if ((m_align & TA_BASELINE) == TA_BASELINE)
        baseline = y;
    else if (m_align & TA_BOTTOM)
        baseline = y - metrics.descent();

    m_painter.save();
    if (m_bkMode == OPAQUE)
        m_painter.fillRect(QRectF(left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                           m_bkColor);
    m_painter.setFont(m_font);
    m_painter.setPen(m_textColor);
    m_painter.drawText(QPointF(left, baseline), string);
    m_painter.restore();
    return true;
}

}  // namespace fw::qt
