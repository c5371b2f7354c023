#include "document/SwitchTranspondersEdit.h"

#include "store/Values.h"

#include <unordered_set>

namespace velmora {

bool SwitchTranspondersEdit::perform(const EditContext& c) {
    KindData& data = c.data();
    if (m_entryIndex < 0 || m_entryIndex >= static_cast<int>(data.entries.size()))
        return false;
    EntryRow& entry = data.entries[m_entryIndex];
    const int slot = kindDesc(c.kind).transponder.activeSlot;
    const std::unordered_set<int32_t> wanted(m_ids.begin(), m_ids.end());
    m_ids = {};
    m_rows.entryId = entry.id;
    m_name = entry.texts[kNameSlot];
    // The old rows go back where they were, as no row moves.
    for (size_t i = 0; i < entry.transponders.size(); ++i) {
        TransponderRow& row = entry.transponders[i];
        if (!wanted.count(row.id))
            continue;
        m_rows.away.push_back({i, row});
        row.ints.set(slot, row.ints.valueOrZero(slot) != 0 ? 0 : 1);
        m_rows.present.push_back(row.id);
    }
    m_count = static_cast<int32_t>(m_rows.present.size());
    return m_count > 0;
}

std::string SwitchTranspondersEdit::describe(int language) const {
    return StepText{Msg::sbStepSwitch, {groupedNumber(m_count), m_name}, m_count}.text(language);
}

} // namespace velmora
