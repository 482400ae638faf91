#pragma once
// The numbers of the gallery: its dialog templates, the controls in them and
// the bitmaps of Gallery.kvpack they show.
#include "platform/core/WinTypes.h"

// Dialog templates.
inline constexpr int IDD_GALLERY_DIALOG = 102;
inline constexpr int IDD_PHOTO_INFO_DIALOG = 103;

// Controls of the main window.
inline constexpr int IDC_SHOOT = 1000;
inline constexpr int IDC_ALBUM = 1001;
inline constexpr int IDC_QUIT = 1002;
inline constexpr int IDC_CLOSE = 1003;
inline constexpr int IDC_MINIMIZE = 1004;
inline constexpr int IDC_HSCROLL = 1005;
inline constexpr int IDC_VSCROLL = 1006;
inline constexpr int IDC_POSITION = 1007;
inline constexpr int IDC_ICON = 1008;

// Controls of the photo information popup.
inline constexpr int IDC_INFO_CLOSE = 1100;
inline constexpr int IDC_INFO_TEXT = 1101;

// Bitmaps. A button's four looks follow its first id: +0 normal, +1 hover,
// +2 pressed, +3 disabled.
inline constexpr int IDB_GALLERY_BACK = 100;  // 420 x 300, tabbed
inline constexpr int IDB_INFO_BACK = 101;     // 260 x 160, notched
inline constexpr int IDB_SHOOT = 110;
inline constexpr int IDB_ALBUM = 120;
inline constexpr int IDB_QUIT = 130;
inline constexpr int IDB_CLOSE = 140;
inline constexpr int IDB_MINIMIZE = 150;
inline constexpr int IDB_ICON_LARGE = 160;  // 32 x 32

// The skin pack, looked for in the Bin folder.
inline constexpr const char* kGallerySkinFile = "Gallery.kvpack";

// Captions: programs find windows by them.
inline constexpr const char* kGalleryCaption = "KIVO GALLERY";
inline constexpr const char* kPhotoInfoCaption = "사진 정보";

// The light grey the skins use for text on their dark panels.
inline constexpr platform::COLORREF kPanelTextColor = platform::RGB(222, 226, 232);
