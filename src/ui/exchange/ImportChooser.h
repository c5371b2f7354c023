#pragma once

#include "exchange/ImportedTable.h"
#include "exchange/InstalledTables.h"
#include "store/CodeTables.h"

#include <QDialog>
#include <QStringList>
#include <map>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

// The Import window: the installed tables in a tree of kinds, then countries or positions, a find
// box over their names, and a preview of the transponders of the table under the cursor. Several
// tables may be chosen (Shift, Ctrl). "From file..." hands the choice of a file back to the caller
// (fromFileChosen); Import accepts the dialog with the chosen tables. Its texts are the catalogue's
// in the current language; the controls carry their names as objectName.
class ImportChooser : public QDialog {
    Q_OBJECT
public:
    // folder: where the tables were looked for (named when there are none). canInto: whether
    // "Into the selected entry" may be ticked (the current kind has an entry under the cursor).
    // codes: the names the preview shows for coded values.
    ImportChooser(std::vector<InstalledTable> tables, const QString& folder, Kind currentKind, bool canInto,
                  const CodeTables& codes, QWidget* parent);

    // The paths of the tables chosen, in tree order.
    QStringList chosenPaths() const;
    // Whether the import goes into the entry under the cursor of the current kind.
    bool intoSelected() const;

signals:
    void fromFileChosen();

private:
    void fill();
    void applyFind(const QString& text);
    void showPreview(QTreeWidgetItem* item);
    void updateButtons();

    std::vector<InstalledTable> m_tables;
    Kind m_currentKind;
    const CodeTables& m_codes;
    QLineEdit* m_find;
    QTreeWidget* m_tree;
    QLabel* m_info;
    QTableWidget* m_preview;
    QCheckBox* m_into;
    QPushButton* m_ok;
    QString m_noTables;
};

} // namespace velmora
