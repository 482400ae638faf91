#pragma once
// A picture of a whole skin pack for people to look at: every bitmap with its
// id and role under the pack's name, the keyed parts shown as a checkerboard.
#include <QImage>
#include <vector>

#include "SkinFonts.h"
#include "SkinRow.h"

namespace skingen {

class ContactSheet {
public:
    explicit ContactSheet(const SkinFonts& fonts) : m_fonts(fonts) {}

    // The pack's name, written at the top of the sheet.
    void SetTitle(const QString& title) { m_title = title; }

    void Add(const SkinRow& row, const QImage& bitmap);

    // Lays the bitmaps out in table order, in rows no wider than maxWidth.
    QImage Render(int maxWidth = 960) const;

private:
    struct Cell {
        SkinRow row;
        QImage bitmap;
    };
    const SkinFonts& m_fonts;
    std::vector<Cell> m_cells;
    QString m_title;
};

}  // namespace skingen
