/*
 * Describes the controls of the two small dialogs as constant tables. The ids must match those the
 * dialog classes look up, since that is how each control is found, dressed and moved at
 * initialisation.
 */
#include "editor/dialogs/DialogTemplates.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"

using namespace platform;
using namespace editor;

namespace {

// The buttons are static controls: SS_BITMAP lets them show a picture, and SS_NOTIFY makes them
// report mouse clicks.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr RECT kPlaceholder{0, 0, 20, 10};

// Placeholders only: initialisation moves every control to its pixel place.
constexpr DialogItemTemplate kCaptureSaveItems[] = {
    {"STATIC", IDC_CAPTURE_FRAME, "", kPlaceholder, WS_CHILD | WS_VISIBLE},
    {"STATIC", IDC_CAPTURE_SAVE, "", kPlaceholder, kButton},
    {"STATIC", IDC_CAPTURE_CLOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_CAPTURE_UNUSED, "", kPlaceholder, WS_CHILD | WS_VISIBLE},
};

// ES_AUTOHSCROLL lets the typed text grow longer than the visible width of the edit.
constexpr DialogItemTemplate kAddressItems[] = {
    {"EDIT", IDC_ADDRESS_EDIT, "", kPlaceholder, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {"STATIC", IDC_ADDRESS_ADD, "", kPlaceholder, kButton},
    {"STATIC", IDC_ADDRESS_CANCEL, "", kPlaceholder, kButton},
    {"STATIC", IDC_ADDRESS_CLOSE, "", kPlaceholder, kButton},
};

}  // namespace

// Popups without caption; both take the size of their background.
const DialogTemplate kCaptureSaveTemplate{IDD_CAPTURE_SAVE, "", RECT{0, 0, 245, 215}, WS_POPUP, kCaptureSaveItems};
const DialogTemplate kAddressTemplate{IDD_ADDRESS, "", RECT{0, 0, 248, 77}, WS_POPUP, kAddressItems};
