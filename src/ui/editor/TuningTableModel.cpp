/*
 * Serves one grid of a kind, either its entries or the transponders of the document's current
 * entry, as a flat Qt table. It keeps no copy of the rows: each call reads the live tables, so
 * what it returns changes as soon as the document does. The constructor resolves the layout's
 * field names into column descriptions, and data passes through value and cellValue to turn a cell
 * into text or a number for the role asked. Views learn of changed rows through a model reset:
 * refresh does it in one go, while detach and attach bracket a longer change, during which the
 * model reports no rows.
 */
#include "ui/editor/TuningTableModel.h"

#include "document/CellText.h"
#include "document/Document.h"
#include "store/CodeTables.h"
#include "store/TuningTables.h"
#include "store/Values.h"
#include "ui/editor/TextColors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStyle>
#include <stdexcept>

namespace velmora {
namespace {

// The value of a cell of either row, from the document's cell texts and numbers (which find and
// sort use too): for display the text, else the number; text and comment cells give their text,
// code names theirs; an absent value is no value.
template <typename Row>
QVariant cellValue(const ColumnDesc& c, const Row& row, const CodeTables& codes, bool forDisplay) {
    int64_t number = 0;
    // Cells that yield a number end here, as text for display and as an int otherwise, so that raw
    // values compare and add up as numbers.
    if (cellNumber(c, row, number))
        return forDisplay ? QVariant(QString::fromStdString(cellText(c, row, codes)))
                          : QVariant(static_cast<int>(number));
    // What arrives here gave no number. Text and code names come out the same for display and raw
    // use, and the numeric types fall through to an invalid QVariant, which keeps an absent value
    // distinct from a stored 0.
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::Comment:
        return QString::fromStdString(cellText(c, row, codes));
    case ColumnType::Lookup:
        return row.ints.has(c.slot) ? QVariant(QString::fromStdString(cellText(c, row, codes))) : QVariant();
    case ColumnType::Identity:
    case ColumnType::Count:
    case ColumnType::Integer:
    case ColumnType::Boolean:
        break;
    }
    return {};
}

} // namespace

TuningTableModel::TuningTableModel(const Document& document, const GridLayout& layout, QObject* parent)
    : QAbstractTableModel(parent), m_document(document), m_dm(document.tables()), m_layout(layout) {
    const KindDesc& desc = kindDesc(layout.kind);
    const TableDesc& table = layout.transponders ? desc.transponder : desc.entry;
    auto add = [&](const char* field) {
        const ColumnDesc* c = findColumn(table, field);
        if (!c)
            throw std::logic_error(std::string("grid ") + layout.gridName + " names no column " + field);
        // The pointer is kept for the model's whole life, so the column descriptions must outlive
        // the model.
        m_columns.push_back(c);
    };
    // Visible columns go in before hidden ones. columnOfComponent relies on this, as it returns a
    // position in layout.visible as the model column.
    for (const GridColumn& g : layout.visible)
        add(g.field);
    for (const char* field : layout.hidden)
        add(field);
    // Captions follow the same order as m_columns, so one index serves both lists. With 5 visible
    // and 2 hidden fields, section 5 is the first hidden one. Visible columns start out with their
    // component name until setCaption replaces it.
    for (const GridColumn& g : layout.visible)
        m_captions << QString::fromUtf8(g.component);
    for (const char* field : layout.hidden)
        m_captions << QString::fromUtf8(field);
}

const EntryRow* TuningTableModel::entryAt(int row) const {
    const auto& entries = m_dm.data(m_layout.kind).entries;
    return row >= 0 && row < static_cast<int>(entries.size()) ? &entries[row] : nullptr;
}

// Row numbers count within the document's current entry. When the cursor moves to another entry,
// the same number means another transponder, and the views need a reset to notice.
const TransponderRow* TuningTableModel::transponderAt(int row) const {
    const EntryRow* entry = m_document.currentEntry(m_layout.kind);
    if (!entry || row < 0 || row >= static_cast<int>(entry->transponders.size()))
        return nullptr;
    return &entry->transponders[row];
}

// Gives null while detached and for a transponder grid, so callers must check. The pointer leads
// into the live table and not to a snapshot.
const std::vector<EntryRow>* TuningTableModel::entryRows() const {
    if (m_detached || m_layout.transponders)
        return nullptr;
    return &m_dm.data(m_layout.kind).entries;
}

const std::vector<TransponderRow>* TuningTableModel::transponderRows() const {
    if (m_detached || !m_layout.transponders)
        return nullptr;
    const EntryRow* entry = m_document.currentEntry(m_layout.kind);
    return entry ? &entry->transponders : nullptr;
}

const CodeTables& TuningTableModel::codeTables() const {
    return m_dm.codeTables();
}

int TuningTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, as the table is flat. Reporting 0 rows while detached also
    // makes data answer nothing, since it checks the row against this count.
    if (parent.isValid() || m_detached)
        return 0;
    const KindData& d = m_dm.data(m_layout.kind);
    if (!m_layout.transponders)
        return static_cast<int>(d.entries.size());
    const EntryRow* entry = m_document.currentEntry(m_layout.kind);
    return entry ? static_cast<int>(entry->transponders.size()) : 0;
}

int TuningTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int TuningTableModel::columnOfComponent(const QString& component) const {
    for (size_t i = 0; i < m_layout.visible.size(); ++i)
        if (component == QLatin1String(m_layout.visible[i].component))
            return static_cast<int>(i);
    return -1;
}

// Searches the hidden columns too, unlike columnOfComponent, and gives -1 for an unknown field.
int TuningTableModel::columnOfField(const QString& field) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (field == QLatin1String(m_columns[i]->name))
            return static_cast<int>(i);
    return -1;
}

QVariant TuningTableModel::value(int row, const ColumnDesc& c, bool forDisplay) const {
    if (m_layout.transponders) {
        const TransponderRow* t = transponderAt(row);
        return t ? cellValue(c, *t, m_dm.codeTables(), forDisplay) : QVariant();
    }
    const EntryRow* e = entryAt(row);
    return e ? cellValue(c, *e, m_dm.codeTables(), forDisplay) : QVariant();
}

QVariant TuningTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ColumnDesc& c = *m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A flag shows no text, because its check box (Qt::CheckStateRole below) already tells the
        // value.
        return c.type == ColumnType::Boolean ? QVariant() : value(index.row(), c, true);
    case RawValueRole:
        return value(index.row(), c, false);
    case Qt::DecorationRole:
    case Qt::ToolTipRole: {
        // Marks appear in the first column only, and not at all until a mark source is set.
        if (!m_marks || index.column() != 0)
            return {};
        // For an entry grid transponderId stays 0, so the mark is looked up for the entry itself.
        int32_t entryId = 0, transponderId = 0;
        if (m_layout.transponders) {
            const EntryRow* entry = m_document.currentEntry(m_layout.kind);
            const TransponderRow* t = transponderAt(index.row());
            if (!entry || !t)
                return {};
            entryId = entry->id;
            transponderId = t->id;
        } else if (const EntryRow* e = entryAt(index.row())) {
            entryId = e->id;
        }
        bool error = false;
        QString tip;
        if (!m_marks->markOf(m_layout.kind, entryId, transponderId, error, tip))
            return {};
        if (role == Qt::ToolTipRole)
            return tip;
        static const QIcon errorIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        static const QIcon warningIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return error ? errorIcon : warningIcon;
    }
    case Qt::BackgroundRole: {
        // An exact duplicate the file held, while it is there as it was read.
        if (!m_layout.transponders || m_document.state(m_layout.kind).duplicates.empty())
            return {};
        // The column is not looked at, so the tint covers the whole row.
        const EntryRow* entry = m_document.currentEntry(m_layout.kind);
        const TransponderRow* t = transponderAt(index.row());
        if (!entry || !t || !m_document.isOpenedDuplicate(m_layout.kind, entry->id, *t))
            return {};
        return markedRowOn(QGuiApplication::palette());
    }
    case Qt::CheckStateRole:
        if (c.type != ColumnType::Boolean)
            return {};
        {
            // An absent flag counts as off, as the writers treat it.
            const QVariant v = value(index.row(), c, false);
            return v.isValid() && v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        }
    case Qt::TextAlignmentRole: {
        Qt::Alignment h = Qt::AlignLeft;
        // Code names stay left-aligned even where their column asks for right, since they are
        // shown as text and not as numbers.
        if (c.type == ColumnType::Boolean || c.align == Align::Center)
            h = Qt::AlignHCenter;
        else if (c.align == Align::Right && c.type != ColumnType::Lookup)
            h = Qt::AlignRight;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant TuningTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and sections out of range go to Qt's default, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_captions[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TuningTableModel::flags(const QModelIndex& index) const {
    // Nothing is edited in a grid; the detail panel does that.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// Lists the names in the order of the code table, and nothing for a column that is no lookup. The
// column must be a valid one, as it is not checked here.
QStringList TuningTableModel::codeNames(int column) const {
    QStringList names;
    const ColumnDesc& c = *m_columns[column];
    if (c.type != ColumnType::Lookup)
        return names;
    for (const CodeRow& code : m_dm.codeTables()[c.codeTable].rows)
        names << QString::fromStdString(m_dm.codeTables().lookup(c.codeTable, code.value, c.size));
    return names;
}

void TuningTableModel::setCaption(int column, const QString& caption) {
    // An unchanged caption returns early, which spares the views a needless header update.
    if (column < 0 || column >= m_captions.size() || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

qint64 TuningTableModel::columnSum(int column) const {
    qint64 sum = 0;
    const int rows = rowCount();
    // Absent values add 0, so cells of 3, none and 4 give 7. While detached there are no rows and
    // the sum is 0.
    for (int r = 0; r < rows; ++r)
        sum += value(r, *m_columns[column], false).toLongLong();
    return sum;
}

void TuningTableModel::detach() {
    if (m_detached)
        return;
    // The reset begins while the old rows are still reported and stays open until attach, so each
    // detach needs an attach after it. Repeated calls do not nest: one attach ends them all.
    beginResetModel();
    m_detached = true;
}

void TuningTableModel::attach() {
    if (!m_detached)
        return;
    // Cleared before the reset ends, because views ask for the row count again on that signal and
    // would otherwise find 0 rows.
    m_detached = false;
    endResetModel();
}

void TuningTableModel::refresh() {
    // A reset is already open while detached, and attach will make the views read everything anew.
    if (m_detached)
        return;
    beginResetModel();
    endResetModel();
}

} // namespace velmora
