#include "ContactSheet.h"

#include <QPainter>
#include <algorithm>

#include "Theme.h"

namespace skingen {

namespace {

constexpr int kGap = 14;
constexpr int kCaption = 16;

QString RoleText(const SkinRow& row) {
    static const char* const kStates[] = {"normal", "hover", "pressed", "disabled"};
    const char* state = kStates[static_cast<int>(row.state)];
    switch (row.shape) {
        case SkinShape::Background: return "background";
        case SkinShape::Button: return QString("button %1").arg(state);
        case SkinShape::Glyph: return QString("glyph %1").arg(state);
        case SkinShape::Icon: return "icon";
    }
    return {};
}

// The bitmap with its key colour made transparent.
QImage Keyed(const QImage& bitmap) {
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == theme::kKey) line[x] = 0;
        }
    }
    return out;
}

void Checkerboard(QPainter& p, const QRect& area) {
    p.fillRect(area, QColor(0xFF8A8F96));
    for (int y = area.top(); y <= area.bottom(); y += 6) {
        for (int x = area.left() + ((y - area.top()) / 6 % 2) * 6; x <= area.right(); x += 12) {
            p.fillRect(QRect(x, y, 6, 6).intersected(area), QColor(0xFF9DA2A9));
        }
    }
}

}  // namespace

void ContactSheet::Add(const SkinRow& row, const QImage& bitmap) { m_cells.push_back({row, bitmap}); }

QImage ContactSheet::Render(int maxWidth) const {
    const QFont font = m_fonts.Font(11, false);
    const QFontMetrics metrics(font);

    // First pass: where each cell goes. A button's states share a line, and
    // each kind of bitmap starts a new one.
    std::vector<QPoint> places;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    const SkinRow* previous = nullptr;
    for (const Cell& cell : m_cells) {
        const int cellWidth = std::max(cell.bitmap.width(), metrics.horizontalAdvance(RoleText(cell.row)) + 40);
        const bool newGroup = previous && (previous->shape != cell.row.shape ||
                                           (cell.row.shape != SkinShape::Background &&
                                            cell.row.shape != SkinShape::Icon && cell.row.state == ButtonState::Normal));
        previous = &cell.row;
        if (x > kGap && (newGroup || x + cellWidth > maxWidth)) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += cellWidth + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, cell.bitmap.height() + kCaption + 4);
    }
    const int height = y + rowHeight + kGap;

    QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    sheet.fill(QColor(0xFF1E2024));
    QPainter p(&sheet);
    p.setFont(font);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        const QPoint at = places[i];
        const QRect area(at, cell.bitmap.size());
        Checkerboard(p, area);
        p.drawImage(at, Keyed(cell.bitmap));
        p.setPen(QColor(theme::kTextDim));
        p.drawText(QRect(at.x(), area.bottom() + 4, 400, kCaption), Qt::AlignLeft | Qt::AlignTop,
                   QString("%1  %2").arg(cell.row.id).arg(RoleText(cell.row)));
    }
    p.end();
    return sheet;
}

}  // namespace skingen
