// The layout rules of dialog templates shared by all window systems.
#include "TestResources.h"

#include <framework/backend/DialogLayout.h>

#include <gtest/gtest.h>

namespace fwtest {
namespace {

using namespace fw::backend;

TEST(DialogLayoutTest, AverageWidthIsTheRoundedMeanOf52Letters) {
    EXPECT_EQ(AverageCharWidth(52 * 6), 6);
    EXPECT_EQ(AverageCharWidth(52 * 6 + 25), 6);  // 6.48
    EXPECT_EQ(AverageCharWidth(52 * 6 + 26), 7);  // 6.5 rounds up
    EXPECT_EQ(AverageCharWidth(52 * 5 + 51), 6);  // 5.98
}

TEST(DialogLayoutTest, DialogUnitsToPixels) {
    struct Case {
        int units;
        DialogBaseUnits base;
        int x, y;
    };
    const Case cases[] = {
        {4, {6, 13}, 6, 7},                            // y 6.5 rounds half up
        {258, {6, 13}, 387, 419},                      // 387, 419.25
        {92, {7, 15}, 161, 173},                       // 161, 172.5
        {0, {6, 13}, 0, 0},       {1, {5, 13}, 1, 2},  // 1.25, 1.625
        {-4, {6, 13}, -6, -7},                         // half away from zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.units, c.base), c.x) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units, c.base), c.y) << c.units;
    }
}

TEST(DialogLayoutTest, ClassicFaceNamesMapToKinds) {
    struct Case {
        const char* face;
        FaceKind kind;
    };
    const Case cases[] = {
        {"MS Sans Serif", FaceKind::SansSerif}, {"Helv", FaceKind::SansSerif}, {"ms shell dlg", FaceKind::SansSerif},
        {"System", FaceKind::SansSerif},        {"", FaceKind::SansSerif},     {"Courier", FaceKind::Monospace},
        {"Courier New", FaceKind::Monospace},   {"Tms Rmn", FaceKind::Serif},  {"DejaVu Sans", FaceKind::Named},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyFaceName(c.face), c.kind) << c.face;
}

TEST(DialogLayoutTest, EachEditIsLabelledByTheStaticOnItsLeftInItsRow) {
    const DialogTemplate& form = FormTemplate();
    std::vector<int> labels = LabelOfEachControl(form);
    ASSERT_EQ(labels.size(), form.items.size());
    ASSERT_GE(labels[0], 0);
    ASSERT_GE(labels[1], 0);
    EXPECT_STREQ(form.items[std::size_t(labels[0])].text, "Name:");
    EXPECT_STREQ(form.items[std::size_t(labels[1])].text, "&Place:");
    for (std::size_t i = 2; i < labels.size(); ++i) EXPECT_EQ(labels[i], -1) << i;
}

TEST(DialogLayoutTest, StripMnemonic) {
    EXPECT_EQ(StripMnemonic("&Place:"), "Place:");
    EXPECT_EQ(StripMnemonic("Fish && Chips"), "Fish & Chips");
    EXPECT_EQ(StripMnemonic("E&xit"), "Exit");
    EXPECT_EQ(StripMnemonic("trailing&"), "trailing");
}

}  // namespace
}  // namespace fwtest
