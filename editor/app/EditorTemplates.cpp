/*
 * Describes the main window as data: seven clickable pictures, the title and a hidden marker for
 * the pages, which CEditorDlg binds by control id.
 */
#include "editor/app/EditorTemplates.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"

using namespace platform;
using namespace editor;

namespace {

// SS_NOTIFY makes a static control report clicks; the title goes without it, being no button.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr RECT kPlaceholder{0, 0, 20, 10};

// Placeholders only: the layout step moves every control to its pixel place.
constexpr DialogItemTemplate kEditorItems[] = {
    {"STATIC", IDC_PAGE_PICTURES, "", kPlaceholder, kButton},
    {"STATIC", IDC_PAGE_EDIT, "", kPlaceholder, kButton},
    {"STATIC", IDC_PAGE_MOVIES, "", kPlaceholder, kButton},
    {"STATIC", IDC_PAGE_MAIL, "", kPlaceholder, kButton},
    {"STATIC", IDC_PAGE_SHARE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDITOR_MINIMISE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDITOR_CLOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_PAGE_TITLE, "", kPlaceholder, WS_CHILD | WS_VISIBLE | SS_BITMAP},
    // Marks the pages' place; never seen.
    {"STATIC", IDC_PAGE_PLACEHOLDER, "", kPlaceholder, WS_CHILD},
};

}  // namespace

// The extern declaration in the included header gives this const object external linkage; without
// it the name would be local here. The skin later sets the window's real size.
const DialogTemplate kEditorTemplate{IDD_EDITOR_DIALOG, kEditorCaption, RECT{0, 0, 467, 427}, WS_POPUP | WS_CAPTION,
                                     kEditorItems};
