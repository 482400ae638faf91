#pragma once
// The dialog templates of the album's two windows and the ids in them.
#include "platform/core/DialogTemplate.h"

inline constexpr int IDD_FILENAME_DIALOG = 130;
inline constexpr int IDD_PICTURE_VIEW_DIALOG = 133;

// CFileNameDlg.
inline constexpr int IDC_FILENAME_EDIT = 1000;
// CPictureViewDlg.
inline constexpr int IDC_PICTURE_MARK = 1014;
inline constexpr int IDC_PICTURE_SAVE = 1053;
inline constexpr int IDC_PICTURE_CLOSE = 1054;
inline constexpr int IDC_PICTURE_FRAME = 1058;

extern const platform::DialogTemplate kFileNameTemplate;
extern const platform::DialogTemplate kPictureViewTemplate;
