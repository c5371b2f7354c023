/*
 * Deletes one entry by noting its identity and name, then running the same exchange that undo and
 * redo run.
 */
#include "document/DeleteEntryEdit.h"

namespace velmora {

bool DeleteEntryEdit::perform(const EditContext& c) {
    if (m_index < 0 || m_index >= static_cast<int>(c.data().entries.size()))
        return false;
    m_rows.present = c.data().entries[m_index].id;
    m_name = c.data().entries[m_index].texts[kNameSlot];
    m_rows.exchange(c);
    return true;
}

std::string DeleteEntryEdit::describe(int language) const {
    return StepText{Msg::sbStepDeleteEntry, {m_name}}.text(language);
}

} // namespace velmora
