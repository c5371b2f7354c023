#pragma once

#include "document/EntryExchange.h"

#include <string>

namespace velmora {

// A detail-panel save of an entry: a row whose identity is in the table replaces that entry's
// fields (its transponders and what the file had around it stay), any other row is added at its
// sorted place. The cursor goes to the entry; a changed entry keeps its transponder cursor.
class SaveEntryEdit : public Edit {
public:
    explicit SaveEntryEdit(EntryRow row) : m_row(std::move(row)) {}

    // The entry's index after perform.
    int placed() const { return m_placed; }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_rows.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_rows.exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override { return sizeof(*this) + m_rows.bytes(); }

private:
    EntryRow m_row;
    EntryExchange m_rows;
    bool m_added = false;
    std::string m_name;
    int m_placed = -1;
};

} // namespace velmora
