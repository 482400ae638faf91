/*
 * Holds the effect dialogs' layouts as constant tables and hands them out by dialog id. Each
 * template joins a frame size and a popup style to an item table, and the filled tables take their
 * first three items from one shared macro, so the tables cannot drift apart there. EffectTemplate
 * returns references to objects with static storage, so a caller need not copy the result.
 */
#include "EffectTemplates.h"

#include "EffectIds.h"
#include "platform/core/Controls.h"

using namespace platform;

namespace {

// SS_NOTIFY makes a static control report clicks to its parent; without it a picture used as a
// button would stay silent.
constexpr DWORD kSkinButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr DWORD kNumberBox = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSlider = WS_CHILD | WS_VISIBLE | SBS_HORZ;
// Shared by the three buttons, so they all start on top of each other at the origin until they are
// moved.
constexpr RECT kPlaceholder{0, 0, 20, 10};
// The label's place in the title band, in dialog units.
constexpr RECT kLabelRect{7, 6, 7 + 38, 6 + 9};

// Apply, cancel and close come first in every template: the base dialog
// binds them whatever the effect.
#define KIVO_EFFECT_BUTTONS                                             \
    {"STATIC", IDC_APPLY, "", kPlaceholder, kSkinButton},               \
    {"STATIC", IDC_CANCEL_EFFECT, "", kPlaceholder, kSkinButton},       \
    {"STATIC", IDC_CLOSE_EFFECT, "", kPlaceholder, kSkinButton}

constexpr DialogItemTemplate kEffectItems[] = {
    KIVO_EFFECT_BUTTONS,
    {"EDIT", IDC_EDIT_VALUE1, "", RECT{0, 0, 28, 14}, kNumberBox},
    {"SCROLLBAR", IDC_SLIDER, "", RECT{0, 0, 120, 8}, kSlider},
    {"STATIC", IDC_LABEL, "", kLabelRect, WS_CHILD | WS_VISIBLE | SS_BITMAP},
};

constexpr DialogItemTemplate kEffect2Items[] = {
    KIVO_EFFECT_BUTTONS,
    {"SCROLLBAR", IDC_SLIDER, "", RECT{0, 0, 88, 8}, kSlider},
    {"EDIT", IDC_EDIT_VALUE, "", RECT{0, 0, 29, 14}, kNumberBox},
    {"COMBOBOX", IDC_COMBO_SELECT, "", RECT{0, 0, 74, 47}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN},
    {"STATIC", IDC_LABEL, "", kLabelRect, WS_CHILD | WS_VISIBLE | SS_BITMAP},
};

// Has no IDC_LABEL item, unlike the two tables above, so code common to the dialogs cannot count
// on a label.
constexpr DialogItemTemplate kEffect3Items[] = {
    KIVO_EFFECT_BUTTONS,
    {"SCROLLBAR", IDC_SLIDER, "", RECT{0, 0, 95, 8}, kSlider},
    {"BUTTON", IDC_CHECK_RESIZE, "", RECT{0, 0, 9, 9}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", IDC_BUTTON_COLOR, "", RECT{0, 0, 13, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    {"EDIT", IDC_EDIT_VALUE, "", RECT{0, 0, 29, 14}, kNumberBox},
};

#undef KIVO_EFFECT_BUTTONS

constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;

const DialogTemplate kEffectTemplate{IDD_PHOTO_EFFECT, "", RECT{0, 0, 230, 259}, kPopup, kEffectItems};
const DialogTemplate kEffect2Template{IDD_PHOTO_EFFECT2, "", RECT{0, 0, 230, 247}, kPopup, kEffect2Items};
const DialogTemplate kEffect3Template{IDD_PHOTO_EFFECT3, "", RECT{0, 0, 235, 249}, kPopup, kEffect3Items};
// The item list is empty, so a dialog made from this has not even the three shared buttons.
const DialogTemplate kEmptyTemplate{0, "", RECT{0, 0, 230, 259}, kPopup, {}};

}  // namespace

const DialogTemplate& EffectTemplate(unsigned int id) {
    switch (id) {
    case IDD_PHOTO_EFFECT: return kEffectTemplate;
    case IDD_PHOTO_EFFECT2: return kEffect2Template;
    case IDD_PHOTO_EFFECT3: return kEffect3Template;
    default: return kEmptyTemplate;
    }
}
