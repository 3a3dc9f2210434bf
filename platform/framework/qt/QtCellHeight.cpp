// Pixel sizes for cell heights: the face measured once near the size asked
// for, the estimate from its proportions checked against the real metrics,
// the answers remembered.
#include "QtCellHeight.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace fw::qt {

namespace {

// A cell height over its pixel size, as in common sans-serif faces (DejaVu
// Sans: 1.16). The face is first measured at the size this gives, which is
// then often the answer: every size measured costs a font engine, and the
// answer's engine is the one that draws.
constexpr double kTypicalCellPerPixel = 1.16;
// Font metrics come in 1/64 pixel steps (26.6 fixed point).
constexpr double kMetricSteps = 64.0;
// How far on either side of the linear estimate the model is looked at.
constexpr int kEstimateReach = 3;

// Pixel sizes by face and cell height.
using Remembered = std::map<std::pair<QString, int>, int>;

// What has been measured for the running application. Forgotten when the
// installed fonts change (a face name may then resolve to another face) and
// when another application object takes over.
Remembered& Memory() {
    static Remembered memory;
    static QPointer<QGuiApplication> application;
    if (qGuiApp && application != qGuiApp) {
        memory = Remembered{};
        application = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { memory = Remembered{}; });
    }
    return memory;
}

// What names a face: everything of the font but its size and its lines,
// which change no metric.
QString FaceKey(QFont font) {
    font.setPixelSize(1);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font.key();
}

int CellHeightOf(QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// One metric as QFontMetrics gives it: in 1/64 pixel steps, rounded to whole
// pixels, halves up.
int WholePixels(double exact) {
    const double stepped = std::round(exact * kMetricSteps) / kMetricSteps;
    return int(std::floor(stepped + 0.5));
}

}  // namespace

int EstimatePixelSize(double ascentPerPixel, double descentPerPixel, int cellHeight) {
    const double perPixel = ascentPerPixel + descentPerPixel;
    if (!(perPixel > 0)) return std::max(1, cellHeight);
    const int linear = std::max(1, int(std::lround(cellHeight / perPixel)));
    int best = linear, bestError = -1;
    for (int size = std::max(1, linear - kEstimateReach); size <= linear + kEstimateReach; ++size) {
        const int modelled = WholePixels(ascentPerPixel * size) + WholePixels(descentPerPixel * size);
        const int error = std::abs(modelled - cellHeight);
        if (bestError < 0 || error < bestError) {
            best = size;
            bestError = error;
        }
    }
    return best;
}

int NearestPixelSize(const CellHeightAt& cellHeightAt, int cellHeight, int estimate) {
    estimate = std::max(1, estimate);
    const int lowest = std::max(1, estimate - kCellHeightSearchReach);
    const int highest = estimate + kCellHeightSearchReach;
    auto error = [cellHeight](int cell) { return std::abs(cell - cellHeight); };

    int size = estimate;
    int cell = cellHeightAt(size);
    if (cell >= cellHeight) {
        // Each smaller size that comes as near or nearer wins; stop at one that does not.
        while (size > lowest) {
            const int below = cellHeightAt(size - 1);
            if (error(below) > error(cell)) break;
            --size;
            cell = below;
        }
        return size;
    }

    // Too small: larger sizes come nearer until one reaches the height.
    int first = size;  // the smallest size known to give `cell`
    while (size < highest) {
        const int above = cellHeightAt(size + 1);
        if (above >= cellHeight) {
            if (error(above) < error(cell)) return size + 1;
            break;
        }
        ++size;
        if (above != cell) first = size;
        cell = above;
    }
    // `cell` is the nearest; sizes below the estimate may give it too.
    if (first == estimate)
        while (first > lowest && cellHeightAt(first - 1) == cell) --first;
    return first;
}

int PixelSizeForCellHeight(const QFont& font, int cellHeight) {
    Remembered& memory = Memory();
    const std::pair key{FaceKey(font), cellHeight};
    if (const auto known = memory.find(key); known != memory.end()) return known->second;

    // The face's proportions, from its exact metrics at a size near the answer.
    QFont first = font;
    first.setPixelSize(std::max(1, int(std::lround(cellHeight / kTypicalCellPerPixel))));
    const QFontMetricsF metrics(first);
    const double ascent = metrics.ascent() / first.pixelSize();
    const double descent = metrics.descent() / first.pixelSize();

    const int estimate = EstimatePixelSize(ascent, descent, cellHeight);
    const int size =
        NearestPixelSize([&font](int pixelSize) { return CellHeightOf(font, pixelSize); }, cellHeight, estimate);
    memory.emplace(key, size);
    return size;
}

}  // namespace fw::qt
