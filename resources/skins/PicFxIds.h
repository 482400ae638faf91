#pragma once
// Bitmap and icon ids of the effect dialogs' own pack (PicFx.kvpack), as painted from
// resources/skins/PicFx.table. A test checks every id here against the built pack.

namespace kivo::skin::picfx {

inline constexpr int IDB_EFFECT_BACKGROUND  = 6005;  // 367x330
inline constexpr int IDB_EFFECT2_BACKGROUND = 6006;  // 367x292
inline constexpr int IDB_EFFECT3_BACKGROUND = 6007;  // 367x350
inline constexpr int IDB_LABEL_AVERAGE      = 6009;  // 32x13
inline constexpr int IDB_LABEL_BRIGHTNESS   = 6010;  // 32x13
inline constexpr int IDB_LABEL_CONTRAST     = 6011;  // 32x13
inline constexpr int IDB_LABEL_EMBOSS       = 6012;  // 44x13
inline constexpr int IDB_LABEL_HUE          = 6013;  // 32x13
inline constexpr int IDB_LABEL_MOSAIC       = 6014;  // 57x13
inline constexpr int IDB_LABEL_NOISE        = 6015;  // 32x13
inline constexpr int IDB_LABEL_SHARPEN      = 6016;  // 44x13
inline constexpr int IDB_FX_CLOSE_NORMAL    = 6002;  // 26x25
inline constexpr int IDB_FX_CLOSE_HOVER     = 6003;  // 26x25
inline constexpr int IDB_FX_CLOSE_PRESSED   = 6004;  // 26x25
inline constexpr int IDB_FX_CANCEL_NORMAL   = 6017;  // 59x19
inline constexpr int IDB_FX_CANCEL_HOVER    = 6018;  // 59x19
inline constexpr int IDB_FX_CANCEL_PRESSED  = 6019;  // 59x19
inline constexpr int IDB_FX_APPLY_NORMAL    = 6020;  // 59x19
inline constexpr int IDB_FX_APPLY_HOVER     = 6021;  // 59x19
inline constexpr int IDB_FX_APPLY_PRESSED   = 6022;  // 59x19

}  // namespace kivo::skin::picfx
