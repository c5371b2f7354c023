#pragma once

#include "compare/Comparison.h"
#include "store/Kind.h"
#include "store/KindData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A change to one transponder of the mine side.
struct TransponderTake {
    enum class Op { Add, Remove, Replace };
    Op op = Op::Add;
    int32_t mineId = 0; // the row removed or replaced
    int theirs = -1;    // the row of theirs (index in their entry) it comes from, -1 for a removal
    TransponderRow row; // the row added, or the replacement (which keeps mine's identity)
};

// A change to one entry of the mine side: added whole, removed with its transponders, or changed in
// its fields (fields: a copy of the entry with the new values, its transponders left out) and
// transponders.
struct EntryTake {
    enum class Op { Add, Remove, Change };
    Op op = Op::Change;
    int32_t mineId = 0;             // the entry removed or changed
    int theirs = -1;                // the entry of theirs (index) it comes from, -1 for a removal
    std::optional<EntryRow> fields; // Add: the new entry with its transponders; Change: new fields
    std::vector<TransponderTake> transponders;
};

// Something both sides changed since the base in different ways: the mine side is kept.
struct MergeConflict {
    std::string entry;       // the entry as the grid names it
    std::string transponder; // the transponder's frequency and identity, empty for the entry itself
    std::string attribute;   // "symbol_rate", "name", "active", "comment", "(transponder)" or "(entry)" for a
                             // row removed on one side and changed on the other
    std::string base, mine, theirs;
    // Where: the rows of both sides (0 / -1 where a side has none); a conflict of the entry itself
    // names no transponder.
    int32_t mineEntryId = 0;
    int theirsEntry = -1;
    int32_t mineTransponderId = 0;
    int theirsTransponder = -1;
};

// What a merge does to the mine side.
struct MergePlan {
    Kind kind = Kind::Satellite;
    std::vector<EntryTake> entries;
    std::vector<MergeConflict> conflicts;
    size_t entriesAdded = 0, entriesRemoved = 0, entriesChanged = 0;
    size_t transpondersAdded = 0, transpondersRemoved = 0, transpondersChanged = 0;
    bool empty() const { return entries.empty(); }
};

struct MergeOptions {
    int64_t tolerance = 0; // in the unit of the kind's frequency
    // Two-way only: remove what theirs no longer has (otherwise nothing of mine goes).
    bool takeRemovals = false;
    // Only entries with these keys (a satellite's position in tenths of a degree as the file writes it,
    // the name of any other entry); all when empty.
    std::vector<std::string> entries;
};

// Two-way: takes what theirs adds and changes, keeps what only mine has (removes it with
// takeRemovals), and keeps mine's comments, switched-off rows and unknown attributes.
MergePlan planMerge(Kind kind, const KindData& mine, const KindData& theirs, const MergeOptions& options);
// Three-way: a change made only on the mine side since base stays, one made only on the theirs side
// is taken (a removal too), one made on both sides to the same attribute in different ways is a
// conflict, listed in the plan, with mine kept.
MergePlan planMerge(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                    const MergeOptions& options);

// The three-way merge of one entry difference alone (of compareTables(mine, theirs)), its base entry
// found by key: what a view needs again after a take changed that entry only.
// The same with the two-way comparison of mine and theirs made already (compareTables with the
// options' tolerance): a caller that shows both need not compare twice.
MergePlan planMerge(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                    const MergeOptions& options, const Comparison& twoWay);
MergePlan planMergeEntry(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                         const EntryDifference& entry, const MergeOptions& options);

// The takes of one difference, taken wholly from theirs (values, active flag, comment, unknown
// attributes): what "Take theirs" on one transponder or one entry does. An empty plan when nothing differs.
MergePlan planTakeTransponder(Kind kind, const KindData& mine, const KindData& theirs,
                              const EntryDifference& entry, const TransponderDifference& transponder);
MergePlan planTakeEntry(Kind kind, const KindData& mine, const KindData& theirs,
                        const EntryDifference& entry);

// The part of a plan a "Take all" command takes: additions (entries and transponders theirs adds),
// changes (changed values and fields, switched rows, comments) and removals. keep tells which takes
// the user chose to leave (by mine's entry identity or their entry index, and the transponder's mine
// identity or their index); those stay out.
struct PlanFilter {
    bool additions = true, changes = true, removals = true;
    std::function<bool(int32_t mineEntryId, int theirsEntry, int32_t mineTransponderId,
                       int theirsTransponder)>
        keep;
};
MergePlan filterPlan(const MergePlan& plan, const PlanFilter& filter);

// The entry's key as MergeOptions::entries names it.
std::string entryKey(Kind kind, const EntryRow& entry);
// How a difference or conflict names an entry ("192 19.2E Astra" for satellites, the name otherwise)
// and a transponder ("11 362 000 H" with its stream fields where set).
std::string entryLabel(Kind kind, const EntryRow& entry);
std::string transponderLabel(Kind kind, const TransponderRow& row);
// A value as a difference shows it: grouped digits, "(absent)" where the file leaves it away.
std::string slotValueText(Kind kind, const TransponderRow& row, int slot);

// Applies a plan to mine's tables in place: rows changed keep their identities, new rows take the
// next ones from the counters, entries and transponders stay in sort order. A take that would
// duplicate a transponder key of a kind whose keys are unique is left out and reported in refused
// (the entry and transponder as the grid names them). Returns the number of takes applied.
size_t applyMerge(Kind kind, KindData& mine, const MergePlan& plan, int32_t& entryIds, int32_t& transIds,
                  std::vector<std::string>* refused = nullptr);

} // namespace velmora
