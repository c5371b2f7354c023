#pragma once

#include "store/Rows.h"
#include "store/TuningTables.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// Memory rows held by an edit take, for the history's bound.
size_t bytesOf(const TransponderRow& row);
size_t bytesOf(const EntryRow& row);
size_t bytesOf(const std::vector<PlacedTransponder>& rows);
size_t bytesOf(const std::vector<std::string>& lines);

} // namespace velmora
