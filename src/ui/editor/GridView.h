#pragma once

#include "ui/editor/TuningTableModel.h"

#include <QPointer>
#include <QTableView>

namespace velmora {

// A read-only grid over a TuningTableModel: whole rows are focused and selected, rows have one
// fixed height (so that hundreds of thousands of rows scroll smoothly), hidden fields stay hidden,
// and an empty grid shows its empty-grid text.
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(TuningTableModel* model, bool multiSelect, QWidget* parent = nullptr);

    TuningTableModel* tuningModel() const { return m_model; }

    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }
    // What to do about it, shown under the empty-grid text.
    void setEmptyHint(const QString& text);
    QString emptyHint() const { return m_emptyHint; }

    // Makes row the current row (and, with one-row selection, the selected one) and shows it.
    void setCurrentRow(int row);
    int currentRow() const;
    // Rows of the selection, ascending.
    QList<int> selectedRowNumbers() const;

signals:
    // The focused row changed (-1: none); also when a reset puts the cursor back.
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumnWidths();
    // Shift+Ctrl+End / Shift+Ctrl+Home: the rows from the cursor to the last / first row.
    void selectToEdge(bool toEnd);

    QPointer<TuningTableModel> m_model;
    QString m_emptyText;
    QString m_emptyHint;
};

} // namespace velmora
