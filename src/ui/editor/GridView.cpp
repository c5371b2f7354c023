#include "ui/editor/GridView.h"

#include "ui/editor/GridDelegate.h"
#include "ui/editor/KeptScrollBar.h"
#include "ui/editor/TuningTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace velmora {

GridView::GridView(TuningTableModel* model, bool multiSelect, QWidget* parent)
    : QTableView(parent), m_model(model), m_shown(new FindSortModel(model, this)) {
    setObjectName(QString::fromLatin1(model->layout().gridName));
    setModel(m_shown);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(true);
    // The view keeps the room of its grid lines; paintGridLines() draws them.
    setGridStyle(Qt::NoPen);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBar(new KeptScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new KeptScrollBar(Qt::Vertical));

    // One fixed row height: the view never measures rows, whatever their number.
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->hide();

    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(false);
    columns->setStretchLastSection(false);
    columns->setDefaultAlignment(Qt::AlignCenter);
    // The column header asks the selection on every paint whether each column is wholly selected,
    // a walk over every selected row: a third of a second with 300 000 rows selected. This grid
    // selects rows, never columns, so its header gets a selection of its own that stays empty.
    columns->setSelectionModel(new QItemSelectionModel(m_shown, columns));

    for (int c = model->visibleColumnCount(); c < model->columnCount(); ++c)
        setColumnHidden(c, true);
    applyColumnWidths();
    // A caption changed (a language applies them one by one): its own columns are measured again.
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation, int first, int last) { applyColumnWidths(first, last); });
    // A column the user widens or narrows takes its room from the comment column, or gives it back.
    connect(columns, &QHeaderView::sectionResized, this, [this](int column) {
        if (column != m_fillColumn)
            fitFillColumn();
    });
}

// Widths come from the layout, the captions and the code names, never from the rows: measuring rows
// would read every one of them.
void GridView::applyColumnWidths(int first, int last) {
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics hfm = horizontalHeader()->fontMetrics();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const auto& visible = m_model->layout().visible;
    const int end = last < 0 ? static_cast<int>(visible.size()) - 1
                             : std::min(last, static_cast<int>(visible.size()) - 1);
    for (int c = std::max(first, 0); c <= end; ++c) {
        int captionWidth = 0;
        for (const QString& line : m_model->caption(c).split(u'\n'))
            captionWidth = std::max(captionWidth, hfm.horizontalAdvance(line));
        if (visible[c].widthChars == 0) {
            // The comment column takes what the others leave, but never less than its caption and a
            // few words: where the others fill the page, the grid scrolls sideways instead.
            m_fillColumn = c;
            m_fillMinimum = std::max(captionWidth, fm.averageCharWidth() * kFillChars) + padding;
            continue;
        }
        // A code column is as wide as its longest name, so that no flag combination is cut.
        int contentWidth = fm.averageCharWidth() * visible[c].widthChars;
        for (const QString& name : m_model->codeNames(c))
            contentWidth = std::max(contentWidth, fm.horizontalAdvance(name));
        setColumnWidth(c, std::max(captionWidth, contentWidth) + padding);
    }
    fitFillColumn();
}

void GridView::fitFillColumn() {
    if (m_fillColumn < 0)
        return;
    const QHeaderView* columns = horizontalHeader();
    int others = 0;
    for (int c = 0; c < columns->count(); ++c)
        if (c != m_fillColumn && !columns->isSectionHidden(c))
            others += columns->sectionSize(c);
    setColumnWidth(m_fillColumn, std::max(m_fillMinimum, viewport()->width() - others));
}

// The viewport, not the view: a vertical scroll bar coming or going changes its width alone.
bool GridView::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitFillColumn();
    return handled;
}

void GridView::setEmptyText(const QString& text) {
    m_emptyText = text;
    viewport()->update();
}

void GridView::setEmptyHint(const QString& text) {
    m_emptyHint = text;
    viewport()->update();
}

