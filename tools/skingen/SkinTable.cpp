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
    {"icon", SkinShape::Icon, ButtonState::Normal},
};

QStringList LooksOf(SkinShape shape) {
    switch (shape) {
        case SkinShape::Background: return {"tabbed", "notched", "rounded"};
        case SkinShape::Button: return {"plain", "accent"};
        case SkinShape::Glyph: return {"plain", "accent", "danger"};
        case SkinShape::Icon: return {"plain", "accent"};
    }
    return {};
}

// The smallest sizes at which a shape still reads.
QSize MinimumSize(SkinShape shape) {
    switch (shape) {
        case SkinShape::Background: return {48, 48};
        case SkinShape::Button: return {16, 12};
        case SkinShape::Glyph: return {10, 10};
        case SkinShape::Icon: return {16, 16};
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
    if ((row.shape == SkinShape::Icon || row.shape == SkinShape::Glyph) && !Pictogram::IsKnown(row.label)) {
        error = "unknown pictogram '" + row.label + "' (one of: " + Pictogram::Names().join(", ") + ")";
        return std::nullopt;
    }
    return row;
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
