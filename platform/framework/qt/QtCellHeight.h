// The pixel size that gives a font a cell height: a logical font's positive
// height is its cell height (ascent + descent, whole pixels), and Qt sizes
// fonts in pixels of the em. Cell height grows about linearly with the
// pixel size, so the face's proportions, measured once at a size near the
// one asked for, give a close estimate, and a few measurements around it
// make it exact.
#pragma once

#include <QFont>

#include <functional>

namespace fw::qt {

// The smallest pixel size whose cell height comes nearest `cellHeight`, for
// the face, weight and style of `font` (its own size does not matter).
// Remembered per face and height until the installed fonts change.
int PixelSizeForCellHeight(const QFont& font, int cellHeight);

// The search behind it, for any cell height function that never falls as
// the pixel size grows: from `estimate`, at most kCellHeightSearchReach sizes
// either way, the smallest size whose cell height is nearest `cellHeight`.
// With an exact estimate it measures 2 sizes, 3 or 4 where the cell height
// stays the same over two sizes.
using CellHeightAt = std::function<int(int pixelSize)>;
inline constexpr int kCellHeightSearchReach = 8;
int NearestPixelSize(const CellHeightAt& cellHeightAt, int cellHeight, int estimate);

// The estimate from a face's ascent and descent per pixel of size: the cell
// height modelled as Qt's metrics give it (1/64 pixel steps, each rounded to
// whole pixels), the smallest size nearest `cellHeight`.
int EstimatePixelSize(double ascentPerPixel, double descentPerPixel, int cellHeight);

}  // namespace fw::qt
