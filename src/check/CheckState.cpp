/*
 * Keeps the findings of the checks on entries and their transponder rows, and brings them up to
 * date after an edit without checking everything again. checkAll() fills the state from nothing;
 * recheck() takes the touched entries and rows, drops what may be stale and checks again only
 * there. Findings live in three places: on an entry, on its rows, and in m_between for entries
 * compared with each other. Row findings are counted as they come and go, and recount() forms the
 * totals, so both ways in must finish with it.
 */
#include "check/CheckState.h"

#include "check/Checker.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace velmora {
namespace {

// These rules compare two rows, so their findings carry the other row's identity in otherId and
// can go stale when either row changes.
bool betweenRows(Rule rule) {
    return rule == Rule::DuplicateTransponder || rule == Rule::SameFrequencyNoId ||
           rule == Rule::InactiveDuplicate;
}

// One number that sorts by frequency first and polarization second: 11000 with polarization 1
// gives 11000 * 256 + 1 = 2816001. A kind whose polarization slot is negative has none and uses 0.
uint64_t keyOf(const TransponderRow& row, const CheckSlots& s) {
    const uint64_t f = static_cast<uint32_t>(row.ints.valueOrZero(s.frequency));
    const uint64_t p =
        s.polarization >= 0 ? static_cast<uint32_t>(row.ints.valueOrZero(s.polarization)) & 0xff : 0;
    return (f << 8) | p;
}

bool rowOrder(const Finding& a, const Finding& b) {
    if (a.frequency != b.frequency)
        return a.frequency < b.frequency;
    if (a.polarization != b.polarization)
        return a.polarization < b.polarization;
    if (a.transponderId != b.transponderId)
        return a.transponderId < b.transponderId;
    return a.rule < b.rule;
}

} // namespace

void CheckState::clear() {
    m_entries.clear();
    m_between.clear();
    m_errors = m_warnings = 0;
}

// namedBy leads back from a row to the rows whose findings name it, which is how recheckRows()
// finds them. add(), drop() and dropBetween() must keep rows, the two counters and namedBy in
// step.
void CheckState::EntryState::add(const Finding& f) {
    rows[f.transponderId].push_back(f);
    (f.level == Level::Error ? errors : warnings)++;
    if (betweenRows(f.rule))
        namedBy[f.otherId].push_back(f.transponderId);
}

void CheckState::EntryState::drop(int32_t id) {
    const auto it = rows.find(id);
    if (it == rows.end())
        return;
    for (const Finding& f : it->second) {
        (f.level == Level::Error ? errors : warnings)--;
        if (betweenRows(f.rule))
            if (const auto n = namedBy.find(f.otherId); n != namedBy.end()) {
                // Two findings of a row may name the same partner: this removes the row's identity
                // wherever it occurs, so the look-up for the second finding may come up empty.
                std::erase(n->second, id);
                if (n->second.empty())
                    namedBy.erase(n);
            }
    }
    rows.erase(it);
}

// Removes only the findings that compare rows and keeps those on the row alone, which a change in
// another row does not affect.
void CheckState::EntryState::dropBetween(int32_t id) {
    const auto it = rows.find(id);
    if (it == rows.end())
        return;
    std::vector<Finding> kept;
    for (const Finding& f : it->second) {
        if (!betweenRows(f.rule)) {
            kept.push_back(f);
            continue;
        }
        (f.level == Level::Error ? errors : warnings)--;
        if (const auto n = namedBy.find(f.otherId); n != namedBy.end()) {
            std::erase(n->second, id);
            if (n->second.empty())
                namedBy.erase(n);
        }
    }
    if (kept.empty())
        rows.erase(it);
    else
        it->second = std::move(kept);
}

// Starts the row findings afresh but leaves state.own alone, which the callers look after
// themselves.
void CheckState::checkRows(const KindDesc& kind, const EntryRow& entry, EntryState& state) {
    state.rows.clear();
    state.namedBy.clear();
    state.errors = state.warnings = 0;
    std::vector<Finding> found;
    for (size_t i = 0; i < entry.transponders.size(); ++i) {
        const size_t before = found.size();
        checkTransponder(kind, entry, entry.transponders[i], found);
        for (size_t k = before; k < found.size(); ++k)
            found[k].rowIndex = static_cast<uint32_t>(i);
    }
    checkTransponderGroups(kind, entry, found);
    for (const Finding& f : found)
        state.add(f);
}

