/*
 * Pairs the rows of two lists, transponders within an entry or entries within a kind, and answers
 * with index vectors that hold -1 for a row without a partner. Both matchers sort indexes or keys
 * and walk the two orders side by side, so the rows handed in never move. Transponders go through
 * up to three passes of pairUp over the same sorted keys, each seeing only what the passes before
 * it left open. Entries pair by key first; for kinds keyed by name, the leftovers are then looked
 * up by contentHash and confirmed by sameAttributesButName, which calls matchTransponders itself.
 */
#include "compare/Matching.h"

#include "compare/Meaning.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace velmora {
namespace {

// The sort key of a transponder: its identity fields, its frequency, then every other value, all as
// the receiver reads them. Fixed arrays, so that keying a large entry allocates nothing per row.
struct Keyed {
    // Filled from the front: five satellite slots, or the one terrestrial plp_id. Places not used
    // stay 0 on both sides and so never tell rows apart. identitySlots must not return more than
    // fits here, and for terrestrial one place is needed for the plp_id.
    std::array<int32_t, 6> identity{};
    int32_t frequency = 0;
    // Slots 1 and up without the active flag, packed together; the places behind them stay 0.
    std::array<int32_t, kMaxTransponderSlots> rest{};
    // The row's place in the caller's list, which is what goes into RowMatch.
    int index = 0;
};

// Coarser than fullLess, as it leaves out rest. Rows sorted by fullLess are therefore sorted by
// this too, which lets one sort serve all passes.
bool frequencyLess(const Keyed& x, const Keyed& y) {
    if (x.identity != y.identity)
        return x.identity < y.identity;
    return x.frequency < y.frequency;
}
bool fullLess(const Keyed& x, const Keyed& y) {
    if (x.identity != y.identity)
        return x.identity < y.identity;
    if (x.frequency != y.frequency)
        return x.frequency < y.frequency;
    return x.rest < y.rest;
}

// The keys of the rows, and their order.
struct KeyedRows {
    std::vector<Keyed> keys;
    std::vector<int> order;
};

KeyedRows keyed(Kind kind, std::span<const TransponderRow> rows) {
    const KindDesc& desc = kindDesc(kind);
    const std::vector<int> idSlots = identitySlots(kind);
    KeyedRows out;
    out.keys.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TransponderRow& r = rows[i];
        Keyed& k = out.keys[i];
        k.index = static_cast<int>(i);
        size_t n = 0;
        for (int slot : idSlots)
            k.identity[n++] = effectiveValue(kind, r, slot);
        if (kind == Kind::Terrestrial)
            k.identity[n++] = transponderPlp(kind, r);
        k.frequency = effectiveValue(kind, r, kFrequencySlot);
        n = 0;
        for (int slot = 1; slot < desc.transponder.intSlots; ++slot)
            if (slot != desc.transponder.activeSlot)
                k.rest[n++] = effectiveValue(kind, r, slot);
    }
    out.order.resize(rows.size());
    std::iota(out.order.begin(), out.order.end(), 0);
    // Stable, so rows with equal keys keep their list order and repeated transponders pair first
    // with first, second with second.
    std::stable_sort(out.order.begin(), out.order.end(),
                     [&](int x, int y) { return fullLess(out.keys[x], out.keys[y]); });
    return out;
}

