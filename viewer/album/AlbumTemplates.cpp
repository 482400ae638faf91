#include "AlbumTemplates.h"

#include "platform/core/Controls.h"
#include "platform/core/Messages.h"

using namespace platform;

namespace {

constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP;
constexpr RECT kPlaceholder{0, 0, 20, 10};

constexpr DialogItemTemplate kFileNameItems[] = {
    {"STATIC", -1, "FileName", RECT{7, 9, 45, 19}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"EDIT", IDC_FILENAME_EDIT, "", RECT{48, 7, 143, 21}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, "OK", RECT{36, 30, 86, 44}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", IDCANCEL, "Cancel", RECT{93, 30, 143, 44}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

// The picture view's controls are placeholders the window moves when it
// starts and again for every picture; the view itself is made in code.
constexpr DialogItemTemplate kPictureViewItems[] = {
    {"STATIC", IDC_PICTURE_FRAME, "", kPlaceholder, WS_CHILD | WS_VISIBLE},
    {"STATIC", IDC_PICTURE_MARK, "", kPlaceholder, kPicture},
    {"STATIC", IDC_PICTURE_SAVE, "", kPlaceholder, kButton},
    {"STATIC", IDC_PICTURE_CLOSE, "", kPlaceholder, kButton},
};

}  // namespace

const DialogTemplate kFileNameTemplate{IDD_FILENAME_DIALOG, "Dialog", RECT{0, 0, 150, 51}, WS_POPUP | WS_CAPTION,
                                       kFileNameItems};
// A popup with a thin border, 251 x 258 dialog units until a picture sizes it.
const DialogTemplate kPictureViewTemplate{IDD_PICTURE_VIEW_DIALOG, "", RECT{0, 0, 251, 258}, WS_POPUP | WS_BORDER,
                                          kPictureViewItems};
