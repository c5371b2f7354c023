#include "ui/editor/EntryCommands.h"

#include "base/Errors.h"
#include "document/DeleteEntryEdit.h"
#include "document/Document.h"
#include "document/ReplaceEntriesEdit.h"
#include "document/SaveEntryEdit.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "lang/PluralForms.h"
#include "store/TuningTables.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"

namespace velmora {
namespace {

// The fields of an entry: the row copied whole, so that no field is forgotten, without its
// transponders and what the file had around and inside it, which stay in the table while it is
// edited (the update keeps them from there).
EntryRow fieldsOf(const EntryRow& entry) {
    EntryRow row = entry;
    row.transponders.clear();
    row.before.clear();
    row.inner.clear();
    return row;
}

} // namespace

EntryCommands::EntryCommands(ListEditing& editing, Kind kind) : RowCommands(editing, kind, false) {}

void EntryCommands::change() {
    if (!mayOpen())
        return;
    const EntryRow* entry = document().currentEntry(kind());
    if (!entry)
        return;
    // The entry's fields, without its transponders.
    beginEdit(fieldsOf(*entry), false);
}

void EntryCommands::add() {
    if (!mayOpen())
        return;
    beginEdit(document().newEntry(kind()), true);
}

void EntryCommands::save() {
    if (!isOpen())
        return;
    Interaction::Wait wait(ui());
    EntryRow row = m_row;
    // A value that does not fit its field throws: the command boundary shows why, and the panel
    // stays open to correct or cancel it.
    panel()->store(row);
    // A changed entry keeps its transponders and the transponder cursor stays where it was.
    document().apply(kind(), std::make_unique<SaveEntryEdit>(std::move(row)));
    closePanel();
    // The saved entry may have a new name or place: the status bar shows it once the cursor rests.
    pages().restartTimer();
}

void EntryCommands::cancel() {
    if (otherPanelOpen())
        return;
    // An edited row keeps its old values; a new one was never stored.
    forgetEdit();
}

void EntryCommands::remove() {
    if (!mayOpen())
        return;
    if (!document().currentEntry(kind()))
        return;
    // Several selected entries go together, after one question that names their number.
    const QList<int> selected = grid()->selectedRowNumbers();
    if (selected.size() > 1) {
        const auto& entries = dm().data(kind()).entries;
        std::vector<int32_t> ids;
        for (int row : selected)
            if (row >= 0 && row < static_cast<int>(entries.size()))
                ids.push_back(entries[row].id);
        const int32_t count = static_cast<int32_t>(ids.size());
        const std::string question = fillPlaceholders(
            pluralForm(text(Msg::dlgDeleteEntries), count, document().language()), {std::to_string(count)});
        if (!ui().question(QString::fromStdString(question)))
            return;
        Interaction::Wait wait(ui());
        document().apply(kind(), std::make_unique<ReplaceEntriesEdit>(
                                     std::move(ids), std::vector<EntryRow>{},
                                     StepText{Msg::sbStepDeleteEntries, {std::to_string(count)}, count}));
        grid()->setFocus(Qt::OtherFocusReason);
        pages().restartTimer();
        return;
    }
    if (!ui().question(QString::fromStdString(text(kindTexts(kind()).deleteQuestion))))
        return;
    Interaction::Wait wait(ui());
    document().apply(kind(), std::make_unique<DeleteEntryEdit>(document().cursor(kind()).entry));
    grid()->setFocus(Qt::OtherFocusReason);
    pages().restartTimer();
}

void EntryCommands::arrow() {
    document().setCurrentKind(kind());
    views().showTransponders();
}

} // namespace velmora
