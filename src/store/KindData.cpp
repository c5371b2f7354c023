#include "store/KindData.h"

#include "base/Errors.h"

#include <algorithm>
#include <array>

namespace velmora {

size_t KindData::transponderCount() const {
    size_t n = 0;
    for (const EntryRow& e : entries)
        n += e.transponders.size();
    return n;
}

bool entryLess(const KindDesc& kind, const EntryRow& a, const EntryRow& b) {
    if (kind.sortByInteger) {
        const bool ha = a.ints.has(kind.sortSlot), hb = b.ints.has(kind.sortSlot);
        if (ha != hb)
            return !ha;
        return ha && a.ints.get(kind.sortSlot) < b.ints.get(kind.sortSlot);
    }
    // Byte order of UTF-8 is code point order.
    return a.texts[kind.sortSlot] < b.texts[kind.sortSlot];
}

// Bit per integer slot of the transponder columns that are written even when absent (as 0).
static uint32_t alwaysWrittenMask(const KindDesc& kind) {
    static const auto masks = [] {
        std::array<uint32_t, kKindCount> m{};
        for (Kind k : kAllKinds)
            for (const ColumnDesc& c : kindDesc(k).transponder.columns)
                if (c.write == WriteRule::Always && c.slot >= 0)
                    m[kindIndex(k)] |= 1u << c.slot;
        return m;
    }();
    return masks[kindIndex(kind.kind)];
}

int compareTransponders(const KindDesc& kind, const TransponderRow& a, const TransponderRow& b) {
    const uint32_t always = alwaysWrittenMask(kind);
    for (int8_t slot : kind.transponderKey) {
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
    return rows < kLargeEntry ? rows : rows + rows / 8;
}

void sortTransponders(const KindDesc& kind, EntryRow& entry) {
    auto& t = entry.transponders;
    std::stable_sort(t.begin(), t.end(), [&](const TransponderRow& x, const TransponderRow& y) {
        return compareTransponders(kind, x, y) < 0;
    });
    if (kind.transponderKeyUnique) {
        for (size_t i = 1; i < t.size(); ++i)
            if (compareTransponders(kind, t[i - 1], t[i]) == 0)
                throw DuplicateKeyError(duplicateKeyMessage(kind, entry, t[i]));
    }
}

void sortEntries(const KindDesc& kind, std::vector<EntryRow>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const EntryRow& x, const EntryRow& y) { return entryLess(kind, x, y); });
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
