/*
 * Finds what differs between two tables of one kind, working down from entries to transponders.
 * Entries are matched first, each pair or one-sided entry is compared on its own, and its
 * transponders are then matched within the tolerance, which affects nothing else here. An index of
 * -1 means a side has no row, and the added and removed states are read from that alone. At both
 * levels, rows only theirs has are collected apart and merged into mine's order, so both inputs
 * must already be in the kind's sort order.
 */
#include "compare/Comparison.h"

#include "compare/Matching.h"
#include "compare/Meaning.h"

#include <algorithm>

namespace velmora {
namespace {

// The pairs of two transponder lists, ordered as the kind sorts its rows (mine's row where there is
// one), each with its difference; equal pairs only when asked for.
std::vector<TransponderDifference> pairsOf(Kind kind, const EntryRow* mine, const EntryRow* theirs,
                                           int64_t tolerance, bool withEqual) {
    // Stands in for a missing entry, so that all rows of the other side come out unmatched. It is
    // static because a and b are references to it.
    static const std::vector<TransponderRow> none;
    const std::vector<TransponderRow>& a = mine ? mine->transponders : none;
    const std::vector<TransponderRow>& b = theirs ? theirs->transponders : none;
    const RowMatch m = matchTransponders(kind, a, b, tolerance);
    std::vector<TransponderDifference> out;
    for (size_t i = 0; i < a.size(); ++i) {
        TransponderDifference d;
        // Set before the match is looked up: a row without a partner keeps theirs at -1, which is
        // what removed() tests. differenceOf returns a whole new value with both indices 0, so a
        // matched row needs both written again after it.
        d.mine = int(i);
        if (m.aToB[i] >= 0)
            d = differenceOf(kind, a[i], b[m.aToB[i]]), d.mine = int(i), d.theirs = m.aToB[i];
        if (withEqual || d.any())
            out.push_back(d);
    }
    // The rows only theirs has go where they sort among mine's rows.
    std::vector<TransponderDifference> added;
    for (size_t j = 0; j < b.size(); ++j)
        if (m.bToA[j] < 0) {
            TransponderDifference d;
            d.theirs = int(j);
            added.push_back(d);
        }
    if (added.empty())
        return out;
    const KindDesc& desc = kindDesc(kind);
    // Matched rows may differ within the tolerance, so mine's row alone decides where a pair
    // sorts.
    auto rowOf = [&](const TransponderDifference& d) -> const TransponderRow& {
        return d.mine >= 0 ? a[d.mine] : b[d.theirs];
    };
    std::vector<TransponderDifference> merged;
    merged.reserve(out.size() + added.size());
    // On a tie std::merge takes from the first range, so mine's row comes before an equal-sorting
    // one of theirs.
    std::merge(out.begin(), out.end(), added.begin(), added.end(), std::back_inserter(merged),
               [&](const TransponderDifference& x, const TransponderDifference& y) {
                   return compareTransponders(desc, rowOf(x), rowOf(y)) < 0;
               });
    return merged;
}

// Adds to the counters, so it must run only once per difference. A one-sided row counts only as
// added or removed, while a matched pair can count several times: one switched and with a new
// comment adds 1 to switched and 1 to comments.
void count(EntryDifference& e) {
    for (const TransponderDifference& t : e.transponders) {
        e.added += t.added();
        e.removed += t.removed();
        e.changed += !t.added() && !t.removed() && t.changed();
        e.switched += !t.added() && !t.removed() && t.switched;
        e.comments += !t.added() && !t.removed() && t.comment;
    }
}

} // namespace

TransponderDifference differenceOf(Kind kind, const TransponderRow& mine, const TransponderRow& theirs) {
    TransponderDifference d;
    // Both 0 only to say that both sides exist; a caller working on lists puts in the real
    // indices.
    d.mine = 0;
    d.theirs = 0;
    d.changedSlots = differingSlots(kind, mine, theirs);
    d.extra = !sameExtra(kind, mine.extra.view(), theirs.extra.view());
    d.switched = isActive(kind, mine) != isActive(kind, theirs);
    d.comment = mine.comment.view() != theirs.comment.view();
    return d;
}

std::vector<TransponderDifference> alignTransponders(Kind kind, const EntryRow* mine, const EntryRow* theirs,
                                                     int64_t tolerance) {
    return pairsOf(kind, mine, theirs, tolerance, true);
}

EntryDifference compareEntry(Kind kind, const KindData& mine, int mineIndex, const KindData& theirs,
                             int theirsIndex, int64_t tolerance) {
    const KindDesc& desc = kindDesc(kind);
    EntryDifference e;
    e.mine = mineIndex;
    e.theirs = theirsIndex;
    const EntryRow* a = mineIndex >= 0 ? &mine.entries[mineIndex] : nullptr;
    const EntryRow* b = theirsIndex >= 0 ? &theirs.entries[theirsIndex] : nullptr;
    // An entry on one side only keeps these flags clear; its transponders still come out below,
    // all as added or all as removed.
    if (a && b) {
        e.renamed = a->texts[kNameSlot] != b->texts[kNameSlot];
        // One bit per slot, so slots must stay below 32: differences in slots 1 and 3 give 2 + 8 =
        // 10.
        for (int slot = 0; slot < desc.entry.intSlots; ++slot)
            if ((!desc.sortByInteger || slot != desc.sortSlot) &&
                effectiveValue(kind, *a, slot) != effectiveValue(kind, *b, slot))
                e.intSlots |= 1u << slot;
        // Starts at 1, so bit 0 is never set; a changed name shows in renamed instead.
        for (int slot = 1; slot < desc.entry.textSlots; ++slot)
            if (a->texts[slot] != b->texts[slot])
                e.textSlots |= 1u << slot;
        e.extra = !sameExtra(kind, a->extra, b->extra);
        e.comment = a->comment != b->comment;
    }
    e.transponders = pairsOf(kind, a, b, tolerance, false);
    count(e);
    return e;
}

ComparisonSummary summarize(const std::vector<EntryDifference>& entries) {
    ComparisonSummary s;
    for (const EntryDifference& e : entries) {
        if (e.entryAdded()) {
            ++s.entriesAdded;
        } else if (e.entryRemoved()) {
            ++s.entriesRemoved;
        } else {
            s.entriesRenamed += e.renamed;
            s.entriesChanged += e.attributesChanged();
            s.entryComments += e.comment;
        }
        // Counted for one-sided entries too: a new entry with 40 transponders adds 1 to
        // entriesAdded and 40 to transpondersAdded.
        s.transpondersAdded += e.added;
        s.transpondersRemoved += e.removed;
        s.transpondersChanged += e.changed;
        s.transpondersSwitched += e.switched;
        s.transponderComments += e.comments;
    }
    return s;
}

Comparison compareTables(Kind kind, const KindData& mine, const KindData& theirs, int64_t tolerance) {
    Comparison c;
    c.kind = kind;
    c.tolerance = tolerance;
    const KindDesc& desc = kindDesc(kind);
    const EntryMatch m = matchEntries(kind, mine.entries, theirs.entries);
    std::vector<EntryDifference> out;
    for (size_t i = 0; i < mine.entries.size(); ++i) {
        EntryDifference e = compareEntry(kind, mine, int(i), theirs, m.aToB[i], tolerance);
        // The transponder list holds only differing rows, so a non-empty one is itself a
        // difference.
        if (e.entryRemoved() || e.renamed || e.attributesChanged() || e.comment || !e.transponders.empty())
            out.push_back(std::move(e));
    }
    std::vector<EntryDifference> added;
    for (size_t j = 0; j < theirs.entries.size(); ++j)
        if (m.bToA[j] < 0) {
            added.push_back(compareEntry(kind, mine, -1, theirs, int(j), tolerance));
        }
    auto rowOf = [&](const EntryDifference& d) -> const EntryRow& {
        return d.mine >= 0 ? mine.entries[d.mine] : theirs.entries[d.theirs];
    };
    c.entries.reserve(out.size() + added.size());
    // Moving spares a copy of each transponder list; out and added must not be read afterwards.
    std::merge(std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(c.entries), [&](const EntryDifference& x, const EntryDifference& y) {
                   return entryLess(desc, rowOf(x), rowOf(y));
               });

    c.summary = summarize(c.entries);
    return c;
}

} // namespace velmora
