#pragma once
// Reading what a skin pack promises, independently of the generator: the rows
// of its table and the names of its id header, and opening the built pack.
#include <QString>
#include <map>
#include <memory>
#include <string>

#include "platform/resources/ResourcePack.h"

namespace skintest {

struct TableRow {
    int width = 0;
    int height = 0;
    QString role;
};

// id -> row, from resources/skins/<pack>.table; empty when the file is missing.
std::map<int, TableRow> ReadTable(const QString& pack);

// constant name -> id, from resources/skins/<pack>Ids.h.
std::map<QString, int> ReadIds(const QString& pack);

// The built <pack>.kvpack from the Bin folder, or null.
std::unique_ptr<platform::ResourcePack> OpenPack(const QString& pack);

}  // namespace skintest
