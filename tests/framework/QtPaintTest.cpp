// Drawing on the Qt backend: text placed by TA_CENTER | TA_BASELINE, in the
// COLORREF colour, on the erased window background, with fonts realised from
// logical fonts.
#include "QtFixture.h"

#include "QtPaint.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace fwtest {
namespace {

using QtPaintTest = QtTest;

struct Extent {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    bool Empty() const { return right < 0; }
};

bool IsBlue(QColor c) { return c.blue() > 160 && c.red() < 90 && c.green() < 90; }

Extent BlueExtent(const QImage& image) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsBlue(image.pixelColor(x, y))) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Draws "HEH" (no descenders, no overhangs) centred on the client's middle
// point with its baseline there.
void BannerPainter(CPaintDC& dc, CWnd& wnd) {
    CFont font;
    font.CreateFont(40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, nullptr);
    dc.SelectObject(&font);
    RECT client;
    wnd.GetClientRect(&client);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(client.right / 2, client.bottom / 2, CString("HEH"));
}

void ExpectCentredOnTheMiddle(QWidget* client, const char* when) {
    QImage image = client->grab().toImage();
    const int middleX = client->width() / 2;
    const int middleY = client->height() / 2;
    Extent blue = BlueExtent(image);
    ASSERT_FALSE(blue.Empty()) << when;
    // Centred: equal margins left and right, within antialiasing.
    EXPECT_NEAR((blue.left + blue.right) / 2.0, middleX, 2.0) << when;
    // The letters stand on the middle line: the lowest ink is just above it.
    EXPECT_GE(blue.bottom, middleY - 2) << when;
    EXPECT_LE(blue.bottom, middleY) << when;
    EXPECT_LT(blue.top, middleY - 20) << when;
    // The background is the window colour.
    EXPECT_EQ(image.pixelColor(1, 1), client->palette().color(QPalette::Base)) << when;
}

TEST_F(QtPaintTest, BannerIsCentredOnTheMiddleWithItsBaselineThere) {
    auto* frame = new TestFrame;
    frame->painter = BannerPainter;
    frame->ShowWindow(SW_SHOW);
    QMainWindow* window = MainWindowOf(*frame);
    window->resize(400, 300);
    QWidget* client = fw::qt::ClientOf(frame->m_hWnd);
    ExpectCentredOnTheMiddle(client, "400 x 300");
    window->resize(333, 211);  // odd sizes: halves drop the remainder
    ExpectCentredOnTheMiddle(client, "333 x 211");
}

TEST_F(QtPaintTest, NarrowClientCutsBothEndsEqually) {
    auto* frame = new TestFrame;
    frame->painter = BannerPainter;
    frame->ShowWindow(SW_SHOW);
    MainWindowOf(*frame)->resize(40, 200);
    QWidget* client = fw::qt::ClientOf(frame->m_hWnd);
    QImage image = client->grab().toImage();
    Extent blue = BlueExtent(image);
    ASSERT_FALSE(blue.Empty());
    EXPECT_LE(blue.left, 1);
    EXPECT_GE(blue.right, client->width() - 2);
}

TEST_F(QtPaintTest, UpdateWindowPaintsAtOnce) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindowOf(*frame)));
    Trace().clear();
    frame->InvalidateRect(nullptr, TRUE);
    frame->UpdateWindow();
    EXPECT_EQ(Trace(), std::vector<std::string>{"frame:paint"});
}

TEST_F(QtPaintTest, PositiveHeightIsTheCellHeightNegativeTheEmHeight) {
    for (int height : {12, 20, 40, 75}) {
        LogicalFont cell;
        cell.height = height;
        QFontMetrics cellMetrics(fw::qt::RealiseFont(cell));
        EXPECT_NEAR(cellMetrics.ascent() + cellMetrics.descent(), height, 1) << height;

        LogicalFont em;
        em.height = -height;
        EXPECT_EQ(fw::qt::RealiseFont(em).pixelSize(), height);
    }
}

TEST_F(QtPaintTest, WeightItalicAndFace) {
    LogicalFont bold;
    bold.height = 30;
    bold.weight = FW_BOLD;
    bold.italic = 1;
    QFont font = fw::qt::RealiseFont(bold);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());

    LogicalFont plain;
    plain.height = 30;
    EXPECT_EQ(fw::qt::RealiseFont(plain).weight(), QFont::Normal);

    LogicalFont courier;
    courier.faceName = "Courier";
    EXPECT_TRUE(QFontInfo(fw::qt::RealiseFont(courier)).fixedPitch());
}

}  // namespace
}  // namespace fwtest
