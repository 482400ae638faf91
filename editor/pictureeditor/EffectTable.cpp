/*
 * Two constant tables describe the page's buttons, and small lookups turn a control id into a row.
 * The row number is the key shared with EffectState, which reads a row's kind here and keeps its
 * value under the same index. A Dialog row also carries the pair of numbers that RunEffectDialog
 * takes.
 */
#include "editor/pictureeditor/EffectTable.h"

#include "editor/pictureeditor/PictureEditorTemplate.h"
#include "resources/skins/KvRes2Ids.h"

namespace editor {
namespace {

namespace ids = kivo::skin::kvres2;
using platform::POINT;

// The points are pixel places on the page; the template gives these controls the same dummy
// rectangle. The array order is the order promised by CommandRows.
constexpr std::array<SkinButtonRow, kCommandCount> kCommands{{
    {IDC_EDIT_OPEN, "파일 선택", ids::IDB_OPEN_NORMAL, ids::IDB_OPEN_HOVER, ids::IDB_OPEN_PRESSED, POINT{269, 12}},
    {IDC_EDIT_SAVE, "저장", ids::IDB_EDIT_SAVE_NORMAL, ids::IDB_EDIT_SAVE_HOVER, ids::IDB_EDIT_SAVE_PRESSED,
     POINT{546, 374}},
    {IDC_EDIT_SAVE_AS, "다른 이름으로 저장", ids::IDB_EDIT_SAVE_AS_NORMAL, ids::IDB_EDIT_SAVE_AS_HOVER,
     ids::IDB_EDIT_SAVE_AS_PRESSED, POINT{608, 374}},
    {IDC_EDIT_UNDO, "", ids::IDB_UNDO_NORMAL, ids::IDB_UNDO_HOVER, ids::IDB_UNDO_PRESSED, POINT{354, 374}},
}};

// The applied look goes into the slot that a command row uses for its hover look. GrayScale and
// Toggle rows leave dialogKind and code at 0, a kind for which RunEffectDialog makes no dialog.
constexpr EffectRow Row(int id, const char* tip, int normal, int applied, int pressed, POINT at, EffectKind kind,
                        int dialogKind = 0, int code = 0) {
    return EffectRow{SkinButtonRow{id, tip, normal, applied, pressed, at}, kind, dialogKind, code};
}

// Two columns, at x 358 and 514, with rows 22 pixels apart: seven from y 210 to 342, then six from
// 210 to 320. Row order differs from id order: Add Noise has id 1038, next after GrayScale, but
// index 7. A surplus row fails to compile, while a lacking one would be filled in silently as an
// empty GrayScale row, so kEffectCount must change with the table.
constexpr std::array<EffectRow, kEffectCount> kEffects{{
    Row(IDC_EFFECT_GRAYSCALE, "GrayScale", ids::IDB_EFFECT_GRAYSCALE_NORMAL, ids::IDB_EFFECT_GRAYSCALE_APPLIED,
        ids::IDB_EFFECT_GRAYSCALE_PRESSED, POINT{358, 210}, EffectKind::GrayScale),
    Row(IDC_EFFECT_BRIGHTNESS, "Brightness", ids::IDB_EFFECT_BRIGHTNESS_NORMAL, ids::IDB_EFFECT_BRIGHTNESS_APPLIED,
        ids::IDB_EFFECT_BRIGHTNESS_PRESSED, POINT{358, 232}, EffectKind::Dialog, 1, 2),
    Row(IDC_EFFECT_CONTRAST, "Contrast", ids::IDB_EFFECT_CONTRAST_NORMAL, ids::IDB_EFFECT_CONTRAST_APPLIED,
        ids::IDB_EFFECT_CONTRAST_PRESSED, POINT{358, 254}, EffectKind::Dialog, 1, 4),
    Row(IDC_EFFECT_INVERT, "Invert", ids::IDB_EFFECT_INVERT_NORMAL, ids::IDB_EFFECT_INVERT_APPLIED,
        ids::IDB_EFFECT_INVERT_PRESSED, POINT{358, 276}, EffectKind::Toggle),
    Row(IDC_EFFECT_HUE, "Hue", ids::IDB_EFFECT_HUE_NORMAL, ids::IDB_EFFECT_HUE_APPLIED, ids::IDB_EFFECT_HUE_PRESSED,
        POINT{358, 298}, EffectKind::Dialog, 1, 32),
    Row(IDC_EFFECT_MOSAIC, "Mosaic", ids::IDB_EFFECT_MOSAIC_NORMAL, ids::IDB_EFFECT_MOSAIC_APPLIED,
        ids::IDB_EFFECT_MOSAIC_PRESSED, POINT{358, 320}, EffectKind::Dialog, 1, 256),
    Row(IDC_EFFECT_EMBOSS, "Emboss", ids::IDB_EFFECT_EMBOSS_NORMAL, ids::IDB_EFFECT_EMBOSS_APPLIED,
        ids::IDB_EFFECT_EMBOSS_PRESSED, POINT{358, 342}, EffectKind::Dialog, 2, 2),
    Row(IDC_EFFECT_NOISE, "Add Noise", ids::IDB_EFFECT_NOISE_NORMAL, ids::IDB_EFFECT_NOISE_APPLIED,
        ids::IDB_EFFECT_NOISE_PRESSED, POINT{514, 210}, EffectKind::Dialog, 2, 1),
    Row(IDC_EFFECT_SHARPEN, "Sharpen", ids::IDB_EFFECT_SHARPEN_NORMAL, ids::IDB_EFFECT_SHARPEN_APPLIED,
        ids::IDB_EFFECT_SHARPEN_PRESSED, POINT{514, 232}, EffectKind::Dialog, 1, 1),
    Row(IDC_EFFECT_AVERAGE, "Average", ids::IDB_EFFECT_AVERAGE_NORMAL, ids::IDB_EFFECT_AVERAGE_APPLIED,
        ids::IDB_EFFECT_AVERAGE_PRESSED, POINT{514, 254}, EffectKind::Dialog, 1, 512),
    Row(IDC_EFFECT_FLIP, "Flip", ids::IDB_EFFECT_FLIP_NORMAL, ids::IDB_EFFECT_FLIP_APPLIED,
        ids::IDB_EFFECT_FLIP_PRESSED, POINT{514, 276}, EffectKind::Toggle),
    Row(IDC_EFFECT_REVERSE, "Reverse", ids::IDB_EFFECT_REVERSE_NORMAL, ids::IDB_EFFECT_REVERSE_APPLIED,
        ids::IDB_EFFECT_REVERSE_PRESSED, POINT{514, 298}, EffectKind::Toggle),
    Row(IDC_EFFECT_ROTATE, "Rotate", ids::IDB_EFFECT_ROTATE_NORMAL, ids::IDB_EFFECT_ROTATE_APPLIED,
        ids::IDB_EFFECT_ROTATE_PRESSED, POINT{514, 320}, EffectKind::Dialog, 3, 1),
}};

}  // namespace

const std::array<SkinButtonRow, kCommandCount>& CommandRows() { return kCommands; }

const std::array<EffectRow, kEffectCount>& EffectRows() { return kEffects; }

// Callers must test for -1 before they pass the result on, because EffectState indexes its array
// without a range check. Command ids such as IDC_EDIT_UNDO also give -1.
int EffectIndexOf(int id) {
    for (int i = 0; i < kEffectCount; ++i)
        if (kEffects[static_cast<std::size_t>(i)].button.id == id) return i;
    return -1;
}

// Lists the ids of the present Toggle rows by hand, so a new Toggle row is refused on grey
// pictures until it is added here. GrayScale itself is refused on a picture that is already grey.
bool AcceptedOnGray(int id) { return id == IDC_EFFECT_INVERT || id == IDC_EFFECT_FLIP || id == IDC_EFFECT_REVERSE; }

}  // namespace editor
