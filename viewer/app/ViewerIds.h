#pragma once
// The viewer's dialog templates, control ids, captions, timers and menu items.
#include "platform/core/WinTypes.h"
#include "toolkit/KivoCaptions.h"

namespace viewer {

// Dialog templates.
inline constexpr int IDD_VIEWER_DIALOG = 102;
inline constexpr int IDD_PREVIEW = 129;
inline constexpr int IDD_SPLASH = 134;
inline constexpr int IDD_ABOUT = 141;

// Controls of the main window.
inline constexpr int IDC_CLOSE = 1000;
inline constexpr int IDC_ALBUM_SCROLL = 1001;
inline constexpr int IDC_LIVE = 1002;
inline constexpr int IDC_RECORD = 1003;
inline constexpr int IDC_STILL = 1004;
inline constexpr int IDC_SURVEILLANCE = 1005;
inline constexpr int IDC_MPEG = 1006;
inline constexpr int IDC_PREVIEW_SWITCH = 1007;
inline constexpr int IDC_EDITOR = 1008;
inline constexpr int IDC_RESOLUTION_MENU = 1009;
inline constexpr int IDC_ALBUM_MENU = 1010;
inline constexpr int IDC_MINIMISE = 1012;
inline constexpr int IDC_DEVICE_MENU = 1014;
inline constexpr int IDC_OPTIONS_MENU = 1015;
inline constexpr int IDC_MODE_MENU = 1016;
inline constexpr int IDC_HELP_MENU = 1023;
inline constexpr int IDC_STATUS = 1063;
inline constexpr int IDC_AUDIO = 1064;
// The about box's own button (its close button is IDC_CLOSE).
inline constexpr int IDC_ABOUT_OK = 1051;

using ::kEditorCaption;
using ::kViewerCaption;

// Window timers of the main window.
inline constexpr platform::UINT_PTR TIMER_SURVEILLANCE = 100;
inline constexpr platform::UINT TIMER_SURVEILLANCE_MS = 500;
inline constexpr platform::UINT_PTR TIMER_RECORDING = 101;
inline constexpr platform::UINT TIMER_RECORDING_MS = 1000;

// Accepted from the capture component and ignored.
inline constexpr platform::UINT WM_CAPTURE_IGNORED = 2040;
// dwData of the converter's completion record, which the viewer leaves alone.
inline constexpr platform::ULONG_PTR COPYDATA_MPEG_DONE = 2030;

// Mode menu item ids.
inline constexpr int ID_MODE_PREVIEW = 1;
inline constexpr int ID_MODE_SNAPSHOT = 2;
inline constexpr int ID_MODE_RECORD = 3;
inline constexpr int ID_MODE_CCTV = 4;
inline constexpr int ID_MODE_MPEG = 5;
inline constexpr int ID_MODE_SENSITIVITY = 6;
// Album menu item ids.
inline constexpr int ID_ALBUM_SAVE_ALL = 1;
inline constexpr int ID_ALBUM_CLEAR = 2;
inline constexpr int ID_ALBUM_RECORD_FILE = 3;
inline constexpr int ID_ALBUM_EXIT = 4;
// Help menu item ids.
inline constexpr int ID_HELP_TOPIC = 1;
inline constexpr int ID_HELP_ABOUT = 2;
// Icon 0 of the menu strip: the check mark.
inline constexpr int kCheckIcon = 0;
inline constexpr int kNoIcon = -1;

}  // namespace viewer
