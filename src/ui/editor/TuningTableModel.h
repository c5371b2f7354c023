#pragma once

#include "store/Kind.h"
#include "ui/editor/GridColumns.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velmora {

class CodeTables;
class Document;
class TuningTables;
struct EntryRow;
struct TransponderRow;

// What the check found for a row: the mark in the grid's first column and its tooltip.
class RowMarks {
public:
    virtual ~RowMarks() = default;
    // False when the row has no finding; otherwise whether one is an error, and the messages.
    virtual bool markOf(Kind kind, int32_t entryId, int32_t transponderId, bool& error,
                        QString& tip) const = 0;
};

// One model for all eight grids: the entry table of a kind, or the transponders of the kind's
// current entry, with the columns of the grid's layout (visible ones first, then the hidden
// fields). Values are formatted at display time from the column descriptions: grouped numbers,
// code names looked up in the code tables, check states for the active flags.
class TuningTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell: an integer, a text, or an invalid QVariant for an absent value.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    TuningTableModel(const Document& document, const GridLayout& layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const GridLayout& layout() const { return m_layout; }
    int visibleColumnCount() const { return static_cast<int>(m_layout.visible.size()); }
    // Column of a visible component ("frequency", "Inverze"), -1 when the grid has none.
    int columnOfComponent(const QString& component) const;
    // Column of a table field, visible or hidden ("IDSat", "flags"), -1 when the grid has none.
    int columnOfField(const QString& field) const;
    const ColumnDesc& columnDesc(int column) const { return *m_columns[column]; }

    // The names a code column can show (as the grid shows them, cut to the column's size); empty for
    // every other column.
    QStringList codeNames(int column) const;

    void setCaption(int column, const QString& caption);
    // The marks of the check (null: none); the caller repaints when they change.
    void setMarks(const RowMarks* marks) { m_marks = marks; }
    QString caption(int column) const { return m_captions.value(column); }

    // The rows the grid shows now: the kind's entries, or the current entry's transponders; null for
    // the other table, while detached, and for transponders without a current entry.
    const std::vector<EntryRow>* entryRows() const;
    const std::vector<TransponderRow>* transponderRows() const;
    const CodeTables& codeTables() const;
    const Document& document() const { return m_document; }

    // Sum of an integer column over all rows (the footer of the count columns).
    qint64 columnSum(int column) const;

    // The store's disconnect/connect bracket: the grids show nothing in between and read everything
    // anew afterwards, so a batch change costs one repaint.
    void detach();
    void attach();
    bool isDetached() const { return m_detached; }
    // The transponder grid follows its kind's current entry: called after that entry changed.
    void refresh();

private:
    const EntryRow* entryAt(int row) const;
    const TransponderRow* transponderAt(int row) const;
    QVariant value(int row, const ColumnDesc& c, bool forDisplay) const;

    const Document& m_document;
    const TuningTables& m_dm;
    const GridLayout& m_layout;
    std::vector<const ColumnDesc*> m_columns;
    QStringList m_captions;
    bool m_detached = false;
    const RowMarks* m_marks = nullptr;
};

} // namespace velmora
