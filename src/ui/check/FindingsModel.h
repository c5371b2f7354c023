#pragma once

#include "check/Finding.h"
#include "store/Kind.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <vector>

namespace velmora {

class CodeTables;
struct EntryRow;

// The findings list under the grids: level, rule, entry, transponder and message of each finding
// of one kind, in the order of the tables. Messages are made when a row is shown, in the language
// of that moment.
class FindingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LevelColumn, RuleColumn, EntryColumn, TransponderColumn, MessageColumn, ColumnCount };

    explicit FindingsModel(QObject* parent = nullptr);

    // The findings of a kind and the entries they name.
    void show(Kind kind, std::vector<Finding> findings, const std::vector<EntryRow>& entries);
    Kind kind() const { return m_kind; }
    const Finding* findingAt(int row) const;
    int size() const { return static_cast<int>(m_findings.size()); }
    // The code tables whose names the messages use (null: the built-in English ones).
    void setCodes(const CodeTables* codes) { m_codes = codes; }
    // The captions of the columns (in the current language) and the level names.
    void setTexts(const QStringList& headers, const QString& error, const QString& warning);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Kind m_kind = Kind::Satellite;
    std::vector<Finding> m_findings;
    // The entries as the findings were made, for names and the messages of duplicates.
    const std::vector<EntryRow>* m_entries = nullptr;
    const CodeTables* m_codes = nullptr;
    QHash<int32_t, QString> m_entryNames;
    QStringList m_headers;
    QString m_error, m_warning;
};

} // namespace velmora
