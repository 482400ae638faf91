#pragma once
// The colours of the Kivo skin: a graphite body with a warm amber accent.
#include <QColor>

namespace skingen::theme {

// The key colour: these pixels are cut out of windows and buttons.
inline constexpr QRgb kKey = 0xFFFF00FF;

inline constexpr QRgb kOutline = 0xFF121315;
inline constexpr QRgb kBodyTop = 0xFF3C3F45;
inline constexpr QRgb kBodyBottom = 0xFF26282C;
inline constexpr QRgb kBandTop = 0xFF4A4E55;
inline constexpr QRgb kBandBottom = 0xFF33363B;
inline constexpr QRgb kPanel = 0xFF1A1B1E;
inline constexpr QRgb kPanelShadow = 0xFF0D0E10;
inline constexpr QRgb kPanelLight = 0xFF4C5057;

inline constexpr QRgb kAccent = 0xFFF2A33A;
inline constexpr QRgb kAccentLight = 0xFFFFC874;
inline constexpr QRgb kAccentDark = 0xFFC27318;

inline constexpr QRgb kText = 0xFFEEEAE3;
inline constexpr QRgb kTextDim = 0xFF9A9DA3;
inline constexpr QRgb kTextOnAccent = 0xFF2A1806;

}  // namespace skingen::theme
