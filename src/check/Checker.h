#pragma once

#include "check/Finding.h"
#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Rows.h"

#include <span>
#include <vector>

namespace velmora {

// The rules that look at one transponder alone (active rows only: the receiver never reads an
// inactive one). Findings are appended to out. Used for every row of a file and for the row being
// typed in a detail panel.
void checkTransponder(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row,
                      std::vector<Finding>& out);

// The rules between transponders of one entry (duplicate-transponder, same-frequency-no-id,
// inactive-duplicate) for the rows at these indices; every row of a frequency the indices hold must
// be among them. Sorting by frequency makes this n log n at worst and linear for rows in order.
void checkTransponderGroups(const KindDesc& kind, const EntryRow& entry, std::span<const uint32_t> rows,
                            std::vector<Finding>& out);
void checkTransponderGroups(const KindDesc& kind, const EntryRow& entry, std::vector<Finding>& out);

// The rules of an entry's own values (unknown-code of flags, position-range, name-position).
void checkEntry(const KindDesc& kind, const EntryRow& entry, std::vector<Finding>& out);

// The rules between entries (duplicate-position, duplicate-name).
void checkEntryList(const KindDesc& kind, const std::vector<EntryRow>& entries, std::vector<Finding>& out);

// Every rule over a kind's tables, entry by entry in table order: the entry's own findings, then
// its transponders' in row order; the findings between entries come last.
std::vector<Finding> checkAll(const KindDesc& kind, const KindData& data);

// The order findings are listed in within an entry: entry findings first, then by row.
bool sameRow(const Finding& a, const Finding& b);

// The integer slots the rules look at; -1 where the kind has no such column.
struct CheckSlots {
    int frequency = -1, symbolRate = -1, polarization = -1, fec = -1, system = -1, modulation = -1;
    int isId = -1, plsMode = -1, plsCode = -1, t2miPlp = -1, active = -1;
    int position = -1, flags = -1;
};
const CheckSlots& checkSlots(Kind kind);

// The plp_id a terrestrial row keeps among its unknown attributes, or -1.
int32_t plpIdOf(const TransponderRow& row);

} // namespace velmora
