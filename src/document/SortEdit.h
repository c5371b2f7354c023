#pragma once

#include "document/Edit.h"

#include <string>
#include <vector>

namespace velmora {

// Puts a kind's entries, or the transponders of one entry, into the kind's order (satellites by
// position, the other kinds by name; transponders by frequency and the kind's other keys), as one
// step. The lists otherwise keep the order of the file, which a save writes; the cursor stays on
// the same rows. A list already in order is no step.
class SortEdit : public Edit {
public:
    // entryIndex < 0: the entries; otherwise the transponders of that entry.
    explicit SortEdit(int entryIndex = -1) : m_entryIndex(entryIndex) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override;
    UndoPlace redo(const EditContext& c) override;
    std::string describe(int language) const override;
    size_t bytes() const override {
        return sizeof(*this) + m_before.capacity() * sizeof(int32_t) + m_name.capacity();
    }

private:
    bool transponders() const { return m_entryIndex >= 0; }
    // The cursor's rows, by identity, and back onto them after the rows moved.
    void rememberCursor(const EditContext& c);
    UndoPlace restoreCursor(const EditContext& c) const;

    int m_entryIndex;
    int32_t m_entryId = 0;
    int32_t m_cursorEntry = 0, m_cursorTransponder = 0;
    std::vector<int32_t> m_before; // the identities in the order they had
    std::string m_name;
};

} // namespace velmora
