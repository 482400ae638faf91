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
        case SkinShape::Tool: return QString("tool %1").arg(state);
        case SkinShape::Icon: return "icon";
        case SkinShape::Picture: return "picture";
        case SkinShape::Strip: return "menu icons";
        case SkinShape::Caption: return "caption";
        case SkinShape::Status: return "status frame";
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
    const int top = m_title.isEmpty() ? kGap : kGap + 24;
    int x = kGap, y = top, rowHeight = 0, width = 0;
    const SkinRow* previous = nullptr;
    for (const Cell& cell : m_cells) {
        const int cellWidth = std::max(cell.bitmap.width(), metrics.horizontalAdvance(RoleText(cell.row)) + 40);
        const bool stated = cell.row.shape == SkinShape::Button || cell.row.shape == SkinShape::Glyph ||
                            cell.row.shape == SkinShape::Tool;
        const bool newGroup =
            previous && (previous->shape != cell.row.shape || (stated && cell.row.state == ButtonState::Normal));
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
    if (!m_title.isEmpty()) {
        p.setFont(m_fonts.Font(15, true));
        p.setPen(QColor(theme::kAccent));
        p.drawText(QRect(kGap, kGap, sheet.width() - 2 * kGap, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("%1 — %2 bitmaps").arg(m_title).arg(m_cells.size()));
    }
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
