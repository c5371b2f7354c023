/*
 * Holds the findings of one kind as a flat table and makes most cell texts when the view asks for
 * them. show() replaces findings, kind and names together; until its first call the table is
 * empty. Messages are built from the caller's entry rows through a kept pointer, while entry names
 * are copied, so those rows must stay alive as long as the findings are shown.
 */
#include "ui/check/FindingsModel.h"

#include "check/FindingText.h"
#include "store/Rows.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace velmora {

FindingsModel::FindingsModel(QObject* parent) : QAbstractTableModel(parent) {
    m_headers = {QStringLiteral("Level"), QStringLiteral("Rule"), QStringLiteral("Entry"),
                 QStringLiteral("Transponder"), QStringLiteral("Message")};
    m_error = QStringLiteral("error");
    m_warning = QStringLiteral("warning");
}

void FindingsModel::show(Kind kind, std::vector<Finding> findings, const std::vector<EntryRow>& entries) {
    beginResetModel();
    m_kind = kind;
    m_findings = std::move(findings);
    m_entries = &entries;
    m_entryNames.clear();
    // Names are looked up by id whenever a cell is drawn, so they are prepared once here rather
    // than searched for among the entries.
    for (const EntryRow& e : entries)
        m_entryNames.insert(e.id, QString::fromStdString(entryLabel(kindDesc(kind), e)));
    endResetModel();
}

// Row -1, which an invalid index yields, gives null. The pointer holds until the next show()
// replaces the list.
const Finding* FindingsModel::findingAt(int row) const {
    return row >= 0 && row < size() ? &m_findings[static_cast<size_t>(row)] : nullptr;
}

void FindingsModel::setTexts(const QStringList& headers, const QString& error, const QString& warning) {
    // A list with the wrong number of headings is ignored, while the two level words are taken
    // regardless.
    if (headers.size() == ColumnCount)
        m_headers = headers;
    m_error = error;
    m_warning = warning;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // With no findings the last index would lie in row -1 and be invalid.
    if (!m_findings.empty())
        emit dataChanged(index(0, 0), index(size() - 1, ColumnCount - 1));
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

int FindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
    const Finding* f = findingAt(index.row());
    if (!f || !m_entries)
        return {};
    if (role == Qt::DecorationRole && index.column() == LevelColumn) {
        static const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        static const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return f->level == Level::Error ? error : warning;
    }
    // The tooltip repeats the cell's text, so that a text cut off by a narrow column can still be
    // read.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case LevelColumn:
        return f->level == Level::Error ? m_error : m_warning;
    case RuleColumn:
        return QString::fromLatin1(ruleInfo(f->rule).id);
    case EntryColumn:
        return m_entryNames.value(f->entryId);
    case TransponderColumn:
        return f->onEntry ? QString()
                          : QString::fromStdString(transponderLabel(m_kind, f->frequency, f->polarization));
    case MessageColumn:
        return QString::fromStdString(findingMessage(kindDesc(m_kind), *f, *m_entries, true, m_codes));
    default:
        return {};
    }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace velmora
