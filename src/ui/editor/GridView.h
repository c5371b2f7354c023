#pragma once

#include "ui/editor/FindSortModel.h"
#include "ui/editor/TuningTableModel.h"

#include <QPointer>
#include <QTableView>
#include <vector>

namespace velmora {

// A read-only grid over a TuningTableModel: whole rows are focused and selected, rows have one
// fixed height (so that hundreds of thousands of rows scroll smoothly), hidden fields stay hidden,
// and an empty grid shows its empty-grid text.
//
// The grid shows its table through a FindSortModel (find text, column order), but speaks in table
// rows everywhere: the current row, the selection and the row signal are rows of the table, so
// the commands work on the rows shown without knowing how they are arranged. A header click
// orders by that column (again: reversed, a third time: file order); the cursor and the selection
// stay on the same rows through every rearrangement.
class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(TuningTableModel* model, bool multiSelect, QWidget* parent = nullptr);

    TuningTableModel* tuningModel() const { return m_model; }
    FindSortModel* shownModel() const { return m_shown; }

    void setEmptyText(const QString& text);
    QString emptyText() const { return m_emptyText; }
    // What to do about it, shown under the empty-grid text.
    void setEmptyHint(const QString& text);
    QString emptyHint() const { return m_emptyHint; }
    // The hint the empty grid shows now: on the transponder grid of an entry that has no
    // transponders yet, how to add some; on either grid of a kind whose file is open but holds no
    // entries, how to add the first; else the empty hint.
    QString emptyHintNow() const;

    // Makes the table row the current row (and, with one-row selection, the selected one) and shows
    // it. A row the find hides gives way to the next row shown (or the last one).
    void setCurrentRow(int row);
    // Table row of the cursor, -1 when none.
    int currentRow() const;
    // Table rows of the selection, ascending.
    QList<int> selectedRowNumbers() const;
    // Selects these table rows (those the find shows) and puts the cursor on the first of them;
    // nothing shown: the selection is empty and the cursor stays.
    void selectRows(const QList<int>& rows);
    // Selects these rows of the table (those shown), replacing the selection; false when none is shown.
    bool selectSourceRows(const QList<int>& rows);

    // The find text (empty: every row). When the row under the cursor is no longer shown, the
    // cursor goes to the first row shown; when the find ends, it is back on the last row it was on.
    void setFindText(const QString& text);
    // A click on the column header.
    void cycleOrder(int column);
    // The code tables show their names in another language: cells, order, find and the code
    // columns' widths follow; the current row and the selection stay.
    void codeNamesChanged();

signals:
    // The focused row changed (-1: none); also when a reset puts the cursor back.
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The comment column is never narrower than this many average characters.
    static constexpr int kFillChars = 16;

    // Widths of the visible columns first to last (last -1: to the end), and the comment column's.
    void applyColumnWidths(int first = 0, int last = -1);
    // The grid lines where the table view draws them, as one-pixel rectangles filled in the grid
    // colour. The view draws them as lines, and the painter hands a line as tall as the grid to
    // other threads in pieces and waits for them. bench/repaint_bench.cpp (velmora_bench_repaint,
    // "page down", under Xvfb) shows the gain: drawn as the table view draws them, a PageDown
    // painted for 1.5 ms instead of 1.26 ms (2.3 ms instead of 2.1 ms in all).
    void paintGridLines(const QRegion& region);
    // The width a section's caption loses to the sort mark when the grid is sorted by it.
    int sortMarkRoom();
    // Gives the comment column the room the other columns leave, at least m_fillMinimum.
    void fitFillColumn();
    // Shift+Ctrl+End / Shift+Ctrl+Home: the rows from the cursor to the last / first row.
    void selectToEdge(bool toEnd);
    template <typename Change> void rearrange(Change change);
    // The cells of the region, as the table view paints them, but with the selection state of each
    // taken from m_selectedSpans (see there) instead of asking the selection model cell by cell.
    void paintCells(const QRegion& region);
    // The selection as plain spans of shown rows and columns, taken again after each change.
    const std::vector<QRect>& selectedSpans();

    QPointer<TuningTableModel> m_model;
    FindSortModel* m_shown;
    QString m_emptyText;
    QString m_emptyHint;
    int m_lastRow = -1;    // the last table row the cursor was on
    int m_fillColumn = -1; // the comment column, -1 when the grid has none
    int m_fillMinimum = 0;
    int m_markHeight = 0; // the header height the sort mark's room was measured at
    // The table view asks QItemSelectionModel::isSelected for every cell it paints, which walks every
    // selected range: with 200 000 scattered ranges (every tenth of 2 000 000 rows) a repaint took
    // over a second. The ranges are copied once per change of the selection into plain rectangles
    // (left/top to right/bottom in shown rows and columns), and a paint walks them once.
    std::vector<QRect> m_selectedSpans;
    bool m_spansStale = true;
};

} // namespace velmora
