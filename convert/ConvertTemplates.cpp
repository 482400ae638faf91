/*
 * Describes the converter's window as data: seven child controls in a popup, whose ids CConvertDlg
 * uses to attach its own objects and move them into place.
 */
#include "ConvertTemplates.h"

#include "ConvertResources.h"
#include "platform/core/Controls.h"

using namespace platform;

namespace {

// SS_NOTIFY makes a static control report clicks, without which it could not act as a button;
// SS_BITMAP makes it show a picture instead of text.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
// Stands in until OnInitDialog gives each button its pixel position.
constexpr RECT kPlaceholder{0, 0, 20, 10};

constexpr DialogItemTemplate kConvertItems[] = {
    {"STATIC", IDC_CONVERT, "", kPlaceholder, kButton},
    {"STATIC", IDC_CANCEL, "", kPlaceholder, kButton},
    {"STATIC", IDC_CHOOSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EXIT, "", kPlaceholder, kButton},
    {"EDIT", IDC_AVI_PATH, "", RECT{0, 0, 80, 10}, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", IDC_COUNTER, "", RECT{0, 0, 80, 10}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"msctls_progress32", IDC_PROGRESS, "", RECT{0, 0, 130, 8}, WS_CHILD | WS_VISIBLE},
};

}  // namespace

// 203 x 109 dialog units; the window takes the background's size at start.
const DialogTemplate kConvertTemplate{IDD_CONVERT_DIALOG, "", RECT{0, 0, 203, 109}, WS_POPUP | WS_VISIBLE,
                                      kConvertItems};
