#include "document/SaveTransponderEdit.h"

#include "store/Values.h"

namespace velmora {

bool SaveTransponderEdit::perform(const EditContext& c) {
    TuningTables& dm = c.tables;
    KindData& data = c.data();
    if (m_entryIndex < 0 || m_entryIndex >= static_cast<int>(data.entries.size()))
        return false;
    m_rows.entryId = data.entries[m_entryIndex].id;
    m_rows.present = {m_row.id};
    m_frequency = m_row.ints.valueOrZero(kFrequencySlot);
    const int at = dm.findTransponder(c.kind, m_entryIndex, m_row.id);
    m_added = at < 0;
    // The store refuses a duplicate with the list unchanged; the throw then keeps no step either.
    if (m_added) {
        // In a list not in the kind's order the new row goes behind the cursor's, where the user is.
        const int behind =
            c.cursor.entry == m_entryIndex && c.cursor.transponder >= 0 ? c.cursor.transponder + 1 : -1;
        m_placed = dm.insertTransponder(c.kind, m_entryIndex, std::move(m_row), behind);
    } else {
        PlacedTransponder old{static_cast<size_t>(at), data.entries[m_entryIndex].transponders[at]};
        m_placed = dm.updateTransponder(c.kind, m_entryIndex, at, std::move(m_row));
        m_rows.away.push_back(std::move(old));
    }
    m_row = TransponderRow{};
    EntryRow& entry = data.entries[m_entryIndex];
    entry.count = static_cast<int32_t>(entry.transponders.size());
    m_name = entry.texts[kNameSlot];
    c.placeCursor(m_entryIndex, m_placed);
    return true;
}

std::string SaveTransponderEdit::describe(int language) const {
    return StepText{m_added ? Msg::sbStepAddTrans : Msg::sbStepChangeTrans,
                    {groupedNumber(m_frequency), m_name}}
        .text(language);
}

} // namespace velmora
