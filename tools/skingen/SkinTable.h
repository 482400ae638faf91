#pragma once
// A skin table: the rows of a table file, checked. The file format is
// described at the top of every table file under resources/skins.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "SkinRow.h"

namespace skingen {

class SkinTable {
public:
    // Parses table text. On any error returns nothing and appends one message
    // per faulty line ("name:line: reason") to errors.
    static std::optional<SkinTable> Parse(const QString& text, const QString& name, QStringList& errors);

    // Reads a UTF-8 table file and parses it; a missing file is an error too.
    static std::optional<SkinTable> Load(const QString& path, QStringList& errors);

    const std::vector<SkinRow>& Rows() const { return m_rows; }

private:
    std::vector<SkinRow> m_rows;
};

}  // namespace skingen
