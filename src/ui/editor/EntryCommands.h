#pragma once

#include "store/Rows.h"
#include "ui/editor/RowCommands.h"

namespace velmora {

// The commands of a kind's delivery entry page: save (F2), change (F5), delete (F8), new (F9),
// cancel (Esc) and on to the transponders (Right arrow). Change and new work on a copy of the
// entry's fields; save puts the copy into the table at its sorted place, cancel forgets it. A new
// entry takes its identity when it is started, as every added row of the store does, saved or not.
class EntryCommands : public RowCommands<EntryRow> {
    Q_OBJECT
public:
    EntryCommands(ListEditing& editing, Kind kind);

protected:
    void save() override;
    void change() override;
    void remove() override;
    void add() override;
    void cancel() override;
    void arrow() override;
};

} // namespace velmora
