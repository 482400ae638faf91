#include "SkinPainter.h"

#include "IconPainter.h"

namespace skingen {

QImage SkinPainter::Paint(const SkinRow& row) const {
    switch (row.shape) {
        case SkinShape::Background: return m_background.Paint(row);
        case SkinShape::Button:
        case SkinShape::Glyph: return m_button.Paint(row);
        case SkinShape::Icon: return IconPainter::Paint(row);
    }
    return {};
}

}  // namespace skingen