void CheckState::checkAll(const KindDesc& kind, const KindData& data) {
    clear();
    for (const EntryRow& entry : data.entries) {
        EntryState& state = m_entries[entry.id];
        checkEntry(kind, entry, state.own);
        checkRows(kind, entry, state);
    }
    checkEntryList(kind, data.entries, m_between);
    recount();
}

void CheckState::recheckRows(const KindDesc& kind, const EntryRow& entry, EntryState& state,
                             const std::vector<int32_t>& ids) {
    const CheckSlots& s = checkSlots(kind.kind);
    std::unordered_set<int32_t> touched(ids.begin(), ids.end());
    // The rows paired with a touched one are looked at again with their frequency.
    std::unordered_set<int32_t> partners;
    // Gathered before anything is dropped, because drop() also erases links from namedBy. Say rows
    // 7 and 9 both name row 5: when 5 moves to another frequency, 7 and 9 become partners, and
    // their frequency is compared again although 5 is no longer there.
    for (int32_t id : touched)
        if (const auto n = state.namedBy.find(id); n != state.namedBy.end())
            partners.insert(n->second.begin(), n->second.end());
    // For a deleted row this is the end: its findings go, and as it is not in the list, none come
    // back.
    for (int32_t id : touched)
        state.drop(id);
    for (int32_t id : partners)
        state.dropBetween(id);
    const auto& rows = entry.transponders;
    std::vector<uint64_t> keys;
    bool sorted = true;
    uint64_t last = 0;
    std::vector<Finding> found;
    // Identities outside the span of the touched ones need no look-up (a paste's rows are new ones).
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (const auto* set : {&touched, &partners})
        for (int32_t id : *set) {
            low = std::min(low, id);
            high = std::max(high, id);
        }
    for (size_t i = 0; i < rows.size(); ++i) {
        const TransponderRow& row = rows[i];
        // Worked out for every row, ahead of the skip below, since the whole list must be in order
        // before lower_bound may be used on it.
        const uint64_t key = keyOf(row, s);
        if (i > 0 && key < last)
            sorted = false;
        last = key;
        if (row.id < low || row.id > high)
            continue;
        const bool isTouched = touched.count(row.id) != 0;
        if (!isTouched && !partners.count(row.id))
            continue;
        keys.push_back(key);
        if (isTouched) {
            const size_t before = found.size();
            checkTransponder(kind, entry, row, found);
            for (size_t k = before; k < found.size(); ++k)
                found[k].rowIndex = static_cast<uint32_t>(i);
        }
    }
    std::sort(keys.begin(), keys.end());
    // Without this, a frequency shared by two touched rows would put its rows into group twice in
    // the sorted branch.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Every row of those frequencies, found by halving in a list in order and by one pass otherwise.
    std::vector<uint32_t> group;
    if (sorted) {
        for (uint64_t key : keys) {
            auto lo = std::lower_bound(rows.begin(), rows.end(), key,
                                       [&](const TransponderRow& r, uint64_t k) { return keyOf(r, s) < k; });
            for (; lo != rows.end() && keyOf(*lo, s) == key; ++lo)
                group.push_back(static_cast<uint32_t>(lo - rows.begin()));
        }
    } else if (!keys.empty()) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::binary_search(keys.begin(), keys.end(), keyOf(rows[i], s)))
                group.push_back(static_cast<uint32_t>(i));
    }
    // The group check reports on these rows again, so their old pair findings go first; otherwise
    // they would be stored and counted twice.
    for (uint32_t i : group)
        state.dropBetween(rows[i].id);
    checkTransponderGroups(kind, entry, group, found);
    for (const Finding& f : found)
        state.add(f);
}

