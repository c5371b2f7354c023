/*
 * Orders the rows of a kind's two nested tables and finds repeats among them. Two comparisons, one
 * for entries and one for transponders, carry the ordering rules; the sorts, insert positions,
 * order checks and duplicate search all go through them, so they agree on what equal means. An
 * entry also remembers whether its transponders are in order, which the sort sets and the check on
 * an entry fills in when it is unknown. The insert positions are right only for rows that are
 * already sorted.
 */
#include "store/KindData.h"

#include "base/Errors.h"
#include "base/InParts.h"

#include <algorithm>
#include <array>

namespace velmora {

size_t KindData::transponderCount() const {
    size_t n = 0;
    for (const EntryRow& e : entries)
        n += e.transponders.size();
    return n;
}

// Lets go of this data's share of the text and clears what each row remembers of its place there;
// other copies of the data keep their own hold on the text.
void dropFileLayout(KindData& data) {
    data.source.reset();
    for (EntryRow& e : data.entries) {
        e.source = EntrySource();
        for (TransponderRow& t : e.transponders)
            t.origin = 0;
    }
}

bool entryLess(const KindDesc& kind, const EntryRow& a, const EntryRow& b) {
    if (kind.sortByInteger) {
        const bool ha = a.ints.has(kind.sortSlot), hb = b.ints.has(kind.sortSlot);
        // An absent value goes before a present one, even a negative one; two absent values are
        // equal, so neither is less, as the standard sorts require.
        if (ha != hb)
            return !ha;
        return ha && a.ints.get(kind.sortSlot) < b.ints.get(kind.sortSlot);
    }
    // Byte order of UTF-8 is code point order.
    return a.texts[kind.sortSlot] < b.texts[kind.sortSlot];
}

int compareTransponders(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b) {
    const uint32_t always = kind.transponder.alwaysWritten;
    for (int8_t slot : kind.transponderKey) {
        // Bit n of the mask stands for slot n: with mask 5 (binary 101), slots 0 and 2 take this
        // branch, where absent equals 0. In other slots absent and 0 differ, and absent comes
        // first.
        if ((always >> slot) & 1u) {
            const int32_t va = a.ints.valueOrZero(slot), vb = b.ints.valueOrZero(slot);
            if (va != vb)
                return va < vb ? -1 : 1;
            continue;
        }
        const bool ha = a.ints.has(slot), hb = b.ints.has(slot);
        if (ha != hb)
            return ha ? 1 : -1;
        if (ha && a.ints.get(slot) != b.ints.get(slot))
            return a.ints.get(slot) < b.ints.get(slot) ? -1 : 1;
    }
    return 0;
}

size_t entryInsertPos(const KindDesc& kind, const std::vector<EntryRow>& rows, const EntryRow& row) {
    // The upper bound lands behind equal rows: 20 put into 10, 20, 20, 30 gets position 3.
    auto it = std::upper_bound(rows.begin(), rows.end(), row,
                               [&](const EntryRow& x, const EntryRow& y) { return entryLess(kind, x, y); });
    return static_cast<size_t>(it - rows.begin());
}

size_t transponderInsertPos(const KindDesc& kind, const std::vector<TransponderRow>& rows,
                            const TransponderRow& row) {
    auto it = std::upper_bound(rows.begin(), rows.end(), row,
                               [&](const TransponderRow& x, const TransponderRow& y) {
                                   return compareTransponders(kind, x, y) < 0;
                               });
    return static_cast<size_t>(it - rows.begin());
}

size_t transponderRoom(size_t rows) {
    constexpr size_t kLargeEntry = 4096;
    // 4095 rows get room for 4095, 4096 rows for 4608.
    return rows < kLargeEntry ? rows : rows + rows / 8;
}

void sortTransponders(const KindDesc& kind, EntryRow& entry, bool refuseDuplicates) {
    auto& t = entry.transponders;
    std::stable_sort(t.begin(), t.end(), [&](const TransponderRow& x, const TransponderRow& y) {
        return compareTransponders(kind, x, y) < 0;
    });
    // Set before the duplicate check, as the rows are sorted by now: when that check throws, the
    // entry stays sorted and the flag still holds.
    entry.transponderOrder = 1;
    if (refuseDuplicates && kind.transponderKeyUnique) {
        // Sorting has put equal rows side by side, so comparing neighbours finds every duplicate.
        for (size_t i = 1; i < t.size(); ++i)
            if (compareTransponders(kind, t[i - 1], t[i]) == 0)
                throw DuplicateKeyError(duplicateKeyMessage(kind, entry, t[i]));
    }
}

void sortEntries(const KindDesc& kind, std::vector<EntryRow>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const EntryRow& x, const EntryRow& y) { return entryLess(kind, x, y); });
}

