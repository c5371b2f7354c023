#include "document/PasteEdit.h"

#include "store/Values.h"

#include <numeric>

namespace velmora {

bool PasteEdit::perform(const EditContext& c) {
    TuningTables& dm = c.tables;
    if (m_entryIndex < 0 || m_entryIndex >= static_cast<int>(c.data().entries.size()))
        return false;
    const int32_t lastBefore = dm.lastTransponderId(c.kind);
    int follow = c.cursor.entry == m_entryIndex ? c.cursor.transponder : -1;
    *m_result = pasteTransponders(dm, c.kind, m_entryIndex, m_text, &follow);
    m_text = {};
    const int added = m_result->added;
    m_result = nullptr;
    if (c.cursor.entry == m_entryIndex && follow >= 0)
        c.cursor.transponder = follow;
    if (added == 0)
        return false;
    // The pasted rows took the next identities in turn, so they are the numbers after the last one
    // before the paste: no need to look through the entry's rows for them.
    const EntryRow& entry = c.data().entries[m_entryIndex];
    m_rows.entryId = entry.id;
    m_name = entry.texts[kNameSlot];
    m_rows.present.resize(static_cast<size_t>(added));
    std::iota(m_rows.present.begin(), m_rows.present.end(), lastBefore + 1);
    m_count = added;
    return true;
}

std::string PasteEdit::describe(int language) const {
    return StepText{Msg::sbStepPaste, {groupedNumber(m_count), m_name}, m_count}.text(language);
}

} // namespace velmora
