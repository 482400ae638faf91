#pragma once
// Bitmap and icon ids of the camera viewer's skin pack (KvRes.kvpack), as painted from
// resources/skins/KvRes.table. A test checks every id here against the built pack.

namespace kivo::skin::kvres {

inline constexpr int IDB_VIEWER_BACKGROUND         = 7111;  // 384x336
inline constexpr int IDB_VIEWER_SPLASH             = 7005;  // 320x180
inline constexpr int IDB_VIEWER_PICTURE_BACKGROUND = 7177;  // 368x322
inline constexpr int IDB_VIEWER_ABOUT_BACKGROUND   = 7161;  // 372x180
inline constexpr int IDB_VIEWER_PICTURE_MARK       = 7178;  // 10x10
inline constexpr int IDB_CLOSE_NORMAL              = 7012;  // 20x20
inline constexpr int IDB_CLOSE_HOVER               = 7013;  // 20x20
inline constexpr int IDB_CLOSE_PRESSED             = 7014;  // 20x20
inline constexpr int IDB_MINIMISE_NORMAL           = 7101;  // 20x20
inline constexpr int IDB_MINIMISE_HOVER            = 7102;  // 20x20
inline constexpr int IDB_MINIMISE_PRESSED          = 7103;  // 20x20
inline constexpr int IDB_ALBUM_MENU_NORMAL         = 7146;  // 31x20
inline constexpr int IDB_ALBUM_MENU_HOVER          = 7152;  // 31x20
inline constexpr int IDB_ALBUM_MENU_PRESSED        = 7153;  // 31x20
inline constexpr int IDB_MODE_MENU_NORMAL          = 7168;  // 40x20
inline constexpr int IDB_MODE_MENU_HOVER           = 7169;  // 40x20
inline constexpr int IDB_MODE_MENU_PRESSED         = 7170;  // 40x20
inline constexpr int IDB_DEVICE_MENU_NORMAL        = 7145;  // 46x20
inline constexpr int IDB_DEVICE_MENU_HOVER         = 7150;  // 46x20
inline constexpr int IDB_DEVICE_MENU_PRESSED       = 7151;  // 46x20
inline constexpr int IDB_OPTIONS_MENU_NORMAL       = 7148;  // 48x20
inline constexpr int IDB_OPTIONS_MENU_HOVER        = 7156;  // 48x20
inline constexpr int IDB_OPTIONS_MENU_PRESSED      = 7157;  // 48x20
inline constexpr int IDB_HELP_MENU_NORMAL          = 7147;  // 48x20
inline constexpr int IDB_HELP_MENU_HOVER           = 7154;  // 48x20
inline constexpr int IDB_HELP_MENU_PRESSED         = 7155;  // 48x20
inline constexpr int IDB_RESOLUTION_NORMAL         = 7065;  // 64x22
inline constexpr int IDB_RESOLUTION_HOVER          = 7066;  // 64x22
inline constexpr int IDB_RESOLUTION_PRESSED        = 7067;  // 64x22
inline constexpr int IDB_LIVE_OFF                  = 7024;  // 40x52
inline constexpr int IDB_LIVE_HOVER                = 7025;  // 40x52
inline constexpr int IDB_LIVE_ON                   = 7026;  // 40x52
inline constexpr int IDB_RECORD_NORMAL             = 7028;  // 40x52
inline constexpr int IDB_RECORD_HOVER              = 7029;  // 40x52
inline constexpr int IDB_RECORD_PRESSED            = 7030;  // 40x52
inline constexpr int IDB_STILL_NORMAL              = 7032;  // 40x52
inline constexpr int IDB_STILL_HOVER               = 7033;  // 40x52
inline constexpr int IDB_STILL_PRESSED             = 7034;  // 40x52
inline constexpr int IDB_SURVEILLANCE_NORMAL       = 7016;  // 40x52
inline constexpr int IDB_SURVEILLANCE_HOVER        = 7017;  // 40x52
inline constexpr int IDB_SURVEILLANCE_PRESSED      = 7018;  // 40x52
inline constexpr int IDB_MPEG_NORMAL               = 7020;  // 40x52
inline constexpr int IDB_MPEG_HOVER                = 7021;  // 40x52
inline constexpr int IDB_MPEG_PRESSED              = 7022;  // 40x52
inline constexpr int IDB_SWITCH_ON                 = 7171;  // 14x14
inline constexpr int IDB_SWITCH_ON_HOVER           = 7175;  // 14x14
inline constexpr int IDB_SWITCH_OFF                = 7172;  // 14x14
inline constexpr int IDB_SWITCH_OFF_HOVER          = 7176;  // 14x14
inline constexpr int IDB_AUDIO_OFF                 = 7173;  // 18x18
inline constexpr int IDB_AUDIO_ON                  = 7174;  // 18x18
inline constexpr int IDB_STATUS_FRAME_0            = 7162;  // 55x10
inline constexpr int IDB_STATUS_FRAME_1            = 7163;  // 55x10
inline constexpr int IDB_STATUS_FRAME_2            = 7164;  // 55x10
inline constexpr int IDB_STATUS_FRAME_3            = 7165;  // 55x10
inline constexpr int IDB_SAVE_NORMAL               = 7090;  // 50x22
inline constexpr int IDB_SAVE_HOVER                = 7091;  // 50x22
inline constexpr int IDB_SAVE_PRESSED              = 7092;  // 50x22
inline constexpr int IDB_CLOSE_BUTTON_NORMAL       = 7094;  // 50x22
inline constexpr int IDB_CLOSE_BUTTON_HOVER        = 7095;  // 50x22
inline constexpr int IDB_CLOSE_BUTTON_PRESSED      = 7096;  // 50x22
inline constexpr int IDB_ABOUT_OK_NORMAL           = 7158;  // 56x24
inline constexpr int IDB_ABOUT_OK_HOVER            = 7159;  // 56x24
inline constexpr int IDB_ABOUT_OK_PRESSED          = 7160;  // 56x24

}  // namespace kivo::skin::kvres
