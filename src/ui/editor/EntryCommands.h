#pragma once

#include "store/Rows.h"
#include "ui/editor/DetailCommands.h"

namespace velmora {

// The commands of a kind's delivery entry page: save (F2), change (F5), delete (F8), new (F9),
// cancel (Esc) and on to the transponders (Right arrow). Change and new work on a copy of the
// entry's fields; save puts the copy into the table at its sorted place, cancel forgets it. A new
// entry takes its identity when it is started, as every added row of the store does, saved or not.
class EntryCommands : public DetailCommands {
    Q_OBJECT
public:
    EntryCommands(ListEditing& editing, Kind kind);

    bool isInserting() const { return isOpen() && m_inserting; }
    // The row the open panel works on (its identity tells which entry it is).
    const EntryRow& workingRow() const { return m_row; }

protected:
    void save() override;
    void change() override;
    void remove() override;
    void add() override;
    void cancel() override;
    void arrow() override;

private:
    EntryRow m_row; // the entry's fields, without its transponders
    bool m_inserting = false;
};

} // namespace velmora
