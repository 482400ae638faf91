#pragma once
// One line of a skin table: a numbered bitmap and how to paint it.
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace skingen {

enum class SkinShape {
    Background,  // a window background with a keyed outline
    Button,      // a labelled pill button, one bitmap per state
    Glyph,       // a small round button showing a pictogram
    Tool,        // a square-ish button: pictogram above a short label
    Icon,        // a 16x16 or 32x32 pictogram tile
    Picture,     // a flat tile with a pictogram, no button states
    Strip,       // a row of 16x15 menu icon cells
    Caption,     // a lettered picture: a page title or a small label
    Status,      // one frame of the status animation
};

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// A place drawn into a background: where a control of the window lies, so
// that the picture and the control meet (dark tree wells, light edits, links).
struct SkinPlace {
    QString kind;  // tree, list, edit, dark-edit, view, slot, groove, link, text
    QRect rect;
    QString text;  // link and text places only
};

struct SkinRow {
    int line = 0;  // in the table file, for messages
    int id = 0;
    int width = 0;
    int height = 0;
    SkinShape shape = SkinShape::Background;
    ButtonState state = ButtonState::Normal;  // buttons, glyphs and tools only
    QString look;   // a variant of the shape, checked against the shape's list
    QString label;  // text for backgrounds and buttons, a pictogram name otherwise; may be empty
    std::vector<SkinPlace> places;  // backgrounds only
    // Other rows: the background (an earlier row's id, 0: none) the bitmap is
    // shown on and where; its key-coloured pixels then take that background's
    // pixels, for buttons whose whole rectangle is drawn.
    int backdropId = 0;
    QPoint backdropAt;
};

}  // namespace skingen
