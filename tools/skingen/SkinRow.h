#pragma once
// One line of a skin table: a numbered bitmap and how to paint it.
#include <QString>

namespace skingen {

enum class SkinShape {
    Background,  // a window background with a keyed outline
    Button,      // a labelled pill button, one bitmap per state
    Glyph,       // a small round button showing a pictogram
    Icon,        // a 16x16 or 32x32 pictogram tile
};

enum class ButtonState { Normal, Hover, Pressed, Disabled };

struct SkinRow {
    int line = 0;  // in the table file, for messages
    int id = 0;
    int width = 0;
    int height = 0;
    SkinShape shape = SkinShape::Background;
    ButtonState state = ButtonState::Normal;  // buttons and glyphs only
    QString look;   // a variant of the shape, checked against the shape's list
    QString label;  // text for backgrounds and buttons, a pictogram name otherwise; may be empty
};

}  // namespace skingen