std::vector<int32_t> duplicateRows(const KindDesc& kind, const std::vector<TransponderRow>& rows) {
    std::vector<int32_t> found;
    if (!kind.transponderKeyUnique || rows.size() < 2)
        return found;
    // Files are mostly in order, which one look at each row tells; otherwise the row numbers are
    // sorted by key, stable, so that the first of equal rows counts as the original.
    if (transpondersInOrder(kind, rows)) {
        // Of three equal rows the second and third are reported, each being equal to the one in
        // front of it.
        for (size_t i = 1; i < rows.size(); ++i)
            if (compareTransponders(kind, rows[i - 1], rows[i]) == 0)
                found.push_back(rows[i].id);
        return found;
    }
    std::vector<uint32_t> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return compareTransponders(kind, rows[a], rows[b]) < 0; });
    std::vector<uint32_t> later;
    for (size_t i = 1; i < order.size(); ++i)
        if (compareTransponders(kind, rows[order[i - 1]], rows[order[i]]) == 0)
            later.push_back(order[i]);
    // Back from key order to row order: keys 30, 10, 30, 10 sort to rows 1, 3, 0, 2, which gives
    // the repeats 3, 2 and, sorted, 2, 3.
    std::sort(later.begin(), later.end());
    for (const uint32_t i : later)
        found.push_back(rows[i].id);
    return found;
}

bool entriesInOrder(const KindDesc& kind, const std::vector<EntryRow>& rows) {
    // Equal neighbours count as in order; an empty or single-row list does too.
    for (size_t i = 1; i < rows.size(); ++i)
        if (entryLess(kind, rows[i], rows[i - 1]))
            return false;
    return true;
}

bool transpondersInOrder(const KindDesc& kind, const std::vector<TransponderRow>& rows) {
    // Every paste into a large entry asks first: a long list is looked at in parts at once, each
    // part also comparing its first row with the last row of the part before it.
    constexpr size_t kRowsPerPart = 32 * 1024;
    const size_t parts = partsFor(rows.size(), kRowsPerPart);
    std::array<bool, kMaxParts> inOrder{};
    runInParts(parts, [&](size_t p) {
        // With 100000 rows in 4 parts, part 1 starts at row 25000 and compares it with row 24999,
        // so no pair at a seam is missed. Part 0 starts at 1, as row 0 has none before it.
        const size_t from = std::max<size_t>(1, rows.size() * p / parts), to = rows.size() * (p + 1) / parts;
        bool ok = true;
        for (size_t i = from; i < to && ok; ++i)
            ok = compareTransponders(kind, rows[i - 1], rows[i]) <= 0;
        // Each part writes only its own element, so the parts need no lock.
        inOrder[p] = ok;
    });
    return std::all_of(inOrder.begin(), inOrder.begin() + static_cast<std::ptrdiff_t>(parts),
                       [](bool b) { return b; });
}

bool transpondersInOrder(const KindDesc& kind, EntryRow& entry) {
    // Negative means not known yet. The answer is kept, so code that changes the rows must keep
    // this field true to them.
    if (entry.transponderOrder < 0)
        entry.transponderOrder = transpondersInOrder(kind, entry.transponders) ? 1 : 0;
    return entry.transponderOrder == 1;
}

std::string duplicateKeyMessage(const KindDesc& kind, const EntryRow& entry, const TransponderRow& row) {
    std::string text = "Key violation: \"" + entry.texts[kNameSlot] +
                       "\" already has a transponder with frequency " +
                       std::to_string(row.ints.valueOrZero(kFrequencySlot));
    if (kind.kind == Kind::Satellite)
        text += ", polarization " + std::to_string(row.ints.valueOrZero(2)) + " and the same other values";
    return text + ".";
}

} // namespace velmora
