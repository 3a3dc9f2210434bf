// What every window system needs to lay a dialog template out as a classic
// dialog manager does: dialog units to pixels, the mapping of classic face
// names, and which static text labels which edit control.
#pragma once

#include <framework/Resources.h>

#include <string>
#include <string_view>
#include <vector>

namespace fw::backend {

// The dialog font's base units: the average width of "A".."Z" "a".."z" and
// the cell height (ascent + descent), in pixels.
struct DialogBaseUnits {
    int averageWidth;
    int height;
};

// The average width from the total advance of the 52 letters, rounded.
int AverageCharWidth(int advanceOf52Letters);

// x px = units * average width / 4, y px = units * height / 8, rounded as the
// classic MulDiv rounds (half away from zero).
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);

struct PixelRect {
    int x, y, width, height;
};
PixelRect DialogItemPixels(const DialogItemTemplate& item, DialogBaseUnits base);

// The kind of face a classic face name stands for. Named keeps the name.
enum class FaceKind { SansSerif, Serif, Monospace, Named };
FaceKind ClassifyFaceName(std::string_view faceName);

// For each control of the template (by index), the index of the static text
// that labels it: a static on the same row (vertical overlap) ending left of
// an edit control; the largest overlap, then the nearest, wins. -1 for none
// and for every control that is not an edit.
std::vector<int> LabelOfEachControl(const DialogTemplate& dialog);

// A text shown with '&' mnemonics, as read aloud: "&Name" gives "Name", "&&" "&".
std::string StripMnemonic(std::string_view text);

}  // namespace fw::backend
