#pragma once

#include "check/Finding.h"
#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/Rows.h"

#include <string>
#include <vector>

namespace velmora {

// A transponder as its grid row reads: "11 494 000 H" (frequency and polarization letter) for a
// satellite, the frequency alone for the other kinds.
std::string transponderLabel(Kind kind, int32_t frequency, int polarization);
// An entry as the list names it: its name, or its position for a satellite without one.
std::string entryLabel(const KindDesc& kind, const EntryRow& entry);

// The finding's message in the current language, naming the transponder ("transponder 11 494 000
// H: ...") and the attribute; entries are looked up for the other entry of a duplicate.
// withRow false leaves the transponder out, for a panel that shows that row. The modulation and
// FEC a message names are the code tables' names in their language; without code tables (or for
// a code they do not name) the receiver's English ones.
std::string findingMessage(const KindDesc& kind, const Finding& finding, const std::vector<EntryRow>& entries,
                           bool withRow = true, const CodeTables* codes = nullptr);

// A value as the grid shows it: grouped digits for frequencies and symbol rates, the number as it
// is for codes.
std::string valueText(const KindDesc& kind, int slot, int32_t value);
// The file attribute of a transponder's integer slot ("symbol_rate"), empty for none.
std::string attributeName(const KindDesc& kind, int slot);
// A position in tenths of a degree as a name writes it: "19.2E", "30.0W".
std::string positionName(int32_t tenths);

} // namespace velmora
