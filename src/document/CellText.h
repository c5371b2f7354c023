#pragma once

#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/Rows.h"

#include <string>
#include <string_view>

namespace velmora {

// The text a grid shows in a cell: grouped numbers ("10 744 000"), code names from the code
// tables, texts and comments; empty for an absent value and for the check-box columns.
std::string cellText(const ColumnDesc& column, const EntryRow& row, const CodeTables& codes);
std::string cellText(const ColumnDesc& column, const TransponderRow& row, const CodeTables& codes);

// The integer behind a cell (identity, count, number or flag); false when the column shows a text
// (names, comments, code names) or the value is absent.
bool cellNumber(const ColumnDesc& column, const EntryRow& row, int64_t& value);
bool cellNumber(const ColumnDesc& column, const TransponderRow& row, int64_t& value);

// UTF-8 text in lower case for comparing without regard to case: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic capitals; everything else stays as it is.
std::string foldCase(std::string_view text);

} // namespace velmora
