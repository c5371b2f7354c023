#pragma once

#include "store/Kind.h"
#include "store/Rows.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// Which row of one list stands for which row of the other: for each row of a its partner in b
// (-1 for none) and the other way round.
struct RowMatch {
    std::vector<int> aToB;
    std::vector<int> bToA;
};

// Matches the transponders of two entries by their identity: the fields that tell transponders on one
// frequency apart (identitySlots, the terrestrial plp_id) must be equal and the frequencies at most
// tolerance apart (in the unit of the kind's frequency). Rows equal in every value pair first,
// then rows of the same frequency, then the rest within the tolerance in frequency order; so a multistream
// transponder finds its own stream and a moved frequency its old row. Linear after sorting both lists.
RowMatch matchTransponders(Kind kind, std::span<const TransponderRow> a, std::span<const TransponderRow> b,
                           int64_t tolerance);

// Matches the entries of two lists by their key: the position of a satellite, the name of a cable
// network, terrestrial or ATSC region. Entries with the same key pair in list order. Of the entries
// left over, one whose name alone differs from an entry of the other list (same attributes, the same
// transponders) is matched to it: a renamed entry. renamed[i] tells for a's row i.
struct EntryMatch : RowMatch {
    std::vector<bool> renamed;
};
EntryMatch matchEntries(Kind kind, std::span<const EntryRow> a, std::span<const EntryRow> b);

// Whether two transponders mean the same to the receiver, apart from the active flag and the comment.
bool sameTransponderValues(Kind kind, const TransponderRow& a, const TransponderRow& b);
// The integer slots (a bit each, the active flag left out) whose values differ to the receiver.
uint32_t differingSlots(Kind kind, const TransponderRow& a, const TransponderRow& b);

} // namespace velmora
