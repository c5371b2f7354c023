#include "document/SaveEntryEdit.h"

#include "document/RowBytes.h"

namespace velmora {

bool SaveEntryEdit::perform(const EditContext& c) {
    TuningTables& dm = c.tables;
    m_rows.present = m_row.id;
    const int at = dm.findEntry(c.kind, m_row.id);
    m_added = at < 0;
    if (m_added) {
        // In a list not in the kind's order the new row goes behind the cursor's, where the user is.
        m_placed = dm.insertEntry(c.kind, std::move(m_row), c.cursor.entry >= 0 ? c.cursor.entry + 1 : -1);
        c.placeCursor(m_placed, -1);
    } else {
        m_rows.away = entryFields(c.data().entries[at]);
        m_rows.awayIndex = at;
        m_rows.keepTransponders = true;
        const int transponder = c.cursor.transponder;
        m_placed = dm.updateEntry(c.kind, at, std::move(m_row));
        c.placeCursor(m_placed, transponder);
    }
    m_row = EntryRow{};
    m_name = c.data().entries[m_placed].texts[kNameSlot];
    return true;
}

std::string SaveEntryEdit::describe(int language) const {
    return StepText{m_added ? Msg::sbStepAddEntry : Msg::sbStepChangeEntry, {m_name}}.text(language);
}

} // namespace velmora
