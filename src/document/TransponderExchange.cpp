/*
 * Swaps an edit's rows between the holder and one entry's transponder list; each exchange leaves
 * the holder ready for the opposite one, so the same call serves in both directions.
 */
#include "document/TransponderExchange.h"

#include "document/RowBytes.h"

namespace velmora {

UndoPlace TransponderExchange::exchange(const EditContext& c) {
    TuningTables& dm = c.tables;
    const int entryIndex = dm.findEntry(c.kind, entryId);
    // Entries leave the table only through edits of the history, which are undone first.
    if (entryIndex < 0)
        return c.place(UndoPlace::Page::Transponders);
    // Rows come out before others go in: a changed row has one identity on both sides, so the
    // reverse order would put two rows with the same id in the entry.
    std::vector<PlacedTransponder> taken = dm.takeTransponders(c.kind, entryIndex, present);
    std::vector<int32_t> nowPresent;
    // Ids and first places are read here because away is moved from below.
    nowPresent.reserve(away.size());
    for (const PlacedTransponder& t : away)
        nowPresent.push_back(t.row.id);
    const int firstBack = away.empty() ? -1 : static_cast<int>(away.front().index);
    const int firstTaken = taken.empty() ? 0 : static_cast<int>(taken.front().index);
    dm.putBackTransponders(c.kind, entryIndex, std::move(away));
    away = std::move(taken);
    present = std::move(nowPresent);
    c.placeCursor(entryIndex, firstBack >= 0 ? firstBack : firstTaken);
    return c.place(UndoPlace::Page::Transponders);
}

size_t TransponderExchange::bytes() const {
    return bytesOf(away) + present.capacity() * sizeof(int32_t);
}

} // namespace velmora
