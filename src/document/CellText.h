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

// UTF-8 text folded for comparing without regard to case: Unicode's full case folding (ICU), so
// that every script's capitals meet their small letters (Greek final sigma, Romanian ș and ț,
// Ukrainian ґ and є, German ß as ss ...). Bytes that are not UTF-8 stay as they are.
std::string foldCase(std::string_view text);

} // namespace velmora
