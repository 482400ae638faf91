#include "GalleryTemplates.h"

#include "GalleryResources.h"
#include "platform/core/Controls.h"

using namespace platform;

namespace {

constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr RECT kPlaceholder{0, 0, 20, 10};

constexpr DialogItemTemplate kGalleryItems[] = {
    {"STATIC", IDC_SHOOT, "", kPlaceholder, kButton},
    {"STATIC", IDC_ALBUM, "", kPlaceholder, kButton},
    {"STATIC", IDC_QUIT, "", kPlaceholder, kButton},
    {"STATIC", IDC_CLOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_MINIMIZE, "", kPlaceholder, kButton},
    {"SCROLLBAR", IDC_HSCROLL, "", RECT{0, 0, 100, 8}, WS_CHILD | WS_VISIBLE | SBS_HORZ},
    {"SCROLLBAR", IDC_VSCROLL, "", RECT{0, 0, 8, 60}, WS_CHILD | WS_VISIBLE | SBS_VERT},
    {"STATIC", IDC_POSITION, "", RECT{0, 0, 100, 10}, kText},
    {"STATIC", IDC_ICON, "", kPlaceholder, kPicture},
};

constexpr DialogItemTemplate kPhotoInfoItems[] = {
    {"STATIC", IDC_INFO_CLOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_INFO_TEXT, "", RECT{0, 0, 100, 30}, kText},
};

}  // namespace

// 280 x 200 and 173 x 107 dialog units: about the size of the backgrounds,
// which the windows take in the end.
const DialogTemplate kGalleryTemplate{IDD_GALLERY_DIALOG, kGalleryCaption, RECT{0, 0, 280, 200},
                                      WS_POPUP | WS_CAPTION, kGalleryItems};
const DialogTemplate kPhotoInfoTemplate{IDD_PHOTO_INFO_DIALOG, kPhotoInfoCaption, RECT{0, 0, 173, 107},
                                        WS_POPUP | WS_VISIBLE, kPhotoInfoItems};
