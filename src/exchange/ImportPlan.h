#pragma once

#include "exchange/ImportedTable.h"
#include "store/KindData.h"
#include "store/TuningTables.h"

#include <string>
#include <vector>

namespace velmora {

// Where imported transponders go and which of them are new: made first, applied in one go, so that
// the window can take the whole import back as one step.
struct ImportPlan {
    struct Part {
        int entryIndex = -1;              // an existing entry, or -1 for a new one
        int32_t entryId = 0;              // the existing entry's identity
        EntryRow entry;                   // the new entry (name, position, country); its rows empty
        std::vector<TransponderRow> rows; // the transponders to add, duplicates left out
        size_t duplicates = 0;            // transponders already there (or twice in the tables)
    };
    Kind kind = Kind::Satellite;
    std::vector<Part> parts;

    size_t newEntries() const;
    size_t transponders() const;
    size_t duplicates() const;
};

// What the tables' entries are matched by: satellites by position (by name when a table has none),
// the other kinds by name. intoEntry >= 0 sends every table into that entry instead. Tables of
// another kind than kind throw VelmoraError naming the file.
ImportPlan planImport(const TuningTables& dm, Kind kind, const std::vector<ImportedTable>& tables,
                      int intoEntry = -1);

// Adds the plan's rows to the store directly, for velmora-tool (the window imports through the
// document, as one step of the undo history): new entries at their sorted places, rows behind the
// entry's own. Returns the transponders added.
size_t applyImport(TuningTables& dm, const ImportPlan& plan);

// "412 transponders imported, 2 new entries, 13 duplicates skipped."
std::string importSummary(const ImportPlan& plan);

} // namespace velmora
