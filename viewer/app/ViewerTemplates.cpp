/*
 * Describes the viewer's four dialogs as constant data: an id, a caption, a starting rectangle,
 * styles and a list of child controls. The item tables are private to this file and reach other
 * code through the templates that refer to them. The preview and splash windows have no child
 * controls.
 */
#include "viewer/app/ViewerTemplates.h"

#include "platform/core/Controls.h"
#include "viewer/app/ViewerIds.h"

using namespace platform;
using namespace viewer;

namespace {

// A static control reports clicks to its parent only with SS_NOTIFY; without it these picture
// buttons would not react to the mouse.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
// For pictures that are shown but not clicked, hence no SS_NOTIFY.
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE | SS_BITMAP;
constexpr RECT kPlaceholder{0, 0, 20, 10};

// Placeholders only: the layout step moves every control to its pixel place.
constexpr DialogItemTemplate kViewerItems[] = {
    {"STATIC", IDC_CLOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_MINIMISE, "", kPlaceholder, kButton},
    {"STATIC", IDC_ALBUM_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_MODE_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_DEVICE_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_OPTIONS_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_HELP_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_AUDIO, "", kPlaceholder, kButton},
    {"STATIC", IDC_RESOLUTION_MENU, "", kPlaceholder, kButton},
    {"STATIC", IDC_LIVE, "", kPlaceholder, kButton},
    {"STATIC", IDC_RECORD, "", kPlaceholder, kButton},
    {"STATIC", IDC_STILL, "", kPlaceholder, kButton},
    {"STATIC", IDC_SURVEILLANCE, "", kPlaceholder, kButton},
    {"STATIC", IDC_MPEG, "", kPlaceholder, kButton},
    {"STATIC", IDC_PREVIEW_SWITCH, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDITOR, "", kPlaceholder, kButton},
    {"STATIC", IDC_STATUS, "", kPlaceholder, kPicture},
    {"SCROLLBAR", IDC_ALBUM_SCROLL, "", RECT{0, 0, 8, 60}, WS_CHILD | WS_VISIBLE | SBS_VERT},
};

// IDC_CLOSE also appears in the main window's table; a control id has to be unique only within its
// own dialog.
constexpr DialogItemTemplate kAboutItems[] = {
    {"STATIC", IDC_ABOUT_OK, "", kPlaceholder, kButton},
    {"STATIC", IDC_CLOSE, "", kPlaceholder, kButton},
};

}  // namespace

// A const object at namespace scope is normally local to its file. The extern declarations in the
// included header make these four visible to other files.
const DialogTemplate kViewerTemplate{IDD_VIEWER_DIALOG, kViewerCaption, RECT{0, 0, 223, 211}, WS_POPUP | WS_CAPTION,
                                     kViewerItems};
// A popup without caption, hidden until the capture start places it.
const DialogTemplate kPreviewTemplate{IDD_PREVIEW, "", RECT{0, 0, 211, 229}, WS_POPUP, {}};
// Both take the size of their bitmaps at initialisation.
const DialogTemplate kSplashTemplate{IDD_SPLASH, "", RECT{0, 0, 213, 120}, WS_POPUP, {}};
const DialogTemplate kAboutTemplate{IDD_ABOUT, kViewerCaption, RECT{0, 0, 248, 120}, WS_POPUP, kAboutItems};
