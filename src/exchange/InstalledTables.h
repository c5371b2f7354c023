#pragma once

#include "exchange/TableNaming.h"
#include "store/Kind.h"

#include <string>
#include <vector>

namespace velmora {

// Where Debian's dtv-scan-tables puts the initial-tuning tables.
inline constexpr const char* kInstalledTablesFolder = "/usr/share/dvb";

// One installed table: satellites are grouped by position ("19.2E"), the others by country
// ("Germany"; "Other" for a file name without one).
struct InstalledTable {
    Kind kind = Kind::Satellite;
    std::string path;
    std::string file; // the file's name, "Astra-19.2E"
    std::string group;
    TableName name;
};

// The tables under root/{dvb-s,dvb-c,dvb-t,atsc}, by kind, then group (satellites east to west,
// countries by name), then name. A missing folder gives none; nothing is read but the names.
std::vector<InstalledTable> installedTables(const std::string& root = kInstalledTablesFolder);

} // namespace velmora
