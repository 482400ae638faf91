/*
 * Describes the page's child controls as constant data: the tree and path label with real
 * rectangles, the buttons as bitmap statics with a dummy one. The buttons' looks and places come
 * from EffectTable, matched by control id, so an id must appear in both.
 */
#include "editor/pictureeditor/PictureEditorTemplate.h"

#include "editor/pagehost/EditorIds.h"
#include "platform/core/Controls.h"
#include "platform/core/TreeView.h"

namespace editor {
namespace {

using namespace platform;

// A static control reports clicks to its parent only with SS_NOTIFY; without it these buttons
// would be mere pictures.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY;
constexpr RECT kPlaceholder{0, 0, 20, 10};

// Each button id in CommandRows and EffectRows needs an entry here, or there is no control for its
// row to set up.
constexpr DialogItemTemplate kItems[] = {
    {"SysTreeView32", IDC_EDIT_TREE, "", RECT{12, 22, 218, 336},
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"STATIC", IDC_EDIT_PATH, "", RECT{226, 6, 456, 21}, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"STATIC", IDC_EDIT_OPEN, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDIT_SAVE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDIT_SAVE_AS, "", kPlaceholder, kButton},
    {"STATIC", IDC_EDIT_UNDO, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_GRAYSCALE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_BRIGHTNESS, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_CONTRAST, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_INVERT, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_HUE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_MOSAIC, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_EMBOSS, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_NOISE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_SHARPEN, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_AVERAGE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_FLIP, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_REVERSE, "", kPlaceholder, kButton},
    {"STATIC", IDC_EFFECT_ROTATE, "", kPlaceholder, kButton},
};

}  // namespace

const DialogTemplate& PictureEditorTemplate() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const DialogTemplate kTemplate{IDD_PAGE_EDIT, "", RECT{0, 0, 460, 347}, WS_CHILD, kItems};
    return kTemplate;
}

}  // namespace editor
