/*
 * Deletes chosen transponders from one entry and hands the removed rows to the exchange that undo
 * and redo use.
 */
#include "document/DeleteTranspondersEdit.h"

#include "store/Values.h"

namespace velmora {

bool DeleteTranspondersEdit::perform(const EditContext& c) {
    KindData& data = c.data();
    if (m_entryIndex < 0 || m_entryIndex >= static_cast<int>(data.entries.size()))
        return false;
    std::vector<PlacedTransponder> taken = c.tables.takeTransponders(c.kind, m_entryIndex, m_ids);
    // The removed rows carry the identities from here on, so the list need not stay in the
    // history.
    m_ids = {};
    if (taken.empty())
        return false;
    const EntryRow& entry = data.entries[m_entryIndex];
    m_rows.entryId = entry.id;
    m_name = entry.texts[kNameSlot];
    m_count = static_cast<int32_t>(taken.size());
    // Read before the move below empties taken.
    const int first = static_cast<int>(taken.front().index);
    m_rows.away = std::move(taken);
    c.placeCursor(m_entryIndex, first);
    return true;
}

std::string DeleteTranspondersEdit::describe(int language) const {
    return StepText{Msg::sbStepDeleteTrans, {groupedNumber(m_count), m_name}, m_count}.text(language);
}

} // namespace velmora
