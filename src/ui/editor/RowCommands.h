#pragma once

#include "ui/editor/DetailCommands.h"

#include <utility>

namespace velmora {

// What the commands of the entry page and of the transponder page share: the working copy of the
// row the panel is open on, and whether that row is a new one.
template <typename Row> class RowCommands : public DetailCommands {
public:
    using DetailCommands::DetailCommands;

    bool isInserting() const { return isOpen() && m_inserting; }
    // The row the open panel works on (its identity tells which row it is).
    const Row& workingRow() const { return m_row; }

protected:
    // Opens the panel on row: a copy of one in the table, or a new one (inserting).
    void beginEdit(Row row, bool inserting) {
        m_row = std::move(row);
        m_inserting = inserting;
        panel()->load(m_row);
        openPanel();
    }
    // Esc: the working copy is forgotten (see discardEdit).
    void forgetEdit() { discardEdit(m_row); }

    Row m_row;

private:
    bool m_inserting = false;
};

} // namespace velmora
