/*
 * Keeps the result of comparing the document's rows of one kind with a second list, and turns the
 * user's choices into edits of the document. The two sides are known differently: mine by
 * identity, which survives moves, theirs by index, since that list stays as it was given. A take
 * builds a MergePlan, apply() makes it one undoable edit, and the comparison is then made anew,
 * wholly or for one entry. Entry indexes and TransponderDifference values handed in must therefore
 * come from the comparison as it now stands.
 */
#include "document/CompareSession.h"

#include "document/Document.h"
#include "document/MergeEdit.h"
#include "store/Values.h"

namespace velmora {

CompareSession::CompareSession(Document& document, Kind kind, std::unique_ptr<TuningTables> theirs,
                               std::string theirsName, std::unique_ptr<TuningTables> base, int64_t tolerance)
    : m_document(document), m_kind(kind), m_theirs(std::move(theirs)), m_theirsName(std::move(theirsName)),
      m_base(std::move(base)), m_tolerance(tolerance) {
    refresh();
}

const KindData& CompareSession::mine() const {
    return m_document.tables().data(m_kind);
}

// Leaves m_kept alone, so what the user put aside stays aside after an edit or an undo.
void CompareSession::refresh() {
    m_comparison = compareTables(m_kind, mine(), theirs(), m_tolerance);
    if (m_base) {
        MergeOptions options;
        options.tolerance = m_tolerance;
        // The three-way plan starts from the two-way comparison just made.
        m_plan3 = planMerge(m_kind, m_base->data(m_kind), mine(), theirs(), options, m_comparison);
    }
}

std::vector<TransponderDifference> CompareSession::rows(size_t entry) const {
    const EntryDifference& e = m_comparison.entries.at(entry);
    // An index below 0 means the entry is missing on that side, which then goes in as null.
    return alignTransponders(m_kind, e.mine >= 0 ? &mine().entries[e.mine] : nullptr,
                             e.theirs >= 0 ? &theirs().entries[e.theirs] : nullptr, m_tolerance);
}

// Absent parts become 0 for an identity of mine and -1 for an index of theirs. An entry with mine
// id 12 and theirs index 4 gets {12, 4, 0, -1}; its row with mine id 7 and no counterpart gets
// {12, 4, 7, -1}. The ending 0, -1 thus stands for the entry as a whole.
CompareSession::Key CompareSession::keyOf(size_t entry, const TransponderDifference* row) const {
    const EntryDifference& e = m_comparison.entries.at(entry);
    const int32_t entryId = e.mine >= 0 ? mine().entries[e.mine].id : 0;
    if (!row)
        return {entryId, e.theirs, 0, -1};
    const int32_t transId = row->mine >= 0 ? mine().entries[e.mine].transponders[row->mine].id : 0;
    return {entryId, e.theirs, transId, row->theirs};
}

bool CompareSession::keptKey(int32_t mineEntryId, int theirsEntry, int32_t mineTransId,
                             int theirsTrans) const {
    // An entry put aside keeps everything in it; one of its sides is enough to know it.
    for (const Key& k : {Key{mineEntryId, theirsEntry, 0, -1}, Key{mineEntryId, -1, 0, -1}})
        if (m_kept.count(k))
            return true;
    if (mineEntryId == 0 && m_kept.count(Key{0, theirsEntry, 0, -1}))
        return true;
    // Without a transponder on either side the question is about the entry itself, which the
    // lookups above have settled.
    if (mineTransId == 0 && theirsTrans < 0)
        return false;
    return m_kept.count(Key{mineEntryId, theirsEntry, mineTransId, theirsTrans}) > 0;
}

bool CompareSession::isKept(size_t entry) const {
    return m_kept.count(keyOf(entry, nullptr)) > 0;
}

bool CompareSession::isKept(size_t entry, const TransponderDifference& row) const {
    return isKept(entry) || m_kept.count(keyOf(entry, &row)) > 0;
}

// Conflicts are searched before takes, so a row found in both counts as a conflict. Mine is what
// remains: the row differs, yet the plan neither takes it nor reports a conflict for it.
CompareSession::Merge CompareSession::mergeOf(size_t entry, const TransponderDifference& row) const {
    if (!m_base || !row.any())
        return Merge::None;
    const auto [entryId, theirsEntry, transId, theirsTrans] = keyOf(entry, &row);
    for (const MergeConflict& c : m_plan3.conflicts)
        if ((entryId != 0 ? c.mineEntryId == entryId : c.theirsEntry == theirsEntry) &&
            ((transId != 0 && c.mineTransponderId == transId) ||
             (theirsTrans >= 0 && c.theirsTransponder == theirsTrans)))
            return Merge::Conflict;
    for (const EntryTake& e : m_plan3.entries) {
        // An entry to be added has no identity in mine yet, so its index in theirs is the only
        // link to it.
        if (e.op == EntryTake::Op::Add)
            if (e.theirs == theirsEntry && entryId == 0)
                return Merge::Theirs;
        if (e.mineId != entryId || entryId == 0)
            continue;
        if (e.op == EntryTake::Op::Remove)
            return Merge::Theirs;
        for (const TransponderTake& t : e.transponders)
            if ((transId != 0 && t.mineId == transId) ||
                (t.op == TransponderTake::Op::Add && t.theirs == theirsTrans))
                return Merge::Theirs;
    }
    return Merge::Mine;
}

CompareSession::Merge CompareSession::mergeOf(size_t entry) const {
    if (!m_base)
        return Merge::None;
    const auto [entryId, theirsEntry, transId, theirsTrans] = keyOf(entry, nullptr);
    (void)transId;
    (void)theirsTrans;
    bool theirsPart = false;
    // One conflict anywhere in the entry, even in a single transponder, marks the whole entry,
    // ahead of any takes.
    for (const MergeConflict& c : m_plan3.conflicts)
        if (entryId != 0 ? c.mineEntryId == entryId : c.theirsEntry == theirsEntry)
            return Merge::Conflict;
    for (const EntryTake& e : m_plan3.entries)
        if ((e.op == EntryTake::Op::Add && entryId == 0 && e.theirs == theirsEntry) ||
            (entryId != 0 && e.mineId == entryId))
            theirsPart = true;
    return theirsPart ? Merge::Theirs : Merge::Mine;
}

bool CompareSession::apply(const MergePlan& plan, std::optional<size_t> onlyEntry) {
    size_t takes = 0;
    bool entriesMove = false;
    for (const EntryTake& e : plan.entries) {
        // Each transponder take counts as one, and the entry itself as one more when it is added,
        // removed or has its fields changed: a Change with fields and 3 transponders counts 4,
        // without fields 3.
        takes += e.transponders.size() + (e.op != EntryTake::Op::Change || e.fields ? 1 : 0);
        entriesMove = entriesMove || e.op != EntryTake::Op::Change || e.fields;
    }
    std::unique_ptr<Edit> edit = mergeEdit(
        plan, StepText{Msg::sbStepCompare, {groupedNumber(int32_t(takes)), m_theirsName}, int32_t(takes)});
    if (!edit)
        return false;
    bool changed = false;
    // Document::apply calls its listeners before it returns, so the flag must be up across the
    // call. It must come down on a throw too, or listeners that check applying() would go on
    // skipping later changes.
    m_applying = true;
    try {
        changed = m_document.apply(m_kind, std::move(edit));
    } catch (...) {
        m_applying = false;
        throw;
    }
    m_applying = false;
    if (!changed)
        return false;
    // A take inside one entry moves no entry: that entry alone is compared again.
    if (onlyEntry && !entriesMove)
        refreshEntry(*onlyEntry);
    else
        refresh();
    return true;
}

void CompareSession::refreshEntry(size_t entry) {
    EntryDifference& e = m_comparison.entries[entry];
    // Read before e is overwritten: they are needed below to find this entry's old parts in the
    // plan.
    const int32_t entryId = e.mine >= 0 ? mine().entries[e.mine].id : 0;
    const int theirsEntry = e.theirs;
    e = compareEntry(m_kind, mine(), e.mine, theirs(), e.theirs, m_tolerance);
    m_comparison.summary = summarize(m_comparison.entries);
    if (!m_base)
        return;
    // The three-way result of that entry anew, the rest as it was.
    auto ofEntry = [&](int32_t mineId, int theirsIndex) {
        return (entryId != 0 && mineId == entryId) || (entryId == 0 && theirsIndex == theirsEntry);
    };
    std::erase_if(m_plan3.entries, [&](const EntryTake& t) { return ofEntry(t.mineId, t.theirs); });
    std::erase_if(m_plan3.conflicts,
                  [&](const MergeConflict& c) { return ofEntry(c.mineEntryId, c.theirsEntry); });
    MergeOptions options;
    options.tolerance = m_tolerance;
    MergePlan part = planMergeEntry(m_kind, m_base->data(m_kind), mine(), theirs(), e, options);
    // The new parts go to the end, so the order of the plan's entries need not follow that of the
    // comparison.
    for (EntryTake& t : part.entries)
        m_plan3.entries.push_back(std::move(t));
    for (MergeConflict& c : part.conflicts)
        m_plan3.conflicts.push_back(std::move(c));
}

bool CompareSession::takeTransponder(size_t entry, const TransponderDifference& row) {
    if (!row.any())
        return false;
    return apply(planTakeTransponder(m_kind, mine(), theirs(), m_comparison.entries.at(entry), row), entry);
}

bool CompareSession::takeEntry(size_t entry) {
    return apply(planTakeEntry(m_kind, mine(), theirs(), m_comparison.entries.at(entry)), entry);
}

void CompareSession::keepTransponder(size_t entry, const TransponderDifference& row) {
    m_kept.insert(keyOf(entry, &row));
}

void CompareSession::keepEntry(size_t entry) {
    m_kept.insert(keyOf(entry, nullptr));
}

bool CompareSession::takeAll(bool additions, bool changes, bool removals) {
    MergePlan plan;
    if (m_base) {
        // Worked on as a copy, so m_plan3 still holds the full plan when the take changes nothing.
        plan = m_plan3;
    } else {
        MergeOptions options;
        options.tolerance = m_tolerance;
        // Here only the two-way plan is told about removals; with a base, the filter below holds
        // them back.
        options.takeRemovals = removals;
        plan = planMerge(m_kind, mine(), theirs(), options);
    }
    PlanFilter filter;
    filter.additions = additions;
    filter.changes = changes;
    filter.removals = removals;
    filter.keep = [this](int32_t entryId, int theirsEntry, int32_t transId, int theirsTrans) {
        return keptKey(entryId, theirsEntry, transId, theirsTrans);
    };
    return apply(filterPlan(plan, filter), std::nullopt);
}

} // namespace velmora
