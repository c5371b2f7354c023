#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// What a row means to the receiver: an absent attribute reads as the receiver's own default, so a
// file that spells out a default and one that leaves it away mean the same.

// The value the receiver uses for a transponder's integer slot (the active flag excluded).
int32_t effectiveValue(Kind kind, const TransponderRow& row, int slot);
// The value the receiver uses for an entry's integer slot.
int32_t effectiveValue(Kind kind, const EntryRow& row, int slot);
// Whether the transponder is read by the receiver (an absent flag counts as off).
bool isActive(Kind kind, const TransponderRow& row);

// The attributes of an "extra" text (' name="value"' pairs as written), in written order. Values stay
// as written (escaped); a malformed rest is kept as one pair with an empty name.
std::vector<std::pair<std::string, std::string>> parseExtra(std::string_view extra);
// Whether two extra texts mean the same: the same attributes with the same values, in any order,
// with an attribute the receiver knows (plp_id of terrestrial multiplexes, inversion and system of
// ATSC) absent on one side and at its default on the other counting as equal.
bool sameExtra(Kind kind, std::string_view a, std::string_view b);
// The names of the attributes that differ between two extra texts, as sameExtra judges them.
std::vector<std::string> differingExtra(Kind kind, std::string_view a, std::string_view b);
// The receiver's value of an attribute kept in the extra text (plp_id and the like), or fallback.
int32_t extraInteger(std::string_view extra, std::string_view name, int32_t fallback);

// The integer slots of the kind's transponders that tell apart transponders on one frequency
// (polarization and the multistream fields of satellites; none for the other kinds, whose
// terrestrial plp_id lives in the extra text and is read by transponderPlp).
std::vector<int> identitySlots(Kind kind);
// The plp_id of a terrestrial transponder (0 when absent, as the receiver reads it); 0 for other kinds.
int32_t transponderPlp(Kind kind, const TransponderRow& row);

// The frequency tolerance a comparison uses unless told otherwise, in the unit of the kind's frequency
// attribute: 2 MHz for satellites, none for the others.
int32_t defaultTolerance(Kind kind);
// A tolerance given in kHz in the unit of the kind's frequency attribute (Hz for terrestrial and ATSC).
int64_t toleranceInKindUnits(Kind kind, int64_t khz);

// The file attribute of a transponder's or entry's integer slot ("symbol_rate"); the column name
// when the column is not written.
const char* transponderSlotName(Kind kind, int slot);
const char* entryIntSlotName(Kind kind, int slot);
const char* entryTextSlotName(Kind kind, int slot);

} // namespace velmora
