/*
 * Runs the import, export, keep-only and satellite selection commands, hooking each to a window
 * action found by its name. Import and satellite selection open a dialog without waiting for it;
 * the work happens later in handlers of its signals, which first read the choices from the dialog.
 * Changes to the entries go through Document::apply, one edit for each command, while export and
 * satellite selection leave the entries alone. m_chooser and m_dish guard against a second window
 * of the same sort and become null by themselves when the dialog is deleted.
 */
#include "ui/exchange/ExchangeCommands.h"

#include "base/Errors.h"
#include "document/Document.h"
#include "document/ImportEdit.h"
#include "document/ReplaceEntriesEdit.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportPlan.h"
#include "exchange/InstalledTables.h"
#include "exchange/ReceiverTuners.h"
#include "exchange/TableExport.h"
#include "exchange/TextFiles.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/GridView.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/UiText.h"
#include "ui/exchange/DishDialog.h"
#include "ui/exchange/ImportChooser.h"

#include <QAction>
#include <QPlainTextEdit>

namespace velmora {

namespace {

// A message box lists this many notes of an import; the rest are counted.
constexpr size_t kNotesShown = 25;

} // namespace

// The window becomes the parent and so owns this object. The views, document, interaction and
// settings box are held by reference and must outlive it.
ExchangeCommands::ExchangeCommands(KindViews& views, Document& document, Interaction& ui,
                                   QPlainTextEdit& settingsBox, QWidget& window)
    : QObject(&window), m_views(views), m_document(document), m_ui(ui), m_settingsBox(settingsBox),
      m_window(window), m_tablesFolder(QString::fromLatin1(kInstalledTablesFolder)) {
    setObjectName(QStringLiteral("ExchangeCommands"));
    auto connectAction = [&](const char* name, void (ExchangeCommands::*command)()) {
        // The actions must already exist in the window under these names. A name that isn't found
        // is passed over silently, and its command then has no trigger.
        if (auto* action = window.findChild<QAction*>(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, guarded(ui, [this, command] { (this->*command)(); }));
    };
    connectAction("actImport", &ExchangeCommands::openImport);
    connectAction("actExport", &ExchangeCommands::exportSelected);
    connectAction("actKeepOnly", &ExchangeCommands::keepOnlySelected);
    connectAction("actDish", &ExchangeCommands::openDish);
}

ImportChooser* ExchangeCommands::chooser() const {
    return m_chooser;
}

DishDialog* ExchangeCommands::dishDialog() const {
    return m_dish;
}

QList<int> ExchangeCommands::selectedEntries(Kind kind) const {
    // Falls back to the entry under the cursor when no row is selected; the result is empty only
    // if there is no such entry either. keepOnlySelected() deliberately reads the grid itself
    // instead of using this.
    QList<int> rows = m_views.kindPages(kind).entryGrid()->selectedRowNumbers();
    const int cursor = m_document.cursor(kind).entry;
    if (rows.isEmpty() && cursor >= 0)
        rows << cursor;
    return rows;
}

void ExchangeCommands::openImport() {
    if (m_chooser)
        return;
    const Kind kind = m_document.currentKind();
    auto* chooser = new ImportChooser(installedTables(m_tablesFolder.toStdString()), m_tablesFolder, kind,
                                      m_document.currentEntry(kind) != nullptr,
                                      m_document.tables().codeTables(), &m_window);
    // The dialog deletes itself after closing, which also clears m_chooser and lets the command
    // open a new one. Qt defers that deletion, so the handlers below can still read the dialog.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = chooser;
    connect(chooser, &QDialog::accepted, this,
            guarded(m_ui, [this, chooser] { importFiles(chooser->chosenPaths(), chooser->intoSelected()); }));
    connect(chooser, &ImportChooser::fromFileChosen, this, guarded(m_ui, [this, chooser] {
                // The tick is read before the file dialog runs, since the chooser has already been
                // closed by then and nothing later may depend on it.
                const bool into = chooser->intoSelected();
                const QString path =
                    m_ui.openFile(msg(Msg::dlgImportTitle), msg(Msg::dlgImportFilter), QString());
                if (!path.isEmpty())
                    importFiles({path}, into);
            }));
    chooser->open();
}

// Works in two stages: all files are read into tables first, then one plan and one edit are made
// from them. An exception while reading therefore leaves before the document is touched.
void ExchangeCommands::importFiles(const QStringList& paths, bool into) {
    if (paths.isEmpty())
        return;
    std::vector<ImportedTable> tables;
    QStringList notes;
    size_t noteCount = 0;
    {
        // The block ends the wait before a message box can appear.
        Interaction::Wait wait(m_ui);
        for (const QString& path : paths) {
            ImportedTable t = readImportFile(path.toStdString());
            // Counting goes on past the limit so that the rest can be given as a number: 30 notes
            // list 25 and end with "(+5)". The message for a file without rows is added outside
            // this count and is shown even when the limit is reached.
            for (const ImportNote& n : t.notes)
                if (++noteCount <= kNotesShown)
                    notes << fromStd(noteText(t.source, n));
            if (t.rows.empty()) {
                notes << fromStd(formatText(Msg::msgImpEmpty, {t.source}));
                continue;
            }
            tables.push_back(std::move(t));
        }
    }
    if (noteCount > kNotesShown)
        notes << QStringLiteral("… (+%1)").arg(noteCount - kNotesShown);
    if (tables.empty()) {
        m_ui.information(notes.join(QLatin1Char('\n')));
        return;
    }
    // The first table that has rows decides the kind for the whole plan.
    const Kind kind = tables.front().kind;
    // -1 means no target entry. The cursor counts only if the tables are of the kind on show,
    // because the tick in the Import window referred to that kind's current entry.
    const int target = into && kind == m_document.currentKind() ? m_document.cursor(kind).entry : -1;
    const ImportPlan plan = planImport(m_document.tables(), kind, tables, target);
    // A plan may yield no edit; the document is then left alone, but the summary is still shown.
    if (auto edit = makeImportEdit(plan)) {
        Interaction::Wait wait(m_ui);
        m_document.apply(kind, std::move(edit));
    }
    m_views.showEntries(kind);
    QString summary = fromStd(importSummary(plan));
    if (!notes.isEmpty())
        summary += QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'));
    m_ui.information(summary);
}

void ExchangeCommands::exportSelected() {
    const Kind kind = m_document.currentKind();
    const QList<int> rows = selectedEntries(kind);
    if (rows.isEmpty()) {
        m_ui.information(msg(kindTexts(kind).noEntry));
        return;
    }
    const QString proposed = QString::fromLatin1(kindDesc(kind).name) + QStringLiteral(".csv");
    const QString path =
        m_ui.saveFile(msg(Msg::dlgExportTitle), msg(Msg::dlgExportFilter), proposed, QString());
    if (path.isEmpty())
        return;
    const std::vector<int> entries(rows.begin(), rows.end());
    const KindDesc& desc = kindDesc(kind);
    const KindData& data = m_document.tables().data(kind);
    ExportReport report;
    {
        Interaction::Wait wait(m_ui);
        // The extension alone picks the format, in either case: "list.CSV" is written as CSV, and
        // any other name, even one without an extension, as DVBv5.
        if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
            report = exportCsv(desc, data, entries, m_document.tables().codeTables(), path.toStdString());
        else
            report = exportDvbV5(desc, data, entries, path.toStdString());
    }
    m_ui.information(fromStd(exportReportText(report, entries.size(), path.toStdString())));
}

void ExchangeCommands::keepOnlySelected() {
    const Kind kind = m_document.currentKind();
    // Only a real selection counts here. With the cursor as a fallback, a command given without a
    // selection would offer to delete everything but one entry.
    const QList<int> keep = m_views.kindPages(kind).entryGrid()->selectedRowNumbers();
    const auto& entries = m_document.tables().data(kind).entries;
    if (keep.isEmpty())
        return;
    // Grid rows are used as indexes into entries, but the edit takes ids. With five entries and
    // rows 1 and 3 selected, the ids at 0, 2 and 4 are collected, and the question names 2 kept
    // and 3 removed.
    std::vector<int32_t> remove;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!keep.contains(int(i)))
            remove.push_back(entries[i].id);
    if (remove.empty())
        return;
    const std::string question =
        formatText(Msg::dlgKeepOnly, {std::to_string(keep.size()), std::to_string(remove.size())});
    if (!m_ui.question(fromStd(question)))
        return;
    Interaction::Wait wait(m_ui);
    m_document.apply(kind, std::make_unique<ReplaceEntriesEdit>(std::move(remove), std::vector<EntryRow>{},
                                                                StepText{Msg::sbStepKeepOnly, {}, 1}));
    // What stays stays selected, ready for the next step.
    GridView* grid = m_views.kindPages(kind).entryGrid();
    // The entries are counted again after the edit, as the old row numbers no longer fit: kept
    // rows 1 and 3 are now rows 0 and 1.
    QList<int> all;
    for (int i = 0; i < int(m_document.tables().data(kind).entries.size()); ++i)
        all << i;
    grid->selectRows(all);
    grid->setFocus(Qt::OtherFocusReason);
}

void ExchangeCommands::openDish() {
    if (m_dish)
        return;
    std::optional<TunerSatellites> tuners;
    // A blank settings box leaves tuners unset, which the dialog shows as having no settings; that
    // differs from settings that name no satellite.
    if (const QString settings = m_settingsBox.toPlainText(); !settings.trimmed().isEmpty())
        tuners = tunerSatellites(settings.toStdString());
    auto readSettings = [this]() -> std::optional<TunerSatellites> {
        const QString path =
            m_ui.openFile(msg(Msg::dlgSettingsTitle), msg(Msg::dlgSettingsFilter), QString());
        if (path.isEmpty())
            return std::nullopt;
        // The error is shown and handled here, so the dialog stays open and keeps the tuners it
        // had.
        try {
            return tunerSatellites(readTableFile(path.toStdString()));
        } catch (const VelmoraError& e) {
            m_ui.error(QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    };
    auto* dialog = new DishDialog(tuners, readSettings, &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dish = dialog;
    connect(
        dialog, &QDialog::accepted, this, guarded(m_ui, [this, dialog] {
            // Both answers are taken from the dialog before anything else happens. The satellite
            // page is shown next, and the rows found are then selected in its grid.
            const SatelliteFilter filter = dialog->filter();
            const bool every = dialog->everySatellite();
            m_views.showEntries(Kind::Satellite);
            const std::vector<int> rows = filterSatellites(m_document.tables().data(Kind::Satellite), filter);
            m_views.kindPages(Kind::Satellite).entryGrid()->selectRows(QList<int>(rows.begin(), rows.end()));
            QString text = fromStd(formatText(Msg::msgDishSelected, {std::to_string(rows.size())}));
            // The two additions exclude each other: filter() leaves positions unset when
            // everySatellite() is true.
            if (every)
                text = msg(Msg::msgDishEvery) + QLatin1Char('\n') + text;
            else if (filter.positions && filter.positions->empty())
                text = msg(Msg::msgDishNone) + QLatin1Char('\n') + text;
            m_ui.information(text);
        }));
    dialog->open();
}

} // namespace velmora
