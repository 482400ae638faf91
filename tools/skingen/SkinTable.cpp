#include "SkinTable.h"

#include <QFile>
#include <QRegularExpression>
#include <set>

#include "Pictogram.h"
#include "platform/resources/PackFormat.h"
#include "platform/resources/ResourceKind.h"

namespace skingen {

namespace {

struct RoleName {
    const char* name;
    SkinShape shape;
    ButtonState state;
};

constexpr RoleName kRoles[] = {
    {"background", SkinShape::Background, ButtonState::Normal},
    {"button-normal", SkinShape::Button, ButtonState::Normal},
    {"button-hover", SkinShape::Button, ButtonState::Hover},
    {"button-pressed", SkinShape::Button, ButtonState::Pressed},
    {"button-disabled", SkinShape::Button, ButtonState::Disabled},
    {"glyph-normal", SkinShape::Glyph, ButtonState::Normal},
    {"glyph-hover", SkinShape::Glyph, ButtonState::Hover},
    {"glyph-pressed", SkinShape::Glyph, ButtonState::Pressed},
    {"glyph-disabled", SkinShape::Glyph, ButtonState::Disabled},
    {"tool-normal", SkinShape::Tool, ButtonState::Normal},
    {"tool-hover", SkinShape::Tool, ButtonState::Hover},
    {"tool-pressed", SkinShape::Tool, ButtonState::Pressed},
    {"tool-disabled", SkinShape::Tool, ButtonState::Disabled},
    {"icon", SkinShape::Icon, ButtonState::Normal},
    {"picture", SkinShape::Picture, ButtonState::Normal},
    {"strip", SkinShape::Strip, ButtonState::Normal},
    {"caption", SkinShape::Caption, ButtonState::Normal},
    {"status", SkinShape::Status, ButtonState::Normal},
};

const QStringList kPlaceKinds = {"tree", "list", "edit", "dark-edit", "view", "slot", "groove", "link", "text"};

QStringList LooksOf(SkinShape shape) {
    switch (shape) {
        case SkinShape::Background: return {"tabbed", "notched", "rounded", "framed", "eared", "page", "splash"};
        case SkinShape::Button: return {"plain", "accent", "page"};
        case SkinShape::Glyph: return {"plain", "accent", "danger"};
        case SkinShape::Tool: return {"plain", "accent"};
        case SkinShape::Icon: return {"plain", "accent", "mono"};
        case SkinShape::Picture: return {"plain", "accent", "dim"};
        case SkinShape::Strip: return {"plain"};
        case SkinShape::Caption: return {"title", "label"};
        case SkinShape::Status: return {"plain"};
    }
    return {};
}

// The smallest sizes at which a shape still reads.
QSize MinimumSize(SkinShape shape) {
    switch (shape) {
        case SkinShape::Background: return {48, 48};
        case SkinShape::Button: return {16, 12};
        case SkinShape::Glyph: return {10, 10};
        case SkinShape::Tool: return {24, 24};
        case SkinShape::Icon: return {16, 16};
        case SkinShape::Picture: return {8, 8};
        case SkinShape::Strip: return {16, 15};
        case SkinShape::Caption: return {12, 8};
        case SkinShape::Status: return {16, 6};
    }
    return {1, 1};
}

// Removes a comment: '#' at the start or after blank space runs to the end of the line.
QString StripComment(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1].isSpace())) return line.left(i);
    }
    return line;
}

bool UnknownPictogram(const QString& name, QString& error) {
    error = "unknown pictogram '" + name + "' (one of: " + Pictogram::Names().join(", ") + ")";
    return false;
}

// What each shape's label must be: a pictogram, a list of them, a frame number.
bool CheckLabel(const SkinRow& row, QString& error) {
    switch (row.shape) {
        case SkinShape::Icon:
        case SkinShape::Glyph:
        case SkinShape::Picture:
            return Pictogram::IsKnown(row.label) || UnknownPictogram(row.label, error);
        case SkinShape::Tool: {
            const QString first = row.label.section(' ', 0, 0);
            return Pictogram::IsKnown(first) || UnknownPictogram(first, error);
        }
        case SkinShape::Strip: {
            const QStringList cells = row.label.split(' ', Qt::SkipEmptyParts);
            for (const QString& cell : cells) {
                if (!Pictogram::IsKnown(cell)) return UnknownPictogram(cell, error);
            }
            if (row.height != 15 || cells.isEmpty() || row.width != 16 * cells.size()) {
                error = "a strip is 15 high and 16 wide per pictogram of its label";
                return false;
            }
            return true;
        }
        case SkinShape::Status: {
            bool ok = false;
            const int frame = row.label.toInt(&ok);
            if (ok && frame >= 0 && frame <= 3) return true;
            error = "a status frame's label is its number, 0 to 3";
            return false;
        }
        case SkinShape::Background:
        case SkinShape::Button:
        case SkinShape::Caption: return true;
    }
    return true;
}