// One pass over the rows of both sides not matched yet (in sort order): rows for which same() holds
// pair up; otherwise the side whose row sorts first (by less) moves on.
template <typename Same, typename Less>
void pairUp(const KeyedRows& ka, const KeyedRows& kb, RowMatch& m, Same same, Less less) {
    // Rows that already have a partner are left out, so a later pass can't overwrite what an
    // earlier one paired.
    std::vector<const Keyed*> ra, rb;
    ra.reserve(ka.order.size());
    rb.reserve(kb.order.size());
    for (int i : ka.order)
        if (m.aToB[i] < 0)
            ra.push_back(&ka.keys[i]);
    for (int i : kb.order)
        if (m.bToA[i] < 0)
            rb.push_back(&kb.keys[i]);
    size_t i = 0, j = 0;
    // same() is asked before less(), because two rows within the tolerance may still sort apart.
    // When they don't pair, the lesser row can't match a later row of the other side either. The
    // walk is greedy, not nearest: with tolerance 5, frequencies 100 and 110 against a single 105
    // pair 100 with 105 and leave 110 alone.
    while (i < ra.size() && j < rb.size()) {
        if (same(*ra[i], *rb[j])) {
            m.aToB[ra[i]->index] = rb[j]->index;
            m.bToA[rb[j]->index] = ra[i]->index;
            ++i;
            ++j;
        } else if (less(*ra[i], *rb[j])) {
            ++i;
        } else {
            ++j;
        }
    }
}

// A fingerprint of what an entry holds besides its name, for finding renamed entries.
uint64_t contentHash(Kind kind, const EntryRow& e) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const KindDesc& desc = kindDesc(kind);
    // Text slots, the extra text and transponder values other than the frequency stay out of the
    // hash, so entries that differ may share one. It only narrows the candidates;
    // sameAttributesButName decides.
    for (int slot = 0; slot < desc.entry.intSlots; ++slot)
        mix(uint32_t(effectiveValue(kind, e, slot)));
    mix(e.transponders.size());
    // The sum of the frequencies keeps the hash free of the rows' order.
    uint64_t sum = 0;
    for (const TransponderRow& t : e.transponders)
        sum += uint32_t(effectiveValue(kind, t, kFrequencySlot));
    mix(sum);
    return h;
}

bool sameAttributesButName(Kind kind, const EntryRow& a, const EntryRow& b) {
    const KindDesc& desc = kindDesc(kind);
    for (int slot = 0; slot < desc.entry.intSlots; ++slot)
        if (effectiveValue(kind, a, slot) != effectiveValue(kind, b, slot))
            return false;
    // Text slot 0 is passed over, since the name is what may differ. Comments aren't compared at
    // all.
    for (int slot = 1; slot < desc.entry.textSlots; ++slot)
        if (a.texts[slot] != b.texts[slot])
            return false;
    if (!sameExtra(kind, a.extra, b.extra) || a.transponders.size() != b.transponders.size())
        return false;
    // Both lists are equally long here and pairing is one to one, so checking that each row of a
    // has a partner covers b as well.
    const RowMatch m = matchTransponders(kind, a.transponders, b.transponders, 0);
    for (size_t i = 0; i < m.aToB.size(); ++i) {
        if (m.aToB[i] < 0)
            return false;
        const TransponderRow& x = a.transponders[i];
        const TransponderRow& y = b.transponders[m.aToB[i]];
        // Matching looks at neither the extra text nor the active flag, so both are checked here.
        if (!sameTransponderValues(kind, x, y) || isActive(kind, x) != isActive(kind, y))
            return false;
    }
    return true;
}

} // namespace

// Bit n stands for integer slot n: rows that differ in slots 0 and 2 give 5. The kind's slot count
// must therefore not exceed 32.
uint32_t differingSlots(Kind kind, const TransponderRow& a, const TransponderRow& b) {
    const TableDesc& t = kindDesc(kind).transponder;
    uint32_t bits = 0;
    for (int slot = 0; slot < t.intSlots; ++slot)
        if (slot != t.activeSlot && effectiveValue(kind, a, slot) != effectiveValue(kind, b, slot))
            bits |= 1u << slot;
    return bits;
}

bool sameTransponderValues(Kind kind, const TransponderRow& a, const TransponderRow& b) {
    return differingSlots(kind, a, b) == 0 && sameExtra(kind, a.extra.view(), b.extra.view());
}

