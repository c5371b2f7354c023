#pragma once

#include "document/TransponderExchange.h"

#include <string>
#include <vector>

namespace velmora {

// Deletes the transponders with these identities from the entry at an index; the cursor goes to
// the row after the first one deleted. Nothing is kept when none of them is there.
class DeleteTranspondersEdit : public Edit {
public:
    DeleteTranspondersEdit(int entryIndex, std::vector<int32_t> ids)
        : m_entryIndex(entryIndex), m_ids(std::move(ids)) {}

    // How many rows went.
    size_t deleted() const { return m_rows.away.size() + m_rows.present.size(); }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_rows.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_rows.exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override { return sizeof(*this) + m_rows.bytes(); }

private:
    int m_entryIndex;
    std::vector<int32_t> m_ids;
    TransponderExchange m_rows;
    int32_t m_count = 0;
    std::string m_name;
};

} // namespace velmora
