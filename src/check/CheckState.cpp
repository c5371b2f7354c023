#include "check/CheckState.h"

#include "check/Checker.h"

#include <algorithm>
#include <unordered_set>

namespace velmora {
namespace {

bool betweenRows(Rule rule) {
    return rule == Rule::DuplicateTransponder || rule == Rule::SameFrequencyNoId ||
           rule == Rule::InactiveDuplicate;
}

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

void CheckState::checkRows(const KindDesc& kind, const EntryRow& entry, EntryState& state) {
    state.rows.clear();
    for (size_t i = 0; i < entry.transponders.size(); ++i) {
        const size_t before = state.rows.size();
        checkTransponder(kind, entry, entry.transponders[i], state.rows);
        for (size_t k = before; k < state.rows.size(); ++k)
            state.rows[k].rowIndex = static_cast<uint32_t>(i);
    }
    checkTransponderGroups(kind, entry, state.rows);
}

void CheckState::checkAll(const KindDesc& kind, const KindData& data) {
    clear();
    for (const EntryRow& entry : data.entries) {
        EntryState& state = m_entries[entry.id];
        checkEntry(kind, entry, state.own);
        checkRows(kind, entry, state);
        index(state);
    }
    checkEntryList(kind, data.entries, m_between);
    recount();
}

void CheckState::recheckRows(const KindDesc& kind, const EntryRow& entry, EntryState& state,
                             const std::vector<int32_t>& ids) {
    const CheckSlots& s = checkSlots(kind.kind);
    std::unordered_set<int32_t> touched(ids.begin(), ids.end());
    // The rows that were paired with a touched one are looked at again with their frequency.
    std::unordered_set<int32_t> partners;
    std::erase_if(state.rows, [&](const Finding& f) {
        if (touched.count(f.transponderId))
            return true;
        if (betweenRows(f.rule) && touched.count(f.otherId)) {
            partners.insert(f.transponderId);
            return true;
        }
        return false;
    });
    const auto& rows = entry.transponders;
    std::vector<uint64_t> keys;
    bool sorted = true;
    uint64_t last = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TransponderRow& row = rows[i];
        const uint64_t key = keyOf(row, s);
        if (i > 0 && key < last)
            sorted = false;
        last = key;
        const bool isTouched = touched.count(row.id) != 0;
        if (!isTouched && !partners.count(row.id))
            continue;
        keys.push_back(key);
        if (isTouched) {
            const size_t before = state.rows.size();
            checkTransponder(kind, entry, row, state.rows);
            for (size_t k = before; k < state.rows.size(); ++k)
                state.rows[k].rowIndex = static_cast<uint32_t>(i);
        }
    }
    std::sort(keys.begin(), keys.end());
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
    std::unordered_set<int32_t> inGroups;
    for (uint32_t i : group)
        inGroups.insert(rows[i].id);
    std::erase_if(state.rows,
                  [&](const Finding& f) { return betweenRows(f.rule) && inGroups.count(f.transponderId); });
    checkTransponderGroups(kind, entry, group, state.rows);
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
        if (!entry) {
            m_entries.erase(id);
            entries = true;
            continue;
        }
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
        index(state);
    }
    if (entries) {
        m_between.clear();
        checkEntryList(kind, data.entries, m_between);
    }
    recount();
}

void CheckState::index(EntryState& state) {
    state.marks.clear();
    for (size_t i = 0; i < state.rows.size(); ++i) {
        const Finding& f = state.rows[i];
        auto [it, fresh] =
            state.marks.emplace(f.transponderId, std::make_pair(static_cast<uint32_t>(i), f.level));
        if (!fresh && f.level == Level::Error)
            it->second.second = Level::Error;
    }
}

void CheckState::recount() {
    m_errors = m_warnings = 0;
    const auto count = [&](const std::vector<Finding>& findings) {
        for (const Finding& f : findings)
            (f.level == Level::Error ? m_errors : m_warnings)++;
    };
    for (const auto& [id, state] : m_entries) {
        count(state.own);
        count(state.rows);
    }
    count(m_between);
}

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
        out.insert(out.end(), it->second.rows.begin(), it->second.rows.end());
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), rowOrder);
    }
    return out;
}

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
    } else if (it != m_entries.end() && it->second.marks.count(transponderId)) {
        for (size_t i = it->second.marks.at(transponderId).first; i < it->second.rows.size(); ++i)
            if (it->second.rows[i].transponderId == transponderId)
                out.push_back(&it->second.rows[i]);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding* a, const Finding* b) { return a->level > b->level; });
    return out;
}

bool CheckState::hasFinding(int32_t entryId, int32_t transponderId, Level& worst) const {
    const auto it = m_entries.find(entryId);
    if (transponderId != 0) {
        if (it == m_entries.end())
            return false;
        const auto m = it->second.marks.find(transponderId);
        if (m == it->second.marks.end())
            return false;
        worst = m->second.second;
        return true;
    }
    const std::vector<const Finding*> own = findingsOf(entryId, 0);
    if (own.empty())
        return false;
    worst = own.front()->level;
    return true;
}

} // namespace velmora
