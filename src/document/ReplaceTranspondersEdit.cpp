#include "document/ReplaceTranspondersEdit.h"

#include "base/Errors.h"

#include <algorithm>
#include <unordered_set>

namespace velmora {

bool ReplaceTranspondersEdit::perform(const EditContext& c) {
    TuningTables& dm = c.tables;
    const int entryIndex = dm.findEntry(c.kind, m_exchange.entryId);
    if (entryIndex < 0 || (m_remove.empty() && m_rows.empty()))
        return false;
    // Rows that replace a row of the entry take it out first, and keep its identity.
    std::vector<int32_t> out = m_remove;
    std::vector<int32_t> identities(m_rows.size(), 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id != 0) {
            identities[i] = m_rows[i].id;
            out.push_back(m_rows[i].id);
        }
    }
    std::vector<PlacedTransponder> taken = dm.takeTransponders(c.kind, entryIndex, out);
    m_remove = {};
    const size_t wanted = m_rows.size();
    const int32_t base = dm.lastTransponderId(c.kind);
    std::string refusal;
    const size_t added =
        wanted == 0 ? 0 : dm.insertTransponders(c.kind, entryIndex, std::move(m_rows), &refusal);
    m_rows = {};
    EntryRow& entry = c.data().entries[entryIndex];
    if (added < wanted) {
        // All or nothing: the rows that went in come out again, and the taken ones go back.
        std::vector<int32_t> in(added);
        for (size_t i = 0; i < added; ++i)
            in[i] = base + 1 + static_cast<int32_t>(i);
        dm.takeTransponders(c.kind, entryIndex, in);
        dm.putBackTransponders(c.kind, entryIndex, std::move(taken));
        entry.count = static_cast<int32_t>(entry.transponders.size());
        throw DuplicateKeyError(refusal);
    }
    if (taken.empty() && added == 0)
        return false;
    // The new rows took the numbers after base in the order given; replacing rows get theirs back.
    int first = -1;
    for (size_t i = 0; i < entry.transponders.size() && added > 0; ++i) {
        TransponderRow& row = entry.transponders[i];
        if (row.id <= base || row.id > base + static_cast<int32_t>(added))
            continue;
        if (first < 0)
            first = static_cast<int>(i);
        const int32_t given = identities[static_cast<size_t>(row.id - base - 1)];
        m_exchange.present.push_back(given != 0 ? given : row.id);
        if (given != 0)
            row.id = given;
    }
    std::sort(m_exchange.present.begin(), m_exchange.present.end());
    entry.count = static_cast<int32_t>(entry.transponders.size());
    if (first < 0)
        first = taken.empty() ? 0 : static_cast<int>(taken.front().index);
    m_exchange.away = std::move(taken);
    c.placeCursor(entryIndex, first);
    return true;
}

} // namespace velmora
