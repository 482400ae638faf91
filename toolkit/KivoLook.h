#pragma once
// The one look of every Kivo program: the skins' graphite body, amber accent
// and Korean font for every stock control and dialog the programs show
// (message boxes, file and colour dialogs, edits, progress bars, lists and
// trees, scroll bars, check and radio buttons, combo boxes, tool tips), so
// that nothing light or foreign appears inside the dark skinned windows.
// Colours a window sets on a control itself stay as set.
#include <QColor>

class QApplication;

namespace kivo::look {

inline constexpr QRgb kWindow = 0xFF2E3035;       // dialog and window bodies
inline constexpr QRgb kBase = 0xFF1A1B1E;         // edits, lists, the inside of boxes
inline constexpr QRgb kAlternateBase = 0xFF232529;
inline constexpr QRgb kButton = 0xFF3C3F45;
inline constexpr QRgb kText = 0xFFEEEAE3;
inline constexpr QRgb kTextDim = 0xFF9A9DA3;      // placeholders
inline constexpr QRgb kTextDisabled = 0xFF6B6E74;
inline constexpr QRgb kAccent = 0xFFF2A33A;       // selection, progress, focus
inline constexpr QRgb kAccentLight = 0xFFFFC874;  // links
inline constexpr QRgb kTextOnAccent = 0xFF2A1806;
inline constexpr QRgb kLight = 0xFF4C5057;
inline constexpr QRgb kMid = 0xFF26282C;
inline constexpr QRgb kDark = 0xFF121315;
inline constexpr QRgb kShadow = 0xFF0D0E10;
inline constexpr QRgb kScrollThumb = 0xFF6B6F78;  // a scroll bar's thumb and arrows, on kBase

// The skins' font and its size in points.
inline constexpr const char* kFontFamily = "NanumGothic";
inline constexpr int kFontPoints = 9;

}  // namespace kivo::look

// Gives the application the Kivo style, palette and font. Call
// once at start-up, right after the QApplication is made and before any
// window is.
void ApplyKivoLook(QApplication& app);
