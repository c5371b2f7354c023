/*
 * Keeps the cursor within the kind's rows, turns it into row ids that still name the rows when
 * indexes shift, and fills in a step's text.
 */
#include "document/Edit.h"

#include "lang/PluralForms.h"

#include <algorithm>
#include <string_view>

namespace velmora {

void EditContext::placeCursor(int entry, int transponder) const {
    const KindData& d = data();
    if (entry < 0 || entry >= static_cast<int>(d.entries.size())) {
        cursor = {};
        return;
    }
    const int size = static_cast<int>(d.entries[entry].transponders.size());
    cursor.entry = entry;
    // With 5 rows, 7 becomes 4 and -3 becomes 0; the empty list is handled first because
    // std::clamp needs a valid range.
    cursor.transponder = size == 0 ? -1 : std::clamp(transponder, 0, size - 1);
}

UndoPlace EditContext::place(UndoPlace::Page page) const {
    const KindData& d = data();
    UndoPlace place;
    place.kind = kind;
    place.page = page;
    if (cursor.entry >= 0 && cursor.entry < static_cast<int>(d.entries.size())) {
        const EntryRow& entry = d.entries[cursor.entry];
        place.entryId = entry.id;
        if (cursor.transponder >= 0 && cursor.transponder < static_cast<int>(entry.transponders.size()))
            place.transponderId = entry.transponders[cursor.transponder].id;
    }
    return place;
}

std::string StepText::text(int language) const {
    std::vector<std::string_view> views(args.begin(), args.end());
    // The plural form is chosen before the arguments go in, so their text cannot affect that
    // choice.
    return fillPlaceholders(pluralForm(velmora::text(message), count, language), views);
}

} // namespace velmora
