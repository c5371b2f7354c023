#pragma once

#include "document/EntryExchange.h"

#include <string>

namespace velmora {

// Deletes the entry at an index with all its transponders; the cursor goes to the entry that took
// its place (or the one before).
class DeleteEntryEdit : public Edit {
public:
    explicit DeleteEntryEdit(int index) : m_index(index) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_rows.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_rows.exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override { return sizeof(*this) + m_rows.bytes(); }

private:
    int m_index;
    EntryExchange m_rows;
    std::string m_name;
};

} // namespace velmora
