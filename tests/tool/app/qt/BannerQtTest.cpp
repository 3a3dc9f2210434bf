// The banner as the Qt window system draws it: the client area rendered into
// an image, and the blue of the letters measured there. The letters are
// centred horizontally (both ends cut alike when the area is narrower than
// the banner), stand above the middle line with their baseline on it, and
// stay so after resizes in either direction.
#include "QtShellFixture.h"

#include <QImage>
#include <QPixmap>

#include <optional>

namespace {

using qttest::QtShell;

// The banner's blue: strongly blue, little red or green (the edges, blended
// with the background, are left out).
bool IsBannerBlue(QRgb pixel) { return qBlue(pixel) >= 160 && qRed(pixel) <= 90 && qGreen(pixel) <= 90; }

struct Ink {
    int left, top, right, bottom;  // inclusive
    int pixels;
};

std::optional<Ink> FindInk(const QImage& image) {
    Ink ink{image.width(), image.height(), -1, -1, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsBannerBlue(image.pixel(x, y))) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    if (ink.pixels == 0) return std::nullopt;
    return ink;
}

class QtBanner : public QtShell {
protected:
    QWidget* Client() const { return fw::qt::ClientOf(window); }

    // Resizes the frame so that its client area has this size, as a user
    // dragging its border would, and renders the client area.
    QImage Render(int width, int height) {
        const QSize extra = frame->size() - Client()->size();
        frame->resize(QSize(width, height) + extra);
        QCoreApplication::processEvents();
        EXPECT_EQ(Client()->size(), QSize(width, height));
        return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Centred: the ink's margins to the left and right differ only by the lean
// of the italic letters, the same at every width.
TEST_F(QtBanner, CentredWithTheBaselineOnTheMiddleLine) {
    std::optional<int> lean;
    for (QSize size : {QSize(800, 400), QSize(640, 480), QSize(501, 301), QSize(1001, 257), QSize(420, 160)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage image = Render(size.width(), size.height());
        const auto ink = FindInk(image);
        ASSERT_TRUE(ink.has_value());
        const int leftMargin = ink->left;
        const int rightMargin = size.width() - 1 - ink->right;
        EXPECT_LE(std::abs(leftMargin - rightMargin), 12) << leftMargin << " " << rightMargin;
        const int thisLean = rightMargin - leftMargin;
        if (!lean) lean = thisLean;
        EXPECT_LE(std::abs(thisLean - *lean), 1);

        // Large letters standing on the middle line: the lowest ink is just
        // above it, none below ("Tarvelo" has no descender).
        const int middle = size.height() / 2;
        EXPECT_LE(ink->bottom, middle);
        EXPECT_GE(ink->bottom, middle - 3);
        EXPECT_GE(ink->top, middle - 75);
        EXPECT_GE(ink->bottom - ink->top, 35);
        EXPECT_GE(ink->right - ink->left, 150);
    }
}

TEST_F(QtBanner, StaysCentredAfterResizesBothWays) {
    for (QSize size : {QSize(900, 500), QSize(450, 200), QSize(1200, 700), QSize(333, 222), QSize(900, 500)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const auto ink = FindInk(Render(size.width(), size.height()));
        ASSERT_TRUE(ink.has_value());
        EXPECT_LE(std::abs(ink->left - (size.width() - 1 - ink->right)), 12);
        EXPECT_LE(ink->bottom, size.height() / 2);
        EXPECT_GE(ink->bottom, size.height() / 2 - 3);
    }
}

// Narrower than the banner: what shows is the middle of the banner, cut alike
// at both ends; it matches the middle slice of a wide rendering exactly.
TEST_F(QtBanner, NarrowAreaCutsBothEndsEqually) {
    const int height = 300;
    const int wide = 1000;
    const QImage full = Render(wide, height);
    const auto fullInk = FindInk(full);
    ASSERT_TRUE(fullInk.has_value());
    const int bannerWidth = fullInk->right - fullInk->left + 1;

    for (int narrow : {120, 121, 160, 201}) {
        SCOPED_TRACE(narrow);
        ASSERT_LT(narrow, bannerWidth);
        const QImage cut = Render(narrow, height);
        const auto ink = FindInk(cut);
        ASSERT_TRUE(ink.has_value());
        // Letters reach both edges.
        EXPECT_LE(ink->left, 2);
        EXPECT_GE(ink->right, narrow - 3);
        // The same pixels as the middle of the wide banner: the text is
        // placed at half the width in both, so the slice starts at the
        // difference of the two halves.
        const int offset = wide / 2 - narrow / 2;
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < narrow; ++x)
                if (IsBannerBlue(cut.pixel(x, y)) != IsBannerBlue(full.pixel(x + offset, y))) ++differing;
        EXPECT_LE(differing, ink->pixels / 100) << differing << " of " << ink->pixels;
    }
}

}  // namespace
