/*
 * Takes entries out of a kind and puts others in, recording one exchange for each move. perform
 * sorts all incoming rows first, then removes, then inserts; undo and redo replay the recorded
 * exchanges in opposite directions.
 */
#include "document/ReplaceEntriesEdit.h"

namespace velmora {

bool ReplaceEntriesEdit::perform(const EditContext& c) {
    TuningTables& dm = c.tables;
    const KindDesc& desc = kindDesc(c.kind);
    // Everything that can refuse the edit comes before the first change.
    for (EntryRow& row : m_rows)
        sortTransponders(desc, row);
    auto takeOut = [&](int32_t id) {
        // New entries (0) and identities not in the table are passed over, so one listed twice is
        // taken out only once.
        if (id == 0 || dm.findEntry(c.kind, id) < 0)
            return;
        EntryExchange out;
        out.present = id;
        out.exchange(c);
        m_exchanges.push_back(std::move(out));
    };
    for (int32_t id : m_remove)
        takeOut(id);
    m_remove = {};
    int placed = -1;
    for (EntryRow& row : m_rows) {
        takeOut(row.id);
        // The counter holds the last number given: at 41, the new entry becomes 42.
        if (row.id == 0)
            row.id = ++dm.entryCounter(c.kind);
        for (TransponderRow& t : row.transponders)
            if (t.id == 0)
                t.id = ++dm.transponderCounter(c.kind);
        row.count = static_cast<int32_t>(row.transponders.size());
        EntryExchange in;
        in.present = row.id;
        dm.insertEntry(c.kind, std::move(row));
        placed = dm.findEntry(c.kind, in.present);
        m_exchanges.push_back(std::move(in));
    }
    m_rows = {};
    if (m_exchanges.empty())
        return false;
    if (placed >= 0)
        c.placeCursor(placed, 0);
    return true;
}

UndoPlace ReplaceEntriesEdit::undo(const EditContext& c) {
    UndoPlace place = c.place(UndoPlace::Page::Entries);
    // The order matters for a replaced entry, which has two exchanges under one identity: the new
    // entry must leave before the old one returns.
    for (auto it = m_exchanges.rbegin(); it != m_exchanges.rend(); ++it)
        place = it->exchange(c);
    return place;
}

UndoPlace ReplaceEntriesEdit::redo(const EditContext& c) {
    UndoPlace place = c.place(UndoPlace::Page::Entries);
    for (EntryExchange& e : m_exchanges)
        place = e.exchange(c);
    return place;
}

size_t ReplaceEntriesEdit::bytes() const {
    size_t n = sizeof(*this) + m_exchanges.capacity() * sizeof(EntryExchange);
    for (const EntryExchange& e : m_exchanges)
        n += e.bytes();
    return n;
}

} // namespace velmora
