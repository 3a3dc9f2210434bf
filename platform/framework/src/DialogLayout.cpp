// Dialog-template layout rules shared by every window system.
#include <framework/backend/DialogLayout.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdint>

namespace fw::backend {

namespace {

// a * b / c rounded half away from zero, as the classic MulDiv.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = std::int64_t(a) * b;
    std::int64_t half = std::abs(std::int64_t(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t(c));
    return int(negative ? -magnitude : magnitude);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct ClassicFace {
    std::string_view name;
    FaceKind kind;
};

// The faces of the classic platform that dialog templates and fonts name,
// and what each stands for on a system that lacks them.
constexpr std::array kClassicFaces{
    ClassicFace{"MS Sans Serif", FaceKind::SansSerif}, ClassicFace{"Microsoft Sans Serif", FaceKind::SansSerif},
    ClassicFace{"MS Shell Dlg", FaceKind::SansSerif},  ClassicFace{"MS Shell Dlg 2", FaceKind::SansSerif},
    ClassicFace{"Helv", FaceKind::SansSerif},          ClassicFace{"Helvetica", FaceKind::SansSerif},
    ClassicFace{"Arial", FaceKind::SansSerif},         ClassicFace{"System", FaceKind::SansSerif},
    ClassicFace{"Tahoma", FaceKind::SansSerif},        ClassicFace{"MS Serif", FaceKind::Serif},
    ClassicFace{"Tms Rmn", FaceKind::Serif},           ClassicFace{"Times New Roman", FaceKind::Serif},
    ClassicFace{"Courier", FaceKind::Monospace},       ClassicFace{"Courier New", FaceKind::Monospace},
    ClassicFace{"Fixedsys", FaceKind::Monospace},      ClassicFace{"Terminal", FaceKind::Monospace},
};

int VerticalOverlap(const DialogItemTemplate& a, const DialogItemTemplate& b) {
    int top = std::max<int>(a.y, b.y);
    int bottom = std::min<int>(a.y + a.cy, b.y + b.cy);
    return bottom - top;
}

}  // namespace

int AverageCharWidth(int advanceOf52Letters) { return (advanceOf52Letters / 26 + 1) / 2; }

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) { return MulDiv(units, base.averageWidth, 4); }

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return MulDiv(units, base.height, 8); }

PixelRect DialogItemPixels(const DialogItemTemplate& item, DialogBaseUnits base) {
    return {DialogUnitsToPixelsX(item.x, base), DialogUnitsToPixelsY(item.y, base), DialogUnitsToPixelsX(item.cx, base),
            DialogUnitsToPixelsY(item.cy, base)};
}

FaceKind ClassifyFaceName(std::string_view faceName) {
    if (faceName.empty()) return FaceKind::SansSerif;
    for (const ClassicFace& face : kClassicFaces)
        if (EqualNoCase(face.name, faceName)) return face.kind;
    return FaceKind::Named;
}

std::vector<int> LabelOfEachControl(const DialogTemplate& dialog) {
    const auto& items = dialog.items;
    std::vector<int> labels(items.size(), -1);
    for (std::size_t e = 0; e < items.size(); ++e) {
        if (items[e].kind != DialogItemTemplate::Kind::Edit) continue;
        int best = -1, bestOverlap = 0, bestRight = 0;
        for (std::size_t s = 0; s < items.size(); ++s) {
            const DialogItemTemplate& label = items[s];
            if (label.kind != DialogItemTemplate::Kind::Static) continue;
            int right = label.x + label.cx;
            if (right > items[e].x) continue;
            int overlap = VerticalOverlap(label, items[e]);
            if (overlap <= 0) continue;
            if (overlap > bestOverlap || (overlap == bestOverlap && right > bestRight)) {
                best = int(s);
                bestOverlap = overlap;
                bestRight = right;
            }
        }
        labels[e] = best;
    }
    return labels;
}

std::string StripMnemonic(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace fw::backend
