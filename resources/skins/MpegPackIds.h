#pragma once
// Bitmap and icon ids of the converter's own pack (MpegPack.kvpack), as painted from
// resources/skins/MpegPack.table. A test checks every id here against the built pack.

namespace kivo::skin::mpegpack {

inline constexpr int IDB_MPEG_BACKGROUND      = 129;  // 367x181
inline constexpr int IDB_MPEG_CONVERT_NORMAL  = 130;  // 59x19
inline constexpr int IDB_MPEG_CONVERT_HOVER   = 131;  // 59x19
inline constexpr int IDB_MPEG_CONVERT_PRESSED = 132;  // 59x19
inline constexpr int IDB_MPEG_CANCEL_NORMAL   = 134;  // 59x19
inline constexpr int IDB_MPEG_CANCEL_HOVER    = 135;  // 59x19
inline constexpr int IDB_MPEG_CANCEL_PRESSED  = 136;  // 59x19
inline constexpr int IDB_MPEG_CHOOSE_NORMAL   = 142;  // 59x19
inline constexpr int IDB_MPEG_CHOOSE_HOVER    = 143;  // 59x19
inline constexpr int IDB_MPEG_CHOOSE_PRESSED  = 144;  // 59x19
inline constexpr int IDB_MPEG_EXIT_NORMAL     = 138;  // 24x23
inline constexpr int IDB_MPEG_EXIT_HOVER      = 139;  // 24x23
inline constexpr int IDB_MPEG_EXIT_PRESSED    = 140;  // 24x23
inline constexpr int IDI_MPEG_PROGRAM         = 128;  // 32x32

}  // namespace kivo::skin::mpegpack