RowMatch matchTransponders(Kind kind, std::span<const TransponderRow> a, std::span<const TransponderRow> b,
                           int64_t tolerance) {
    RowMatch m;
    m.aToB.assign(a.size(), -1);
    m.bToA.assign(b.size(), -1);
    if (a.empty() || b.empty())
        return m;
    const KeyedRows ka = keyed(kind, a);
    const KeyedRows kb = keyed(kind, b);
    // Equal in every value first, then on the same frequency, then within the tolerance.
    pairUp(
        ka, kb, m, [&](const Keyed& x, const Keyed& y) { return !fullLess(x, y) && !fullLess(y, x); },
        fullLess);
    pairUp(
        ka, kb, m,
        [&](const Keyed& x, const Keyed& y) {
            return x.identity == y.identity && x.frequency == y.frequency;
        },
        frequencyLess);
    // With tolerance 0 this pass would repeat the one before.
    if (tolerance > 0)
        pairUp(
            ka, kb, m,
            [&](const Keyed& x, const Keyed& y) {
                // Widened before subtracting, since two int32_t values can lie further apart than
                // an int32_t can hold.
                return x.identity == y.identity &&
                       std::abs(int64_t(x.frequency) - int64_t(y.frequency)) <= tolerance;
            },
            frequencyLess);
    return m;
}

EntryMatch matchEntries(Kind kind, std::span<const EntryRow> a, std::span<const EntryRow> b) {
    EntryMatch m;
    m.aToB.assign(a.size(), -1);
    m.bToA.assign(b.size(), -1);
    m.renamed.assign(a.size(), false);
    const bool byPosition = kind == Kind::Satellite;
    const int sortSlot = kindDesc(kind).sortSlot;
    auto keyLess = [&](const EntryRow& x, const EntryRow& y) {
        if (byPosition)
            return effectiveValue(kind, x, sortSlot) < effectiveValue(kind, y, sortSlot);
        return x.texts[kNameSlot] < y.texts[kNameSlot];
    };
    std::vector<int> oa(a.size()), ob(b.size());
    std::iota(oa.begin(), oa.end(), 0);
    std::iota(ob.begin(), ob.end(), 0);
    std::stable_sort(oa.begin(), oa.end(), [&](int x, int y) { return keyLess(a[x], a[y]); });
    std::stable_sort(ob.begin(), ob.end(), [&](int x, int y) { return keyLess(b[x], b[y]); });
    size_t i = 0, j = 0;
    while (i < oa.size() && j < ob.size()) {
        const EntryRow& x = a[oa[i]];
        const EntryRow& y = b[ob[j]];
        if (keyLess(x, y)) {
            ++i;
        } else if (keyLess(y, x)) {
            ++j;
        } else {
            // Neither key is less, so they are equal. Because both sorts are stable, the first of
            // several equal keys takes the first on the other side.
            m.aToB[oa[i]] = ob[j];
            m.bToA[ob[j]] = oa[i];
            // Can only be true for satellites, which pair by position; the other kinds pair here
            // by the name itself.
            m.renamed[oa[i]] = x.texts[kNameSlot] != y.texts[kNameSlot];
            ++i;
            ++j;
        }
    }
    // Entries keyed by name: one left over on each side with the same content is a renamed entry.
    if (!byPosition) {
        std::unordered_multimap<uint64_t, int> waiting;
        for (size_t k = 0; k < b.size(); ++k)
            if (m.bToA[k] < 0)
                waiting.emplace(contentHash(kind, b[k]), int(k));
        for (size_t k = 0; k < a.size() && !waiting.empty(); ++k) {
            if (m.aToB[k] >= 0)
                continue;
            // Equal hashes alone prove nothing, so each candidate is compared in full.
            auto [first, last] = waiting.equal_range(contentHash(kind, a[k]));
            for (auto it = first; it != last; ++it)
                if (sameAttributesButName(kind, a[k], b[it->second])) {
                    m.aToB[k] = it->second;
                    m.bToA[it->second] = int(k);
                    m.renamed[k] = true;
                    // A row of b can be given away once. Erasing invalidates the iterator, so the
                    // loop has to end here.
                    waiting.erase(it);
                    break;
                }
        }
    }
    return m;
}

} // namespace velmora