std::optional<SkinRow> ParseRow(const QString& text, int lineNo, QString& error) {
    static const QRegularExpression kRow(R"(^\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)(?:\s+(.*?))?\s*$)");
    const QRegularExpressionMatch m = kRow.match(text);
    if (!m.hasMatch()) {
        error = "expected: id width height role look [label]";
        return std::nullopt;
    }
    SkinRow row;
    row.line = lineNo;
    bool okId = false, okW = false, okH = false;
    row.id = m.captured(1).toInt(&okId);
    row.width = m.captured(2).toInt(&okW);
    row.height = m.captured(3).toInt(&okH);
    if (!okId) {
        error = "id '" + m.captured(1) + "' is not a number";
        return std::nullopt;
    }
    if (!okW || !okH || row.width < 1 || row.height < 1 || row.width > platform::pack::kMaxDimension ||
        row.height > platform::pack::kMaxDimension) {
        error = QString("size must be two numbers from 1 to %1").arg(platform::pack::kMaxDimension);
        return std::nullopt;
    }

    const QString role = m.captured(4);
    const RoleName* found = nullptr;
    for (const RoleName& r : kRoles) {
        if (role == QLatin1String(r.name)) found = &r;
    }
    if (!found) {
        error = "unknown role '" + role + "'";
        return std::nullopt;
    }
    row.shape = found->shape;
    row.state = found->state;

    row.look = m.captured(5);
    const QStringList looks = LooksOf(row.shape);
    if (!looks.contains(row.look)) {
        error = "look '" + row.look + "' does not suit " + role + " (one of: " + looks.join(", ") + ")";
        return std::nullopt;
    }
    row.label = m.captured(6);
    if (row.label == "-") row.label.clear();

    const QSize min = MinimumSize(row.shape);
    if (row.width < min.width() || row.height < min.height()) {
        error = QString("%1 must be at least %2x%3").arg(role).arg(min.width()).arg(min.height());
        return std::nullopt;
    }
    if (row.shape == SkinShape::Icon && !platform::IsIconSize(row.width, row.height)) {
        error = "an icon is 16x16 or 32x32";
        return std::nullopt;
    }
    if (!CheckLabel(row, error)) return std::nullopt;
    // Lettered shapes may break their label into lines with a literal \n.
    row.label.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return row;
}

// A backdrop line: "+ on id x y" under a non-background row: the bitmap is
// shown at x, y on the earlier background row id.
bool ParseBackdrop(const QString& text, SkinRow* owner, const std::vector<SkinRow>& rows, QString& error) {
    static const QRegularExpression kOn(R"(^\+\s+on\s+(\d+)\s+(\d+)\s+(\d+)\s*$)");
    const QRegularExpressionMatch m = kOn.match(text);
    if (!m.hasMatch()) {
        error = "expected: + on id x y";
        return false;
    }
    if (!owner || owner->shape == SkinShape::Background) {
        error = "a backdrop belongs under a row that is not a background";
        return false;
    }
    const int id = m.captured(1).toInt();
    const SkinRow* background = nullptr;
    for (const SkinRow& row : rows) {
        if (row.id == id && row.shape == SkinShape::Background) background = &row;
    }
    if (!background) {
        error = QString("backdrop %1 is not a background row above").arg(id);
        return false;
    }
    const QPoint at(m.captured(2).toInt(), m.captured(3).toInt());
    if (!QRect(0, 0, background->width, background->height).contains(QRect(at, QSize(owner->width, owner->height)))) {
        error = QString("the bitmap does not lie inside backdrop %1").arg(id);
        return false;
    }
    owner->backdropId = id;
    owner->backdropAt = at;
    return true;
}

// A place line: "+ kind x y width height [text]", belonging to the background above it.
bool ParsePlace(const QString& text, SkinRow* owner, QString& error) {
    static const QRegularExpression kPlace(R"(^\+\s+(\S+)\s+(-?\d+)\s+(-?\d+)\s+(\d+)\s+(\d+)(?:\s+(.*?))?\s*$)");
    const QRegularExpressionMatch m = kPlace.match(text);
    if (!m.hasMatch()) {
        error = "expected: + kind x y width height [text]";
        return false;
    }
    if (!owner || owner->shape != SkinShape::Background) {
        error = "a place belongs under a background row";
        return false;
    }
    SkinPlace place;
    place.kind = m.captured(1);
    if (!kPlaceKinds.contains(place.kind)) {
        error = "unknown place '" + place.kind + "' (one of: " + kPlaceKinds.join(", ") + ")";
        return false;
    }
    place.rect = QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    if (place.rect.isEmpty() || !QRect(0, 0, owner->width, owner->height).contains(place.rect)) {
        error = QString("place %1 does not lie inside the %2x%3 background").arg(place.kind).arg(owner->width).arg(owner->height);
        return false;
    }
    place.text = m.captured(6);
    owner->places.push_back(std::move(place));
    return true;
}

}  // namespace

std::optional<SkinTable> SkinTable::Parse(const QString& text, const QString& name, QStringList& errors) {
    SkinTable table;
    std::set<int> ids;
    bool failed = false;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i + 1);
        const QString content = StripComment(lines[i]).trimmed();
        if (content.isEmpty()) continue;
        QString error;
        if (content.startsWith('+')) {
            SkinRow* owner = table.m_rows.empty() ? nullptr : &table.m_rows.back();
            const bool backdrop = content.section(' ', 1, 1, QString::SectionSkipEmpty) == "on";
            if (backdrop ? !ParseBackdrop(content, owner, table.m_rows, error) : !ParsePlace(content, owner, error)) {
                errors << QString("%1:%2: %3").arg(name).arg(lineNo).arg(error);
                failed = true;
            }
            continue;
        }
        std::optional<SkinRow> row = ParseRow(content, lineNo, error);
        if (row && !ids.insert(row->id).second) {
            error = QString("id %1 appears twice").arg(row->id);
            row.reset();
        }
        if (!row) {
            errors << QString("%1:%2: %3").arg(name).arg(lineNo).arg(error);
            failed = true;
            continue;
        }
        table.m_rows.push_back(std::move(*row));
    }
    if (!failed && table.m_rows.empty()) {
        errors << name + ": the table lists no bitmaps";
        failed = true;
    }
    if (failed) return std::nullopt;
    return table;
}

std::optional<SkinTable> SkinTable::Load(const QString& path, QStringList& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << path + ": " + file.errorString();
        return std::nullopt;
    }
    return Parse(QString::fromUtf8(file.readAll()), path, errors);
}

}  // namespace skingen
