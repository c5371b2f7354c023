#pragma once

#include "document/Edit.h"

#include <cstdint>
#include <optional>

namespace velmora {

// One entry an edit added, changed or deleted, held as TransponderExchange holds transponders: the
// entry held here ("away", with its index) goes back into the table, the entry named here that is
// in the table ("present") comes out. A changed entry (keepTransponders) exchanges only its fields:
// its transponders and what the file had around it stay in the table.
class EntryExchange {
public:
    std::optional<EntryRow> away;
    int awayIndex = 0;
    int32_t present = 0;
    bool keepTransponders = false;

    // Exchanges and puts the cursor on the entry that came back, or where the one taken out was.
    UndoPlace exchange(const EditContext& c);
    size_t bytes() const;
};

} // namespace velmora
