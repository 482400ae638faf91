#pragma once
// The numbers and texts of the effect dialogs: templates, controls, the
// buttons' command ids and tips, and the skin pack they are painted from.

inline constexpr unsigned int IDD_PHOTO_EFFECT = 136;
inline constexpr unsigned int IDD_PHOTO_EFFECT2 = 6000;
inline constexpr unsigned int IDD_PHOTO_EFFECT3 = 6001;

inline constexpr int IDC_APPLY = 1;           // "변경" (IDOK)
inline constexpr int IDC_CANCEL_EFFECT = 2;   // "취소" (IDCANCEL)
inline constexpr int IDC_CLOSE_EFFECT = 6006; // "닫기"
inline constexpr int IDC_SLIDER = 1005;
inline constexpr int IDC_EDIT_VALUE1 = 6007;  // number box of the first dialog
inline constexpr int IDC_EDIT_VALUE = 6009;   // number box of the second and third
inline constexpr int IDC_COMBO_SELECT = 6010;
inline constexpr int IDC_LABEL = 6011;
inline constexpr int IDC_CHECK_RESIZE = 6001;
inline constexpr int IDC_BUTTON_COLOR = 6002;

inline constexpr const char* kApplyTip = "변경";
inline constexpr const char* kCancelTip = "취소";
inline constexpr const char* kCloseTip = "닫기";

inline constexpr const char* kEffectSkinFile = "PicFx.kvpack";

// The selector a host has not set.
inline constexpr int kNoEffect = -1;
