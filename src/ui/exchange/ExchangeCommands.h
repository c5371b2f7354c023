#pragma once

#include "exchange/ImportedTable.h"
#include "store/Kind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace velmora {

class DishDialog;
class Document;
class ImportChooser;
class Interaction;
class KindViews;

// The commands between the tuning files and other formats, and those that work on several
// selected entries:
//   actImport   the Import window (installed tables, or "From file..."): the chosen tables go into
//               their kind as one step of its undo history, new entries or into the selected one;
//   actExport   the selected entries of the current kind as CSV or as DVBv5 tables;
//   actKeepOnly deletes every entry of the current kind but the selected ones, as one step;
//   actDish     selects the satellites the receiver's tuners use (its settings file, as the
//               settings page shows it or opened from disk), in a range of positions and bands.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    // settingsBox: the settings page's text, the receiver's settings file once downloaded.
    ExchangeCommands(KindViews& views, Document& document, Interaction& ui, QPlainTextEdit& settingsBox,
                     QWidget& window);

    // Where the installed tables are looked for (/usr/share/dvb; tests choose their own).
    void setTablesFolder(const QString& folder) { m_tablesFolder = folder; }
    // The Import window while it is open (tests drive it), else null.
    ImportChooser* chooser() const;
    DishDialog* dishDialog() const;

    void openImport();
    // Imports files (tables or lists) into their kind: into the current entry when into is set
    // and the files are of the current kind. Failures and notes are shown; nothing changes when a
    // file cannot be read.
    void importFiles(const QStringList& paths, bool into);
    void exportSelected();
    void keepOnlySelected();
    void openDish();

private:
    QList<int> selectedEntries(Kind kind) const;

    KindViews& m_views;
    Document& m_document;
    Interaction& m_ui;
    QPlainTextEdit& m_settingsBox;
    QWidget& m_window;
    QString m_tablesFolder;
    QPointer<ImportChooser> m_chooser;
    QPointer<DishDialog> m_dish;
};

} // namespace velmora
