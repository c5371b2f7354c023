/*
 * Undo and redo are the same swap: each run leaves away, awayIndex and present set for the
 * opposite run. After an added entry is taken out, away holds it and present is 0, so the next
 * call puts it back.
 */
#include "document/EntryExchange.h"

#include "document/RowBytes.h"

#include <algorithm>

namespace velmora {

UndoPlace EntryExchange::exchange(const EditContext& c) {
    TuningTables& dm = c.tables;
    KindData& data = c.data();
    std::optional<EntryRow> taken;
    int takenIndex = 0;
    if (present != 0) {
        takenIndex = dm.findEntry(c.kind, present);
        if (takenIndex >= 0)
            taken = dm.takeEntry(c.kind, takenIndex);
    }
    int32_t nowPresent = 0;
    int cursorEntry = -1;
    if (away) {
        EntryRow back = std::move(*away);
        // The transponders in the table move over to the returning entry, and count is recomputed
        // to match them.
        if (keepTransponders && taken) {
            back.transponders = std::move(taken->transponders);
            back.before = std::move(taken->before);
            back.inner = std::move(taken->inner);
            back.count = static_cast<int32_t>(back.transponders.size());
            taken->transponders.clear();
            taken->before.clear();
            taken->inner.clear();
        }
        nowPresent = back.id;
        dm.putBackEntry(c.kind, awayIndex, std::move(back));
        cursorEntry = dm.findEntry(c.kind, nowPresent);
    } else if (!data.entries.empty()) {
        // Taking out index 4 of 5 leaves 4 entries, so the cursor goes to index 3.
        cursorEntry = std::min(std::max(takenIndex, 0), static_cast<int>(data.entries.size()) - 1);
    }
    // Also empties away when nothing was taken out, since moving from *away leaves the optional
    // engaged.
    away = std::move(taken);
    awayIndex = takenIndex;
    present = nowPresent;
    // A changed entry keeps the transponder cursor where it was.
    c.placeCursor(cursorEntry, keepTransponders ? c.cursor.transponder : 0);
    return c.place(UndoPlace::Page::Entries);
}

size_t EntryExchange::bytes() const {
    return away ? bytesOf(*away) : 0;
}

} // namespace velmora
