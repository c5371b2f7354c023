#pragma once

#include "document/Edit.h"

#include <string>
#include <vector>

namespace velmora {

// Turns the active flag of each of these transponders of the entry at an index over (an absent
// flag counts as off), all in one step. The flag is no sort key: every row keeps its place, so the
// step keeps no rows, only where each switched row is and what its flag was; undo puts those flags
// back, redo turns them over again. Over two million rows that is a few milliseconds, where copies
// of the rows took a quarter of a second each way.
class SwitchTranspondersEdit : public Edit {
public:
    SwitchTranspondersEdit(int entryIndex, std::vector<int32_t> ids)
        : m_entryIndex(entryIndex), m_ids(std::move(ids)) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return setFlags(c, false); }
    UndoPlace redo(const EditContext& c) override { return setFlags(c, true); }
    std::string describe(int language) const override;
    size_t bytes() const override;

private:
    struct Switched {
        uint32_t index; // the row's place in the entry
        int32_t id;     // the row, to find it should it not be there
        int32_t old;    // the flag before the switch
        bool had;       // whether the row had the flag at all
    };
    // The flags as they were (switched false) or as the switch made them.
    UndoPlace setFlags(const EditContext& c, bool switched);

    int m_entryIndex;
    int32_t m_entryId = 0;
    std::vector<int32_t> m_ids;
    std::vector<Switched> m_rows;
    int32_t m_count = 0;
    std::string m_name;
};

} // namespace velmora
