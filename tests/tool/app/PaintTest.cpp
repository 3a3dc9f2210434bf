// The banner as the headless paint log records it: the font of the banner
// (75 pixels cell height, bold, italic, proof quality, no face), centre and
// baseline alignment, blue, transparent, "Tarvelo" at half the client width
// and height, and the font deleted after painting has ended, on every paint.
#include "ExpectedTexts.h"
#include "StartedShell.h"

#include <vector>

namespace {

using fw::testing::PaintCall;
using Kind = PaintCall::Kind;
using Shell = testshell::StartedShell;

const std::vector<Kind> kBannerPaint = {Kind::BeginPaint, Kind::SelectFont, Kind::SetTextAlign, Kind::SetTextColor,
                                        Kind::SetBkMode,  Kind::TextOut,    Kind::EndPaint,     Kind::DeleteFont};

std::vector<Kind> Kinds(const std::vector<PaintCall>& log) {
    std::vector<Kind> kinds;
    for (const PaintCall& call : log) kinds.push_back(call.kind);
    return kinds;
}

void ExpectBannerFont(const LogicalFont& font) {
    EXPECT_EQ(font.height, 75);
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.escapement, 0);
    EXPECT_EQ(font.orientation, 0);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.underline, 0);
    EXPECT_EQ(font.strikeOut, 0);
    EXPECT_EQ(font.charSet, 0);
    EXPECT_EQ(font.outPrecision, 0);
    EXPECT_EQ(font.clipPrecision, 0);
    EXPECT_EQ(font.quality, PROOF_QUALITY);
    EXPECT_EQ(font.pitchAndFamily, 0);
    EXPECT_TRUE(font.faceName.IsEmpty());
}

struct Size {
    int width, height;
};

const Size kSizes[] = {{640, 480}, {641, 481}, {1, 1}, {2, 3},       {299, 157},
                       {1001, 7},  {120, 900}, {0, 0}, {1920, 1081}, {333, 333}};

TEST_F(Shell, BannerCallsForEachClientSize) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        fw::testing::SetClientSize(m_window, size.width, size.height);
        m_frame->InvalidateRect(nullptr, TRUE);  // also when the size was already this one
        fw::testing::ClearPaintLog();
        fw::testing::PaintPending();
        const auto& log = fw::testing::PaintLog();
        ASSERT_EQ(Kinds(log), kBannerPaint);

        EXPECT_EQ(log[0].client.right, size.width);
        EXPECT_EQ(log[0].client.bottom, size.height);
        ExpectBannerFont(log[1].font);
        EXPECT_FALSE(log[1].defaultFont);
        EXPECT_EQ(log[2].value, 30u);
        EXPECT_EQ(log[2].value, TA_CENTER | TA_BASELINE);
        EXPECT_EQ(log[3].value, 0x00FF0000u);
        EXPECT_EQ(log[4].value, UINT(TRANSPARENT));

        const PaintCall& text = log[5];
        EXPECT_EQ(text.window, m_window);
        EXPECT_EQ(text.text, expected::kBannerText);
        EXPECT_EQ(text.x, size.width / 2);
        EXPECT_EQ(text.y, size.height / 2);
        ExpectBannerFont(text.font);
        EXPECT_EQ(text.textAlign, TA_CENTER | TA_BASELINE);
        EXPECT_EQ(text.textColor, RGB(0, 0, 255));
        EXPECT_EQ(text.bkMode, TRANSPARENT);

        // Deleted only after the paint has ended.
        ExpectBannerFont(log[7].font);
        EXPECT_EQ(log[7].window, nullptr);
    }
}

// Odd sizes drop the remainder: the banner stands on the pixel left of and
// above the exact middle.
TEST_F(Shell, OddSizesHalveDownwards) {
    fw::testing::SetClientSize(m_window, 641, 481);
    fw::testing::ClearPaintLog();
    fw::testing::PaintPending();
    const auto& log = fw::testing::PaintLog();
    ASSERT_EQ(Kinds(log), kBannerPaint);
    EXPECT_EQ(log[5].x, 320);
    EXPECT_EQ(log[5].y, 240);
}

// Every paint makes and deletes its own font; nothing is kept between them.
TEST_F(Shell, EveryPaintMakesAndDeletesItsFont) {
    fw::testing::ClearPaintLog();
    for (int k = 0; k < 3; ++k) {
        m_frame->InvalidateRect(nullptr, TRUE);
        fw::testing::PaintPending();
    }
    std::vector<Kind> three;
    for (int k = 0; k < 3; ++k) three.insert(three.end(), kBannerPaint.begin(), kBannerPaint.end());
    EXPECT_EQ(Kinds(fw::testing::PaintLog()), three);
}

// WM_PAINT sent by the window system reaches OnPaint through the map.
TEST_F(Shell, PaintMessageReachesTheBanner) {
    fw::testing::ClearPaintLog();
    m_frame->SendMessage(WM_PAINT);
    EXPECT_EQ(Kinds(fw::testing::PaintLog()), kBannerPaint);
}

// A resize repaints the whole client area, both ways.
TEST_F(Shell, ResizeInEitherDirectionRepaints) {
    for (Size size : {Size{800, 600}, Size{200, 100}, Size{1200, 50}, Size{90, 700}}) {
        const int before = fw::testing::InvalidationCount(m_window);
        fw::testing::SetClientSize(m_window, size.width, size.height);
        EXPECT_GT(fw::testing::InvalidationCount(m_window), before);
        EXPECT_TRUE(fw::testing::NeedsPaint(m_window));
        fw::testing::ClearPaintLog();
        fw::testing::PaintPending();
        ASSERT_EQ(Kinds(fw::testing::PaintLog()), kBannerPaint);
        EXPECT_EQ(fw::testing::PaintLog()[5].x, size.width / 2);
        EXPECT_EQ(fw::testing::PaintLog()[5].y, size.height / 2);
    }
}

}  // namespace
