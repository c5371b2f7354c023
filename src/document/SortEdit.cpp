/*
 * Sorts either the entries of a kind or the transponders of one entry as an undoable step. The
 * first run keeps what the store's sort returns, undo hands that back to restore the earlier
 * order, and redo simply sorts again. The cursor is held by identity, since sorting moves rows to
 * other indices.
 */
#include "document/SortEdit.h"

namespace velmora {

// Identities stay 0 where the cursor is on no valid row.
void SortEdit::rememberCursor(const EditContext& c) {
    const KindData& data = c.data();
    m_cursorEntry = m_cursorTransponder = 0;
    if (c.cursor.entry < 0 || c.cursor.entry >= static_cast<int>(data.entries.size()))
        return;
    const EntryRow& e = data.entries[c.cursor.entry];
    m_cursorEntry = e.id;
    if (c.cursor.transponder >= 0 && c.cursor.transponder < static_cast<int>(e.transponders.size()))
        m_cursorTransponder = e.transponders[c.cursor.transponder].id;
}

// Runs after the rows have moved, so the identities resolve to their new indices. With no entry
// found, both indices are negative.
UndoPlace SortEdit::restoreCursor(const EditContext& c) const {
    const int entry = c.tables.findEntry(c.kind, m_cursorEntry);
    const int transponder = entry >= 0 ? c.tables.findTransponder(c.kind, entry, m_cursorTransponder) : -1;
    c.placeCursor(entry, transponder);
    return c.place(transponders() ? UndoPlace::Page::Transponders : UndoPlace::Page::Entries);
}

bool SortEdit::perform(const EditContext& c) {
    KindData& data = c.data();
    const KindDesc& desc = kindDesc(c.kind);
    if (transponders()) {
        if (m_entryIndex >= static_cast<int>(data.entries.size()))
            return false;
        const EntryRow& e = data.entries[m_entryIndex];
        // Rows already in order make no step, and nothing has been remembered or changed by then.
        if (transpondersInOrder(desc, e.transponders))
            return false;
        m_entryId = e.id;
        m_name = e.texts[kNameSlot];
        // Has to come before the sort, while the cursor's indices still point at the user's rows.
        rememberCursor(c);
        m_before = c.tables.sortTransponders(c.kind, m_entryIndex);
    } else {
        if (entriesInOrder(desc, data.entries))
            return false;
        rememberCursor(c);
        m_before = c.tables.sortEntries(c.kind);
    }
    restoreCursor(c);
    return true;
}

UndoPlace SortEdit::undo(const EditContext& c) {
    if (transponders()) {
        // Found by identity, as the entry may sit at another index than in perform.
        const int entry = c.tables.findEntry(c.kind, m_entryId);
        if (entry >= 0)
            c.tables.orderTransponders(c.kind, entry, m_before);
    } else {
        c.tables.orderEntries(c.kind, m_before);
    }
    return restoreCursor(c);
}

UndoPlace SortEdit::redo(const EditContext& c) {
    if (transponders()) {
        const int entry = c.tables.findEntry(c.kind, m_entryId);
        // The result is dropped: m_before from perform still serves the next undo.
        if (entry >= 0)
            c.tables.sortTransponders(c.kind, entry);
    } else {
        c.tables.sortEntries(c.kind);
    }
    return restoreCursor(c);
}

std::string SortEdit::describe(int language) const {
    return transponders() ? StepText{Msg::sbStepSortTrans, {m_name}}.text(language)
                          : StepText{Msg::sbStepSortEntries, {}}.text(language);
}

} // namespace velmora