void GridView::setCurrentRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        setCurrentIndex({});
        return;
    }
    int shown = m_shown->shownRow(row);
    if (shown < 0 && m_shown->rowCount() > 0) {
        // Hidden by the find: the next row shown in table order takes the cursor.
        int best = -1;
        for (int r = 0; r < m_shown->rowCount(); ++r) {
            const int source = m_shown->sourceRow(r);
            if (source >= row && (best < 0 || source < m_shown->sourceRow(best)))
                best = r;
        }
        shown = best >= 0 ? best : m_shown->rowCount() - 1;
    }
    if (shown < 0) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_shown->index(shown, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int GridView::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? m_shown->sourceRow(index.row()) : -1;
}

// From the selection's ranges, not its indexes: a selection of every row is one range, while asking
// for its rows would build and check an index per row.
QList<int> GridView::selectedRowNumbers() const {
    QList<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    qsizetype count = 0;
    for (const QItemSelectionRange& range : selection)
        count += range.bottom() - range.top() + 1;
    rows.reserve(count);
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << m_shown->sourceRow(row);
    // Ranges come in the order they were selected and may overlap (Ctrl on a row inside a range);
    // with a sort order the shown rows are not in table order either.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void GridView::selectRows(const QList<int>& rows) {
    QList<int> shown;
    for (int row : rows)
        if (const int s = m_shown->shownRow(row); s >= 0)
            shown << s;
    std::sort(shown.begin(), shown.end());
    if (shown.isEmpty()) {
        selectionModel()->clearSelection();
        return;
    }
    // Runs of neighbouring rows are one range each.
    QItemSelection selection;
    int start = shown.first(), previous = shown.first();
    for (int s : shown) {
        if (s > previous + 1) {
            selection.select(m_shown->index(start, 0), m_shown->index(previous, 0));
            start = s;
        }
        previous = s;
    }
    selection.select(m_shown->index(start, 0), m_shown->index(previous, 0));
    const QModelIndex first = m_shown->index(shown.first(), 0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(first);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // With Ctrl the view only moves the cursor to the first or last row; with Shift as well the
    // rows from the cursor to there are selected, as in the grids users know.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool toEnd = event->key() == Qt::Key_End, toHome = event->key() == Qt::Key_Home;
    if ((toEnd || toHome) && mods == (Qt::ShiftModifier | Qt::ControlModifier) &&
        selectionMode() == QAbstractItemView::ExtendedSelection && m_shown->rowCount() > 0) {
        selectToEdge(toEnd);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::selectToEdge(bool toEnd) {
    // Shown rows: with a find or a sort order the last row shown is not the table's last row.
    const int last = m_shown->rowCount() - 1;
    const int shownCursor = currentIndex().isValid() ? currentIndex().row() : 0;
    const int cursor = std::clamp(shownCursor, 0, last);
    // A selection made with Shift keeps its anchor: the far end of the one range the cursor ends.
    int from = cursor;
    const QItemSelection now = selectionModel()->selection();
    if (now.size() == 1 && now.first().top() == cursor)
        from = now.first().bottom();
    else if (now.size() == 1 && now.first().bottom() == cursor)
        from = now.first().top();
    const int to = toEnd ? last : 0;
    const QModelIndex target = m_shown->index(to, currentIndex().isValid() ? currentIndex().column() : 0);
    // One range, however many rows it spans.
    const QItemSelection range(m_shown->index(std::min(from, to), 0),
                               m_shown->index(std::max(from, to), m_shown->columnCount() - 1));
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    const int row = current.isValid() ? m_shown->sourceRow(current.row()) : -1;
    if (row >= 0)
        m_lastRow = row;
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        emit currentRowChanged(row);
}

// The cursor and the selection are table rows: they are taken before the shown rows change and
// put back afterwards, on the same rows wherever those are now shown.
bool GridView::selectSourceRows(const QList<int>& rows) {
    std::vector<int> shownRows;
    shownRows.reserve(static_cast<size_t>(rows.size()));
    for (int row : rows)
        if (const int s = m_shown->shownRow(row); s >= 0)
            shownRows.push_back(s);
    if (shownRows.empty())
        return false;
    std::sort(shownRows.begin(), shownRows.end());
    // The selection model compares every range it is given with the ones it has, so neighbouring
    // rows go in as one range, each range already spans every column (with the Rows flag the model
    // widens the ranges one by one, comparing each with all before it), and the old selection is
    // cleared first (the change is worked out range against range unless one side is empty).
    const int lastColumn = std::max(m_shown->columnCount() - 1, 0);
    QItemSelection selection;
    int start = shownRows.front(), previous = start;
    auto add = [&] {
        selection.append(QItemSelectionRange(m_shown->index(start, 0), m_shown->index(previous, lastColumn)));
    };
    for (int s : shownRows) {
        if (s <= previous + 1) {
            previous = std::max(previous, s);
            continue;
        }
        add();
        start = previous = s;
    }
    add();
    selectionModel()->clearSelection();
    selectionModel()->select(selection, QItemSelectionModel::Select);
    return true;
}

template <typename Change> void GridView::rearrange(Change change) {
    const int current = currentRow();
    const QList<int> selected = selectedRowNumbers();
    const bool hadRows = m_shown->rowCount() > 0;
    change();
    int target = current >= 0 ? current : (m_shown->isFinding() ? -1 : m_lastRow);
    if (target >= 0 && m_shown->shownRow(target) < 0)
        target = -1;
    if (target < 0 && m_shown->rowCount() > 0)
        target = m_shown->sourceRow(0);
    if (target >= 0) {
        const QModelIndex index = m_shown->index(m_shown->shownRow(target), 0);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (!selectSourceRows(selected))
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else if (hadRows) {
        // Nothing shown: the kind has no current row until the find finds one again.
        emit currentRowChanged(-1);
    }
}

void GridView::setFindText(const QString& text) {
    rearrange([&] { m_shown->setFindText(text); });
}

void GridView::codeNamesChanged() {
    rearrange([&] { m_shown->codeNamesChanged(); });
    applyColumnWidths();
}

void GridView::cycleOrder(int column) {
    rearrange([&] { m_shown->cycleOrder(column); });
    horizontalHeader()->setSortIndicatorShown(m_shown->orderColumn() >= 0);
    if (m_shown->orderColumn() >= 0)
        horizontalHeader()->setSortIndicator(
            m_shown->orderColumn(),
            m_shown->order() == FindSortModel::Order::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void GridView::paintGridLines(const QRegion& region) {
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    // As far as the rows and columns reach, and no further than what is to be drawn.
    const int length = columns->length() - columns->offset();
    QRect area = region.boundingRect();
    area.setBottom(std::min(area.bottom(), rows->length() - rows->offset() - 1));
    if (rightToLeft)
        area.setLeft(std::max(area.left(), viewport()->width() - length));
    else
        area.setRight(std::min(area.right(), length - 1));
    if (area.isEmpty())
        return;
    // The visual sections of a header from the one at `from` to the one at `to`, or to the last.
    auto span = [](const QHeaderView* header, int from, int to) {
        const int last = header->visualIndexAt(to);
        return std::pair{std::max(header->visualIndexAt(from), 0), last < 0 ? header->count() - 1 : last};
    };
    QPainter painter(viewport());
    for (auto [visual, last] = span(rows, area.top(), area.bottom()); visual <= last; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row))
            continue;
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(area.left(), y, area.width(), 1), color);
    }
    const auto [firstColumn, lastColumn] =
        span(columns, rightToLeft ? area.right() : area.left(), rightToLeft ? area.left() : area.right());
    for (int visual = firstColumn; visual <= lastColumn; ++visual) {
        const int column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
        painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
    }
}

void GridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (showGrid())
        paintGridLines(event->region());
    if (m_model->rowCount() > 0 || (m_emptyText.isEmpty() && m_emptyHint.isEmpty()))
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(8, 8, -8, 0);
    QString text = m_emptyText;
    if (!m_emptyHint.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + m_emptyHint;
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace velmora
