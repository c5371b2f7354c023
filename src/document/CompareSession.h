#pragma once

#include "compare/Comparison.h"
#include "compare/Merge.h"
#include "store/TuningTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace velmora {

class Document;

// A comparison of one kind of the document ("mine") with another list of that kind ("theirs"),
// and with the kept base, when there is one, the three-way result. The takes change the document,
// each as one step of its undo history; the document stays the user's, saved as usual. "Keep mine"
// changes nothing: it puts the difference aside, so that the "Take all" commands leave it alone.
//
// The session reads the document; after every change of the kind's rows (a take, an undo, an edit
// in the window) refresh() compares again. A take that changed one entry's transponders compares
// that entry alone again.
class CompareSession {
public:
    // The state of a difference in a three-way comparison.
    enum class Merge { None, Theirs, Mine, Conflict };

    // base may be null: then the comparison is two-way.
    CompareSession(Document& document, Kind kind, std::unique_ptr<TuningTables> theirs,
                   std::string theirsName, std::unique_ptr<TuningTables> base, int64_t tolerance);

    Kind kind() const { return m_kind; }
    const std::string& theirsName() const { return m_theirsName; }
    bool threeWay() const { return m_base != nullptr; }
    const KindData& mine() const;
    const KindData& theirs() const { return m_theirs->data(m_kind); }
    const Comparison& comparison() const { return m_comparison; }
    // The three-way result, empty when two-way.
    const MergePlan& threeWayPlan() const { return m_plan3; }

    // Every transponder of the entry difference at index, both sides, the equal ones too.
    std::vector<TransponderDifference> rows(size_t entry) const;
    // What the three-way merge does with a row of that entry (None when two-way or equal).
    Merge mergeOf(size_t entry, const TransponderDifference& row) const;
    Merge mergeOf(size_t entry) const;
    bool isKept(size_t entry) const;
    bool isKept(size_t entry, const TransponderDifference& row) const;

    // "Take theirs" on a row of the entry, or on the whole entry: the difference taken wholly from
    // theirs. Return whether the document changed. A take that would give the entry the same
    // transponder twice throws DuplicateKeyError, with the document as it was.
    bool takeTransponder(size_t entry, const TransponderDifference& row);
    bool takeEntry(size_t entry);
    // "Keep mine" on a row or an entry.
    void keepTransponder(size_t entry, const TransponderDifference& row);
    void keepEntry(size_t entry);
    // "Take all additions", "Take all changes", "Take everything": the merge result (three-way
    // with a base, two-way otherwise, everything with removals) restricted to that part, without
    // what was kept, as one step.
    bool takeAll(bool additions, bool changes, bool removals);

    // Compares again after the document changed (not needed after the session's own takes).
    void refresh();
    // Whether the session itself is changing the document right now (its listeners skip that).
    bool applying() const { return m_applying; }

private:
    using Key = std::tuple<int32_t, int, int32_t, int>;
    Key keyOf(size_t entry, const TransponderDifference* row) const;
    bool keptKey(int32_t mineEntryId, int theirsEntry, int32_t mineTransId, int theirsTrans) const;
    bool apply(const MergePlan& plan, std::optional<size_t> onlyEntry);
    // Compares the entry difference at index alone again (and its part of the three-way result).
    void refreshEntry(size_t entry);

    Document& m_document;
    Kind m_kind;
    std::unique_ptr<TuningTables> m_theirs;
    std::string m_theirsName;
    std::unique_ptr<TuningTables> m_base;
    int64_t m_tolerance;
    Comparison m_comparison;
    MergePlan m_plan3;
    std::set<Key> m_kept;
    bool m_applying = false;
};

} // namespace velmora