void CheckState::recheck(const KindDesc& kind, const KindData& data, const std::vector<CheckTouch>& touches) {
    bool entries = false;
    // The touches of one entry together: a whole check covers the rows, rows are looked at once.
    std::unordered_map<int32_t, CheckTouch> byEntry;
    for (const CheckTouch& t : touches) {
        CheckTouch& into = byEntry[t.entryId];
        into.entryId = t.entryId;
        into.entry = into.entry || t.entry;
        into.whole = into.whole || t.whole;
        into.transponders.insert(into.transponders.end(), t.transponders.begin(), t.transponders.end());
        entries = entries || t.entry;
    }
    for (auto& [id, t] : byEntry) {
        const EntryRow* entry = nullptr;
        for (const EntryRow& e : data.entries)
            if (e.id == id) {
                entry = &e;
                break;
            }
        // The entry was deleted: its state goes, and the entry list is compared again because
        // findings of other entries may have rested on it.
        if (!entry) {
            m_entries.erase(id);
            entries = true;
            continue;
        }
        // Asked before operator[] creates the state, after which every entry would look known.
        const bool isNew = !m_entries.count(id);
        EntryState& state = m_entries[id];
        if (t.entry || isNew) {
            state.own.clear();
            checkEntry(kind, *entry, state.own);
            // An entry that came back (an undo of its delete) has all its rows back.
            entries = true;
        }
        if (t.whole || isNew)
            checkRows(kind, *entry, state);
        else if (!t.transponders.empty())
            recheckRows(kind, *entry, state, t.transponders);
    }
    // Findings between entries are not tracked one by one, so they are rebuilt in full, but only
    // when an entry changed, came or went.
    if (entries) {
        m_between.clear();
        checkEntryList(kind, data.entries, m_between);
    }
    recount();
}

void CheckState::recount() {
    m_errors = m_warnings = 0;
    for (const auto& [id, state] : m_entries) {
        m_errors += state.errors;
        m_warnings += state.warnings;
        // state.errors and state.warnings cover the rows only, so the findings on the entry itself
        // are added here.
        for (const Finding& f : state.own)
            (f.level == Level::Error ? m_errors : m_warnings)++;
    }
    for (const Finding& f : m_between)
        (f.level == Level::Error ? m_errors : m_warnings)++;
}

// Follows the order of data.entries; within an entry its own findings come first, then those
// between entries, then its rows by frequency. A state whose entry is not in data is left out.
std::vector<Finding> CheckState::list(const KindData& data) const {
    std::vector<Finding> out;
    out.reserve(size());
    std::unordered_map<int32_t, std::vector<const Finding*>> between;
    for (const Finding& f : m_between)
        between[f.entryId].push_back(&f);
    for (const EntryRow& entry : data.entries) {
        const auto it = m_entries.find(entry.id);
        if (it != m_entries.end())
            out.insert(out.end(), it->second.own.begin(), it->second.own.end());
        if (const auto b = between.find(entry.id); b != between.end())
            for (const Finding* f : b->second)
                out.push_back(*f);
        if (it == m_entries.end())
            continue;
        const size_t first = out.size();
        for (const auto& [row, findings] : it->second.rows)
            out.insert(out.end(), findings.begin(), findings.end());
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), rowOrder);
    }
    return out;
}

// A transponderId of 0 asks for the entry itself, findings between entries included. The pointers
// lead into this object's own containers and must not be used after the state is next changed.
std::vector<const Finding*> CheckState::findingsOf(int32_t entryId, int32_t transponderId) const {
    std::vector<const Finding*> out;
    const auto it = m_entries.find(entryId);
    if (transponderId == 0) {
        if (it != m_entries.end())
            for (const Finding& f : it->second.own)
                out.push_back(&f);
        for (const Finding& f : m_between)
            if (f.entryId == entryId)
                out.push_back(&f);
    } else if (it != m_entries.end()) {
        if (const auto r = it->second.rows.find(transponderId); r != it->second.rows.end())
            for (const Finding& f : r->second)
                out.push_back(&f);
    }
    // The greatest level comes first, which hasFinding() relies on when it takes the front as the
    // worst; equal levels keep their order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding* a, const Finding* b) { return a->level > b->level; });
    return out;
}

bool CheckState::hasFinding(int32_t entryId, int32_t transponderId, Level& worst) const {
    const std::vector<const Finding*> found = findingsOf(entryId, transponderId);
    if (found.empty())
        return false;
    worst = found.front()->level;
    return true;
}

} // namespace velmora
