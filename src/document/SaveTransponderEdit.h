#pragma once

#include "document/TransponderExchange.h"

#include <string>

namespace velmora {

// A detail-panel save of a transponder under an entry: a row whose identity is in the entry
// replaces that row, any other row is added; both go to their sorted place, and the cursor with
// them. A duplicate is refused (DuplicateKeyError) with the entry as it was.
class SaveTransponderEdit : public Edit {
public:
    SaveTransponderEdit(int entryIndex, TransponderRow row)
        : m_entryIndex(entryIndex), m_row(std::move(row)) {}

    int placed() const { return m_placed; }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_rows.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_rows.exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override { return sizeof(*this) + m_rows.bytes(); }

private:
    int m_entryIndex;
    TransponderRow m_row;
    TransponderExchange m_rows;
    bool m_added = false;
    int32_t m_frequency = 0;
    std::string m_name;
    int m_placed = -1;
};

} // namespace velmora
