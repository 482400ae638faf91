/*
 * Describes the sensitivity dialog as constant data: a table of controls, and a template that
 * joins it to the id, caption, size and style. The edit and the two buttons carry WS_TABSTOP, the
 * scroll bar does not.
 */
#include "SensitivityTemplate.h"

#include "platform/core/Controls.h"
#include "platform/core/Messages.h"

using namespace platform;

namespace {

// The usual id for a label that no code looks up.
constexpr int kStaticLabel = -1;

// Positions in dialog units on a 119 x 95 dialog; this window keeps them.
constexpr DialogItemTemplate kSensitivityItems[] = {
    {"STATIC", kStaticLabel, "Sensitivity", RECT{7, 26, 52, 34}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"EDIT", IDC_SENSITIVITY_EDIT, "", RECT{55, 24, 112, 36},
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL},
    {"SCROLLBAR", IDC_SENSITIVITY_SCROLL, "", RECT{7, 49, 112, 60}, WS_CHILD | WS_VISIBLE | SBS_HORZ},
    {"BUTTON", IDOK, "OK", RECT{7, 74, 57, 88}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", IDCANCEL, "Cancel", RECT{62, 74, 112, 88}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

}  // namespace

// The header's extern declaration gives this const object external linkage; without it the name
// would be local to this source.
const DialogTemplate kSensitivityTemplate{IDD_SENSITIVITY_DIALOG, "CCTV", RECT{0, 0, 119, 95},
                                          WS_POPUP | WS_CAPTION, kSensitivityItems};
