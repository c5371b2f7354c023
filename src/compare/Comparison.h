#pragma once

#include "store/Kind.h"
#include "store/KindData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// One transponder of an entry pair: its row on the mine side and on the theirs side (-1 where that
// side has none) and how the two differ. The values compare as the receiver reads them.
struct TransponderDifference {
    int mine = -1;
    int theirs = -1;
    uint32_t changedSlots = 0; // integer slots (a bit each) whose values differ; the active flag is not one
    bool extra = false;        // the attributes the program has no column for differ
    bool switched = false;     // active on one side, switched off (commented out) on the other
    bool comment = false;      // the comments differ

    bool added() const { return mine < 0; }
    bool removed() const { return theirs < 0; }
    bool changed() const { return changedSlots != 0 || extra; }
    bool any() const { return added() || removed() || changed() || switched || comment; }
};

// An entry of one side, the other, or both, with what differs.
struct EntryDifference {
    int mine = -1;
    int theirs = -1;
    bool renamed = false;
    uint32_t intSlots = 0;  // entry integer slots that differ (the satellite position never: it is the key)
    uint32_t textSlots = 0; // entry text slots that differ besides the name
    bool extra = false;
    bool comment = false;
    // The transponders that differ, in the order of the mine side with the theirs rows among them.
    std::vector<TransponderDifference> transponders;
    // Of those: added, removed, changed in values, switched, comment changed.
    size_t added = 0, removed = 0, changed = 0, switched = 0, comments = 0;

    bool entryAdded() const { return mine < 0; }
    bool entryRemoved() const { return theirs < 0; }
    bool attributesChanged() const { return intSlots != 0 || textSlots != 0 || extra; }
};

struct ComparisonSummary {
    size_t entriesAdded = 0, entriesRemoved = 0, entriesRenamed = 0, entriesChanged = 0, entryComments = 0;
    size_t transpondersAdded = 0, transpondersRemoved = 0, transpondersChanged = 0, transpondersSwitched = 0,
           transponderComments = 0;
    // Whether the receiver reads the same from both sides (comments do not count).
    bool sameMeaning() const {
        return entriesAdded + entriesRemoved + entriesRenamed + entriesChanged + transpondersAdded +
                   transpondersRemoved + transpondersChanged + transpondersSwitched ==
               0;
    }
    bool same() const { return sameMeaning() && entryComments + transponderComments == 0; }
};

// The differences between two lists of one kind ("mine" and "theirs"): the entries that differ, in
// sort order, each with its differing transponders. Entries and transponders match as matchEntries
// and matchTransponders say; tolerance is in the unit of the kind's frequency (see defaultTolerance).
struct Comparison {
    Kind kind = Kind::Satellite;
    int64_t tolerance = 0;
    std::vector<EntryDifference> entries;
    ComparisonSummary summary;
};

Comparison compareTables(Kind kind, const KindData& mine, const KindData& theirs, int64_t tolerance);
// The difference of one entry of mine and one of theirs (either index -1 for none), as compareTables
// makes it: what a view compares again after a take changed that entry alone.
EntryDifference compareEntry(Kind kind, const KindData& mine, int mineIndex, const KindData& theirs,
                             int theirsIndex, int64_t tolerance);

// The counts of a list of entry differences.
ComparisonSummary summarize(const std::vector<EntryDifference>& entries);

// Every transponder of two entries, matched and in order, the equal ones too (slots and flags all
// clear): what a view of the two entries side by side shows. Either entry may be null.
std::vector<TransponderDifference> alignTransponders(Kind kind, const EntryRow* mine, const EntryRow* theirs,
                                                     int64_t tolerance);

// How two matched transponders differ.
TransponderDifference differenceOf(Kind kind, const TransponderRow& mine, const TransponderRow& theirs);

} // namespace velmora
