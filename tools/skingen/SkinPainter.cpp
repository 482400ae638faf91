#include "SkinPainter.h"

#include "IconPainter.h"
#include "PicturePainter.h"

namespace skingen {

QImage SkinPainter::Paint(const SkinRow& row) const {
    switch (row.shape) {
        case SkinShape::Background: return m_background.Paint(row);
        case SkinShape::Button:
        case SkinShape::Glyph:
        case SkinShape::Tool: return m_button.Paint(row);
        case SkinShape::Icon: return IconPainter::Paint(row);
        case SkinShape::Picture:
        case SkinShape::Strip:
        case SkinShape::Status: return PicturePainter::Paint(row);
        case SkinShape::Caption: return m_caption.Paint(row);
    }
    return {};
}

}  // namespace skingen
