/*
 * Shows the installed tables as a tree with a find box and a preview, and reports which of them
 * the user chose. fill() builds the tree once, in three levels: kind, group and table. Only the
 * table items carry a path, and the preview, the double click and chosenPaths() all tell a table
 * from a heading by that. The find box hides items without rebuilding the tree or clearing the
 * selection, so chosenPaths() has to leave out hidden ones. The preview reads a table's file when
 * its item becomes current; the import itself is left to the caller, which gets paths.
 */
#include "ui/exchange/ImportChooser.h"

#include "exchange/DvbV5Reader.h"
#include "exchange/TransponderAttributes.h"
#include "lang/Catalogue.h"
#include "ui/editor/UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Set on table items only; an empty value marks a kind or a group.
constexpr int kPathRole = Qt::UserRole;
// Set on kinds and tables but not on groups; fill() reads it back from the kind item to recognise
// satellites.
constexpr int kKindRole = Qt::UserRole + 1;
// The preview shows the first rows of a table; the count says how many there are.
constexpr int kPreviewRows = 2000;
// A longer label is cut to 69 characters plus an ellipsis, 70 in all.
constexpr int kGroupLabelChars = 70;

} // namespace

// codes is kept as a reference and used by each preview, so it must outlive the dialog.
// currentKind only decides which branch of the tree starts expanded.
ImportChooser::ImportChooser(std::vector<InstalledTable> tables, const QString& folder, Kind currentKind,
                             bool canInto, const CodeTables& codes, QWidget* parent)
    : QDialog(parent), m_tables(std::move(tables)), m_currentKind(currentKind), m_codes(codes) {
    setObjectName(QStringLiteral("dlgImport"));
    setWindowTitle(msg(Msg::dlgImpCaption));
    resize(900, 560);

    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("edImportFind"));
    m_find->setPlaceholderText(msg(Msg::dlgImpSearch));
    m_find->setClearButtonEnabled(true);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("treeImportTables"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("lbImportInfo"));
    m_info->setWordWrap(true);
    m_preview = new QTableWidget;
    m_preview->setObjectName(QStringLiteral("gridImportPreview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->setDefaultSectionSize(m_preview->fontMetrics().height() + 4);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_find);
    leftLayout->addWidget(m_tree);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_info);
    rightLayout->addWidget(m_preview);
    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    m_into = new QCheckBox(msg(Msg::dlgImpInto));
    m_into->setObjectName(QStringLiteral("cbImportInto"));
    m_into->setEnabled(canInto);
    auto* fromFile = new QPushButton(msg(Msg::dlgImpFromFile));
    fromFile->setObjectName(QStringLiteral("btImportFromFile"));
    m_ok = new QPushButton(msg(Msg::dlgImpOk));
    m_ok->setObjectName(QStringLiteral("btImportOk"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(msg(Msg::dlgImpCancel));
    cancel->setObjectName(QStringLiteral("btImportCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_into);
    buttons->addStretch();
    buttons->addWidget(fromFile);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    layout->addLayout(buttons);

    // Must be set before fill(), which shows it when there are no tables. The signals are
    // connected after fill(), so building the tree starts no preview.
    m_noTables = QString::fromStdString(formatText(Msg::msgImpNoTables, {folder.toStdString()}));
    fill();
    connect(m_find, &QLineEdit::textChanged, this, &ImportChooser::applyFind);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showPreview(item); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ImportChooser::updateButtons);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A double click on a kind or group has no path and so doesn't accept the dialog; the
        // tree's own expanding is left to work.
        if (!item->data(0, kPathRole).toString().isEmpty())
            accept();
    });
    connect(fromFile, &QPushButton::clicked, this, [this] {
        // Rejecting first closes this window before the caller opens its file dialog, and keeps
        // accepted from firing, so the tables selected in the tree aren't imported as well. Even
        // with delete on close the object survives until the signal has been sent, because Qt
        // defers the deletion.
        reject();
        emit fromFileChosen();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // No selection signal has come yet, so the Import button gets its first state here.
    updateButtons();
    m_find->setFocus();
}

void ImportChooser::fill() {
    m_tree->clear();
    if (m_tables.empty()) {
        m_info->setText(m_noTables);
        return;
    }
    std::map<int, QTreeWidgetItem*> kinds;
    QTreeWidgetItem* group = nullptr;
    QString groupName;
    for (const InstalledTable& t : m_tables) {
        // A reference into the map, so the item created below is stored for later tables of the
        // same kind, even if other kinds come between them.
        QTreeWidgetItem*& kindItem = kinds[static_cast<int>(t.kind)];
        if (!kindItem) {
            kindItem = new QTreeWidgetItem(m_tree, {QString::fromLatin1(kindDesc(t.kind).name)});
            kindItem->setData(0, kKindRole, static_cast<int>(t.kind));
            // Kinds and groups can't be selected, so a range picked with Shift holds tables only.
            kindItem->setFlags(kindItem->flags() & ~Qt::ItemIsSelectable);
            kindItem->setExpanded(t.kind == m_currentKind);
            group = nullptr;
        }
        const QString name = t.group.empty() ? msg(Msg::dlgImpOther) : QString::fromStdString(t.group);
        // A group continues only while kind and name stay the same from one table to the next. The
        // tables must therefore come sorted by group: the names a, b, a within one kind would give
        // two groups called a. The parent test separates groups of equal name in different kinds.
        if (!group || group->parent() != kindItem || groupName != name) {
            group = new QTreeWidgetItem(kindItem, {name});
            group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
            groupName = name;
        }
        auto* leaf = new QTreeWidgetItem(group, {QString::fromStdString(t.name.name)});
        leaf->setData(0, kPathRole, QString::fromStdString(t.path));
        leaf->setData(0, kKindRole, static_cast<int>(t.kind));
        leaf->setToolTip(0, QString::fromStdString(t.path));
    }
    // A group names what it holds: a position its satellites, a country the number of its tables.
    for (int k = 0; k < m_tree->topLevelItemCount(); ++k) {
        // Labels need a second pass because the number and names of a group's tables are known
        // only when the tree is complete. Doing it earlier isn't possible for the name comparison
        // either, which uses the plain group name.
        QTreeWidgetItem* kindItem = m_tree->topLevelItem(k);
        const bool satellites = kindItem->data(0, kKindRole).toInt() == static_cast<int>(Kind::Satellite);
        for (int g = 0; g < kindItem->childCount(); ++g) {
            QTreeWidgetItem* groupItem = kindItem->child(g);
            if (!satellites) {
                groupItem->setText(
                    0, QStringLiteral("%1 (%2)").arg(groupItem->text(0)).arg(groupItem->childCount()));
                continue;
            }
            QStringList names;
            // Takes what follows the first space of each table's text, so "X Foo Bar" adds "Foo
            // Bar" and the leading part isn't repeated beside the group's own name.
            for (int i = 0; i < groupItem->childCount(); ++i)
                names << groupItem->child(i)->text(0).section(QLatin1Char(' '), 1);
            QString label = groupItem->text(0) + QStringLiteral("  ") + names.join(QStringLiteral(", "));
            if (label.size() > kGroupLabelChars)
                label = label.left(kGroupLabelChars - 1) + QChar(0x2026);
            groupItem->setText(0, label);
        }
    }
    m_info->setText(QString());
}

// Works from the bottom up: tables are matched first, then a group or kind is hidden if none of
// its tables is shown. An empty search shows everything and collapses the groups, but leaves the
// kinds expanded or collapsed as they are.
void ImportChooser::applyFind(const QString& text) {
    const QString wanted = text.trimmed();
    for (int k = 0; k < m_tree->topLevelItemCount(); ++k) {
        QTreeWidgetItem* kindItem = m_tree->topLevelItem(k);
        int kindShown = 0;
        for (int g = 0; g < kindItem->childCount(); ++g) {
            QTreeWidgetItem* group = kindItem->child(g);
            // This is the finished label, so a satellite name in it brings up all tables of that
            // position. A name cut off by the ellipsis can still be found through the table's own
            // text.
            const bool groupMatches = group->text(0).contains(wanted, Qt::CaseInsensitive);
            int shown = 0;
            for (int i = 0; i < group->childCount(); ++i) {
                QTreeWidgetItem* leaf = group->child(i);
                // The last part of the path is searched too, so a table can be found by its file
                // name when its shown text differs. Folder names don't count.
                const bool match = wanted.isEmpty() || groupMatches ||
                                   leaf->text(0).contains(wanted, Qt::CaseInsensitive) ||
                                   leaf->data(0, kPathRole)
                                       .toString()
                                       .section('/', -1)
                                       .contains(wanted, Qt::CaseInsensitive);
                leaf->setHidden(!match);
                shown += match ? 1 : 0;
            }
            group->setHidden(shown == 0);
            group->setExpanded(!wanted.isEmpty() && shown > 0);
            kindShown += shown;
        }
        kindItem->setHidden(kindShown == 0);
        if (!wanted.isEmpty())
            kindItem->setExpanded(kindShown > 0);
    }
}

void ImportChooser::showPreview(QTreeWidgetItem* item) {
    // clear() removes cells and headers but keeps the table's size, so rows and columns are set to
    // zero separately.
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    const QString path = item ? item->data(0, kPathRole).toString() : QString();
    // True for no item, a kind or a group; the message about missing tables must then stay visible
    // if the tree is empty.
    if (path.isEmpty()) {
        m_info->setText(m_tables.empty() ? m_noTables : QString());
        return;
    }
    try {
        // Reading comes before any column is set up, so a file that can't be read leaves the
        // preview blank, with the error text in the label. The exception is caught here because it
        // must not pass from a slot into Qt.
        const ImportedTable t = readDvbV5File(path.toStdString());
        const KindDesc& desc = kindDesc(t.kind);
        const std::vector<std::string> names = transponderAttributeNames(desc);
        m_info->setText(QString::fromStdString(
            formatText(Msg::dlgImpPreview, {item->text(0).toStdString(), std::to_string(t.rows.size()),
                                            std::to_string(t.notes.size())})));
        QStringList headers;
        for (const std::string& n : names)
            headers << QString::fromStdString(n);
        m_preview->setColumnCount(int(names.size()));
        m_preview->setHorizontalHeaderLabels(headers);
        // For 5000 rows the grid gets 2000, while the label above still says 5000. An attribute
        // that a row lacks leaves its cell empty.
        const int rows = std::min<int>(int(t.rows.size()), kPreviewRows);
        m_preview->setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (size_t c = 0; c < names.size(); ++c)
                if (const auto v = transponderAttribute(desc, t.rows[size_t(r)], names[c])) {
                    // A coded value shows its name, as the grids do.
                    const ColumnDesc* column = findColumnByAttribute(desc.transponder, names[c]);
                    // Without a column for the attribute, or without a name for the value, the
                    // bare number is shown.
                    const std::string* name = column ? m_codes.shownName(column->codeTable, *v) : nullptr;
                    m_preview->setItem(
                        r, int(c),
                        new QTableWidgetItem(name ? QString::fromStdString(*name) : QString::number(*v)));
                }
        m_preview->resizeColumnsToContents();
    } catch (const std::exception& e) {
        m_info->setText(QString::fromUtf8(e.what()));
    }
}

QStringList ImportChooser::chosenPaths() const {
    QStringList paths;
    // A table selected before a search stays selected while hidden. It is skipped here, so that
    // nothing is imported that the user can't see in the filtered tree.
    QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Selected);
    for (; *it; ++it)
        if (const QString path = (*it)->data(0, kPathRole).toString(); !path.isEmpty() && !(*it)->isHidden())
            paths << path;
    return paths;
}

bool ImportChooser::intoSelected() const {
    // A disabled box never counts, whatever its tick: canInto was false, so there is no entry to
    // import into.
    return m_into->isEnabled() && m_into->isChecked();
}

void ImportChooser::updateButtons() {
    m_ok->setEnabled(!chosenPaths().isEmpty());
}

} // namespace velmora
