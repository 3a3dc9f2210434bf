// A logical font's positive height is its cell height: the pixel size chosen
// for it is the one a search over every size would choose (the smallest size
// whose ascent + descent comes nearest), found with a few measurements.
#include "QtFixture.h"

#include "QtCellHeight.h"
#include "QtPaint.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace fwtest {
namespace {

constexpr int kLowestCellHeight = 8;
constexpr int kHighestCellHeight = 200;

// Every size from 1 to twice the height (a cell is never under half its
// size's height): the smallest whose cell height comes nearest.
int SearchEverySize(const fw::qt::CellHeightAt& cellHeightAt, int cellHeight) {
    int best = 1, bestError = -1;
    for (int size = 1; size <= 2 * cellHeight; ++size) {
        const int error = std::abs(cellHeightAt(size) - cellHeight);
        if (bestError < 0 || error < bestError) {
            best = size;
            bestError = error;
        }
    }
    return best;
}

// Cell height functions of the kinds fonts have: ascent and descent rounded
// apart, steps of one and of two pixels, the same height over two sizes.
struct CellHeightCase {
    const char* name;
    fw::qt::CellHeightAt at;
};

const CellHeightCase kCellHeightCases[] = {
    {"two rounded parts", [](int s) { return int(std::lround(0.928 * s)) + int(std::lround(0.236 * s)); }},
    {"one pixel a size", [](int s) { return s + 2; }},
    {"two pixels a size", [](int s) { return 2 * s; }},
    {"three pixels per four sizes", [](int s) { return 3 * s / 4 + 1; }},
    {"half the sizes rounded down", [](int s) { return s / 2 + s; }},
};

TEST(CellHeightSearch, FindsWhatASearchOverEverySizeFinds) {
    for (const CellHeightCase& c : kCellHeightCases) {
        for (int height = kLowestCellHeight; height <= kHighestCellHeight; ++height) {
            const int expected = SearchEverySize(c.at, height);
            for (int miss = -3; miss <= 3; ++miss) {
                EXPECT_EQ(fw::qt::NearestPixelSize(c.at, height, expected + miss), expected)
                    << c.name << ", height " << height << ", estimate off by " << miss;
            }
        }
    }
}

TEST(CellHeightSearch, AnExactEstimateCostsAtMostFourMeasurements) {
    for (const CellHeightCase& c : kCellHeightCases) {
        for (int height = kLowestCellHeight; height <= kHighestCellHeight; ++height) {
            int measured = 0;
            const fw::qt::CellHeightAt counted = [&](int size) {
                ++measured;
                return c.at(size);
            };
            fw::qt::NearestPixelSize(counted, height, SearchEverySize(c.at, height));
            EXPECT_LE(measured, 4) << c.name << ", height " << height;
        }
    }
}

TEST(CellHeightSearch, EstimateFromProportionsModelsWholePixelMetrics) {
    // Ascent 0.8 and descent 0.2 a pixel: cell height = size, exactly.
    for (int height = kLowestCellHeight; height <= kHighestCellHeight; ++height)
        EXPECT_EQ(fw::qt::EstimatePixelSize(0.8, 0.2, height), height) << height;
    // Ascent 0.5 and descent 0.5 at size 9 are 4.5 each, and both round up.
    EXPECT_EQ(fw::qt::EstimatePixelSize(0.5, 0.5, 10), 9);
    // Nothing to scale by: the height itself.
    EXPECT_EQ(fw::qt::EstimatePixelSize(0, 0, 40), 40);
}

using QtCellHeightTest = QtTest;

int CellHeightOf(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The faces a program asks for with a null face name, the banner's first.
struct FaceCase {
    const char* name;
    int weight;
    BYTE italic;
    BYTE pitchAndFamily;
};

const FaceCase kFaceCases[] = {
    {"bold italic, any family", FW_BOLD, 1, DEFAULT_PITCH | FF_DONTCARE},
    {"normal, swiss", FW_NORMAL, 0, DEFAULT_PITCH | FF_SWISS},
    {"normal, roman", FW_NORMAL, 0, DEFAULT_PITCH | FF_ROMAN},
    {"bold, modern", FW_BOLD, 0, DEFAULT_PITCH | FF_MODERN},
};

LogicalFont LogicalFontOf(const FaceCase& face, int height) {
    LogicalFont logical;
    logical.height = height;
    logical.weight = face.weight;
    logical.italic = face.italic;
    logical.pitchAndFamily = face.pitchAndFamily;
    return logical;
}

TEST_F(QtCellHeightTest, RealisedSizeIsWhatASearchOverEverySizeFinds) {
    for (const FaceCase& face : kFaceCases) {
        // The face's cell height at every size the search looks at, measured once.
        const QFont sample = fw::qt::RealiseFont(LogicalFontOf(face, kLowestCellHeight));
        std::vector<int> cellHeights(2 * kHighestCellHeight + 1);
        for (int size = 1; size <= 2 * kHighestCellHeight; ++size) cellHeights[size] = CellHeightOf(sample, size);
        const fw::qt::CellHeightAt measured = [&cellHeights](int size) { return cellHeights[size]; };

        for (int height = kLowestCellHeight; height <= kHighestCellHeight; ++height) {
            const LogicalFont logical = LogicalFontOf(face, height);
            const int expected = SearchEverySize(measured, height);
            EXPECT_EQ(fw::qt::RealiseFont(logical).pixelSize(), expected) << face.name << ", height " << height;
            // Realised again (a paint makes its font afresh each time): the same.
            EXPECT_EQ(fw::qt::RealiseFont(logical).pixelSize(), expected) << face.name << ", height " << height;
        }
    }
}

}  // namespace
}  // namespace fwtest
