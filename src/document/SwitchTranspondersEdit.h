#pragma once

#include "document/TransponderExchange.h"

#include <string>
#include <vector>

namespace velmora {

// Turns the active flag of each of these transponders of the entry at an index over (an absent
// flag counts as off), all in one step. The flag is no sort key: every row keeps its place.
class SwitchTranspondersEdit : public Edit {
public:
    SwitchTranspondersEdit(int entryIndex, std::vector<int32_t> ids)
        : m_entryIndex(entryIndex), m_ids(std::move(ids)) {}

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
