#include "ui/editor/TransponderCommands.h"
#include "ui/editor/UiText.h"

#include "base/Errors.h"
#include "document/DeleteTranspondersEdit.h"
#include "document/Document.h"
#include "document/SaveTransponderEdit.h"
#include "document/SwitchTranspondersEdit.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "store/TuningTables.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"

#include <algorithm>

namespace velmora {
namespace {

// An empty frequency counts as 0.
int32_t frequencyOf(const TransponderRow& row) {
    return row.ints.valueOrZero(kFrequencySlot);
}

// The identities of the entry's transponders at these grid rows; rows outside the list are left out.
std::vector<int32_t> idsOfRows(const EntryRow& entry, const QList<int>& rows) {
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(entry.transponders.size()))
            ids.push_back(entry.transponders[row].id);
    return ids;
}

} // namespace

TransponderCommands::TransponderCommands(ListEditing& editing, Kind kind)
    : RowCommands(editing, kind, true) {}

void TransponderCommands::change() {
    if (!mayOpen())
        return;
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry || entry->transponders.empty())
        return;
    if (grid()->selectedRowNumbers().size() >= 2) {
        ui().error(msg(Msg::msgErrMultiEdit));
        return;
    }
    // The cursor of the grid, not the table's: the find may hide every row.
    const int current = grid()->currentRow();
    if (current < 0 || current >= static_cast<int>(entry->transponders.size()))
        return;
    m_rememberedFrequency = frequencyOf(entry->transponders[current]);
    m_entryId = entry->id;
    beginEdit(entry->transponders[current], false);
}

void TransponderCommands::add() {
    if (!mayOpen())
        return;
    const KindData& data = dm().data(kind());
    if (data.entries.empty()) {
        ui().information(msg(kindTexts(kind()).noEntry));
        return;
    }
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry)
        return;
    const int current = document().cursor(kind()).transponder;
    m_rememberedFrequency = current >= 0 && current < static_cast<int>(entry->transponders.size())
                                ? frequencyOf(entry->transponders[current])
                                : 0;
    // A new transponder is always active, also on the satellite page where the flag has no default.
    TransponderRow row = document().newTransponder(kind());
    row.ints.set(kindDesc(kind()).transponder.activeSlot, 1);
    m_entryId = entry->id;
    beginEdit(std::move(row), true);
}

void TransponderCommands::save() {
    if (!isOpen())
        return;
    Interaction::Wait wait(ui());
    panel()->applyShorthand();
    TransponderRow row = m_row;
    // A value that does not fit its field, or any other failure of the save, throws: the command
    // boundary shows why, and the panel stays open to correct or cancel it.
    panel()->store(row);
    m_rememberedFrequency = frequencyOf(row);
    {
        const int entryIndex = dm().findEntry(kind(), m_entryId);
        // The grids of the kind are locked while the panel is open, so the entry is still there;
        // should it be gone all the same, there is nothing left to put the transponder under.
        if (entryIndex < 0) {
            closePanel();
            return;
        }
        // A duplicate is refused by the store with the table unchanged and no undo step kept; the
        // panel stays open, and the message names the shared values as the panel shows them, code
        // names included.
        try {
            document().apply(kind(), std::make_unique<SaveTransponderEdit>(entryIndex, TransponderRow(row)));
        } catch (const DuplicateKeyError&) {
            ui().error(msg(Msg::msgErrKeyViolation)
                           .arg(fromStd(dm().data(kind()).entries[entryIndex].texts[kNameSlot]),
                                panel()->describe(row, kindDesc(kind()).transponderKey)));
            return;
        }
    }
    returnToRememberedFrequency();
    closePanel();
}

void TransponderCommands::cancel() {
    if (otherPanelOpen())
        return;
    // An edited row keeps its old values; a new one was never stored.
    forgetEdit();
    returnToRememberedFrequency();
}

void TransponderCommands::remove() {
    if (!mayOpen())
        return;
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry || entry->transponders.empty())
        return;
    const QList<int> rows = grid()->selectedRowNumbers();
    if (rows.isEmpty())
        return;
    if (!ui().question(msg(Msg::dlgTransF8)))
        return;
    Interaction::Wait wait(ui());
    // Every selected row is collected first, however many there are.
    const std::vector<int32_t> ids = idsOfRows(*entry, rows);
    // The step holds the rows; the cursor goes to the row after the first one deleted.
    document().apply(kind(), std::make_unique<DeleteTranspondersEdit>(document().cursor(kind()).entry, ids));
    grid()->setFocus(Qt::OtherFocusReason);
}

bool TransponderCommands::space() {
    if (!mayOpen())
        return true;
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry || entry->transponders.empty())
        return true;
    const QList<int> selected = grid()->selectedRowNumbers();
    QList<int> rows = selected;
    if (rows.isEmpty() && grid()->currentRow() >= 0)
        rows << grid()->currentRow();
    const std::vector<int32_t> ids = idsOfRows(*entry, rows);
    if (ids.empty())
        return true;
    const int current = grid()->currentRow();
    document().apply(kind(), std::make_unique<SwitchTranspondersEdit>(document().cursor(kind()).entry, ids));
    // The rows stay where they were; so do the cursor and the selection.
    pages().selectTransponder(current);
    if (selected.size() > 1)
        grid()->selectSourceRows(selected);
    return true;
}

void TransponderCommands::arrow() {
    views().showEntries(kind());
}

void TransponderCommands::returnToRememberedFrequency() {
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry)
        return;
    const auto& rows = entry->transponders;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].ints.has(kFrequencySlot) && rows[i].ints.get(kFrequencySlot) == m_rememberedFrequency) {
            pages().selectTransponder(static_cast<int>(i));
            return;
        }
    }
}

} // namespace velmora
