#pragma once

#include "document/Edit.h"

#include <cstdint>
#include <vector>

namespace velmora {

// The rows of one entry's transponder list that an edit changed, held so that undo and redo are one
// and the same exchange: the rows held here ("away", with the places they had) go back into the
// entry, and the rows named here that are in the entry ("present") come out into the holder. So
// the holder keeps only what the table does not, and a delete hands its rows over by moving them.
// A changed row is the same identity away and present.
class TransponderExchange {
public:
    // The entry, found by identity at every exchange.
    int32_t entryId = 0;
    std::vector<PlacedTransponder> away;
    std::vector<int32_t> present;

    // Exchanges and puts the cursor on the first row that came back (or where the first one went).
    UndoPlace exchange(const EditContext& c);
    size_t bytes() const;
};

} // namespace velmora
