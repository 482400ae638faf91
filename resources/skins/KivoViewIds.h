#pragma once
// Bitmap and icon ids of the viewer's own pack (KivoView.kvpack), as painted from
// resources/skins/KivoView.table. A test checks every id here against the built pack.

namespace kivo::skin::kivoview {

inline constexpr int IDI_VIEWER_PROGRAM   = 128;  // 32x32
inline constexpr int IDB_MENU_CHECK_STRIP = 134;  // 16x15

}  // namespace kivo::skin::kivoview
