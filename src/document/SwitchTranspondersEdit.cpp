#include "document/SwitchTranspondersEdit.h"

#include "store/Values.h"

#include <algorithm>
#include <unordered_map>

namespace velmora {
namespace {

// Whether each id is among the wanted ones: a table over the ids' range where the ids lie close
// together (they count up as rows are made), a sorted list otherwise.
class IdSet {
public:
    explicit IdSet(std::vector<int32_t> ids) : m_sorted(std::move(ids)) {
        // The ids of rows in table order mostly count up already.
        if (!std::is_sorted(m_sorted.begin(), m_sorted.end()))
            std::sort(m_sorted.begin(), m_sorted.end());
        if (m_sorted.empty())
            return;
        m_low = m_sorted.front();
        const int64_t span = int64_t(m_sorted.back()) - m_low + 1;
        if (span <= int64_t(m_sorted.size()) * 8 + 1024) {
            m_table.assign(static_cast<size_t>(span), 0);
            for (int32_t id : m_sorted)
                m_table[static_cast<size_t>(int64_t(id) - m_low)] = 1;
        }
    }
    bool has(int32_t id) const {
        if (!m_table.empty()) {
            const int64_t at = int64_t(id) - m_low;
            return at >= 0 && at < int64_t(m_table.size()) && m_table[static_cast<size_t>(at)];
        }
        return std::binary_search(m_sorted.begin(), m_sorted.end(), id);
    }

private:
    std::vector<int32_t> m_sorted;
    std::vector<char> m_table;
    int32_t m_low = 0;
};

} // namespace

bool SwitchTranspondersEdit::perform(const EditContext& c) {
    KindData& data = c.data();
    if (m_entryIndex < 0 || m_entryIndex >= static_cast<int>(data.entries.size()))
        return false;
    EntryRow& entry = data.entries[m_entryIndex];
    const int slot = kindDesc(c.kind).transponder.activeSlot;
    const IdSet wanted(std::move(m_ids));
    m_ids = {};
    m_entryId = entry.id;
    m_name = entry.texts[kNameSlot];
    for (size_t i = 0; i < entry.transponders.size(); ++i) {
        TransponderRow& row = entry.transponders[i];
        if (!wanted.has(row.id))
            continue;
        m_rows.push_back({static_cast<uint32_t>(i), row.id, row.ints.valueOrZero(slot), row.ints.has(slot)});
        row.ints.set(slot, row.ints.valueOrZero(slot) != 0 ? 0 : 1);
    }
    m_rows.shrink_to_fit();
    m_count = static_cast<int32_t>(m_rows.size());
    return m_count > 0;
}

UndoPlace SwitchTranspondersEdit::setFlags(const EditContext& c, bool switched) {
    TuningTables& dm = c.tables;
    const int entryIndex = dm.findEntry(c.kind, m_entryId);
    // Entries leave the table only through edits of the history, which are undone first.
    if (entryIndex < 0)
        return c.place(UndoPlace::Page::Transponders);
    auto& rows = c.data().entries[entryIndex].transponders;
    const int slot = kindDesc(c.kind).transponder.activeSlot;
    // The steps after this one were undone, so each row is where the switch found it; should one
    // not be, it is found by its identity.
    std::unordered_map<int32_t, size_t> moved;
    auto rowOf = [&](const Switched& s) -> TransponderRow* {
        if (s.index < rows.size() && rows[s.index].id == s.id)
            return &rows[s.index];
        if (moved.empty())
            for (size_t i = 0; i < rows.size(); ++i)
                moved.emplace(rows[i].id, i);
        const auto it = moved.find(s.id);
        return it == moved.end() ? nullptr : &rows[it->second];
    };
    std::vector<int32_t> ids;
    ids.reserve(m_rows.size());
    for (const Switched& s : m_rows) {
        TransponderRow* row = rowOf(s);
        if (!row)
            continue;
        if (switched)
            row->ints.set(slot, s.old != 0 ? 0 : 1);
        else if (s.had)
            row->ints.set(slot, s.old);
        else
            row->ints.clear(slot);
        ids.push_back(s.id);
    }
    dm.transpondersChanged(c.kind, m_entryId, ids);
    c.placeCursor(entryIndex, m_rows.empty() ? 0 : static_cast<int>(m_rows.front().index));
    return c.place(UndoPlace::Page::Transponders);
}

size_t SwitchTranspondersEdit::bytes() const {
    return sizeof(*this) + m_rows.capacity() * sizeof(Switched) + m_name.capacity();
}

std::string SwitchTranspondersEdit::describe(int language) const {
    return StepText{Msg::sbStepSwitch, {groupedNumber(m_count), m_name}, m_count}.text(language);
}

} // namespace velmora
