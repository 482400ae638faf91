#pragma once
// The editor's dialog templates, page ids, control ids and caption.
#include <array>

#include "toolkit/KivoCaptions.h"

namespace editor {

// Dialog templates: the main window, the small dialogs and the five pages
// (a page's id is the number of its template).
inline constexpr int IDD_EDITOR_DIALOG = 102;
inline constexpr int IDD_CAPTURE_SAVE = 133;
inline constexpr int IDD_ADDRESS = 135;
inline constexpr int IDD_PAGE_EDIT = 131;
inline constexpr int IDD_PAGE_SHARE = 137;
inline constexpr int IDD_PAGE_PICTURES = 138;
inline constexpr int IDD_PAGE_MAIL = 139;
inline constexpr int IDD_PAGE_MOVIES = 140;

// Page index (button row order) to page id.
inline constexpr std::array<int, 5> kPageOrder{IDD_PAGE_EDIT, IDD_PAGE_MAIL, IDD_PAGE_SHARE, IDD_PAGE_PICTURES,
                                               IDD_PAGE_MOVIES};
inline constexpr int kPageIndexEdit = 0;
inline constexpr int kPageIndexMail = 1;
inline constexpr int kPageIndexShare = 2;
inline constexpr int kPageIndexPictures = 3;
inline constexpr int kPageIndexMovies = 4;

// Controls of the main window.
inline constexpr int IDC_PAGE_EDIT = 1010;
inline constexpr int IDC_PAGE_SHARE = 1011;
inline constexpr int IDC_PAGE_MAIL = 1012;
inline constexpr int IDC_PAGE_PICTURES = 1013;
inline constexpr int IDC_PAGE_PLACEHOLDER = 1014;  // marks where the pages go
inline constexpr int IDC_PAGE_MOVIES = 1015;
inline constexpr int IDC_EDITOR_CLOSE = 1057;
inline constexpr int IDC_EDITOR_MINIMISE = 1058;
inline constexpr int IDC_PAGE_TITLE = 1062;

// Controls of the address dialog.
inline constexpr int IDC_ADDRESS_CLOSE = 1000;
inline constexpr int IDC_ADDRESS_ADD = 1051;
inline constexpr int IDC_ADDRESS_CANCEL = 1052;
inline constexpr int IDC_ADDRESS_EDIT = 1058;

// Controls of the capture save window.
inline constexpr int IDC_CAPTURE_SAVE = 1053;
inline constexpr int IDC_CAPTURE_CLOSE = 1054;
inline constexpr int IDC_CAPTURE_UNUSED = 1057;
inline constexpr int IDC_CAPTURE_FRAME = 1058;

// The main window's caption: the single-instance rule and the viewer find it by it.
using ::kEditorCaption;

}  // namespace editor
