#pragma once

#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/Rows.h"

#include <vector>

namespace velmora {

// The rows of a table in the order of one column, as row numbers: numbers (identities, counts,
// values, flags) by value, everything else (names, comments, code names) by its shown text in
// lower case; an absent value comes first. Rows with equal values keep their file order, in both
// directions.
std::vector<int> sortedRows(const ColumnDesc& column, const std::vector<EntryRow>& rows,
                            const CodeTables& codes, bool descending);
std::vector<int> sortedRows(const ColumnDesc& column, const std::vector<TransponderRow>& rows,
                            const CodeTables& codes, bool descending);

} // namespace velmora
