// The banner painted in the main window: "Tarvelo" in large blue bold italic
// letters, centred on the client area with its baseline on the middle line.
#pragma once

#include <framework/Types.h>

namespace banner {

inline constexpr const char* kText = "Tarvelo";

// CreateFont's arguments, in its order.
inline constexpr int kHeight = 75;  // positive: cell height in pixels
inline constexpr int kWidth = 0;    // chosen by the font mapper
inline constexpr int kEscapement = 0;
inline constexpr int kOrientation = 0;
inline constexpr int kWeight = FW_BOLD;
inline constexpr BYTE kItalic = 1;
inline constexpr BYTE kUnderline = 0;
inline constexpr BYTE kStrikeOut = 0;
inline constexpr BYTE kCharSet = ANSI_CHARSET;
inline constexpr BYTE kOutPrecision = OUT_DEFAULT_PRECIS;
inline constexpr BYTE kClipPrecision = CLIP_DEFAULT_PRECIS;
inline constexpr BYTE kQuality = PROOF_QUALITY;
inline constexpr BYTE kPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
inline constexpr LPCTSTR kFaceName = nullptr;  // the font mapper picks the face

inline constexpr UINT kAlign = TA_CENTER | TA_BASELINE;
inline constexpr COLORREF kColour = RGB(0, 0, 0xFF);
inline constexpr int kBackgroundMode = TRANSPARENT;

static_assert(kAlign == 30 && kColour == 0x00FF0000 && kWeight == 700 && kQuality == 2);

}  // namespace banner
