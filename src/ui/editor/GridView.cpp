#include "ui/editor/GridView.h"
#include "ui/editor/UiText.h"

#include "document/Document.h"
#include "ui/editor/GridDelegate.h"
#include "ui/editor/KeptScrollBar.h"
#include "ui/editor/TuningTableModel.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>
#include <functional>

namespace velmora {

GridView::GridView(TuningTableModel* model, bool multiSelect, QWidget* parent)
    : QTableView(parent), m_model(model), m_shown(new FindSortModel(model, this)) {
    setObjectName(QString::fromLatin1(model->layout().gridName));
    setModel(m_shown);
    // What the selection spans were taken from changes: the selection, or the rows under it.
    const auto stale = [this] { m_spansStale = true; };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, stale);
    connect(selectionModel(), &QItemSelectionModel::modelChanged, this, stale);
    connect(m_shown, &QAbstractItemModel::modelReset, this, stale);
    connect(m_shown, &QAbstractItemModel::layoutChanged, this, stale);
    connect(m_shown, &QAbstractItemModel::rowsInserted, this, stale);
    connect(m_shown, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(m_shown, &QAbstractItemModel::rowsMoved, this, stale);
    connect(m_shown, &QAbstractItemModel::columnsInserted, this, stale);
    connect(m_shown, &QAbstractItemModel::columnsRemoved, this, stale);
    connect(m_shown, &QAbstractItemModel::columnsMoved, this, stale);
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
    const int markHeight = m_markHeight;
    const int markRoom = sortMarkRoom();
    // A taller header (a caption of two lines came) has a larger sort mark: every column again.
    if (m_markHeight > markHeight) {
        first = 0;
        last = -1;
    }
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
            m_fillMinimum = std::max(std::max(captionWidth, fm.averageCharWidth() * kFillChars) + padding,
                                     captionWidth + markRoom);
            continue;
        }
        // A code column is as wide as its longest name, so that no flag combination is cut.
        int contentWidth = fm.averageCharWidth() * visible[c].widthChars;
        for (const QString& name : m_model->codeNames(c))
            contentWidth = std::max(contentWidth, fm.horizontalAdvance(name));
        // Any column may be sorted by, and the sort mark takes its room from the caption's.
        setColumnWidth(c, std::max(std::max(captionWidth, contentWidth) + padding, captionWidth + markRoom));
    }
    fitFillColumn();
}

int GridView::sortMarkRoom() {
    // What of a section's width its caption cannot have when the section shows the sort mark: the
    // style's label area of a sorted section against the section, at the header's height.
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.textAlignment = header->defaultAlignment();
    option.state |= QStyle::State_Horizontal;
    // The mark grows with the header's height, which its tallest caption sets; the header's own
    // size hint may not have seen the caption being applied yet.
    option.fontMetrics = header->fontMetrics();
    for (int c = 0; c < m_model->visibleColumnCount(); ++c)
        if (const QString caption = m_model->caption(c); caption.count(u'\n') >= option.text.count(u'\n'))
            option.text = caption;
    const int height = std::max(
        header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).height(),
        header->sizeHint().height());
    m_markHeight = height;
    constexpr int kWide = 1000;
    option.rect = QRect(0, 0, kWide, height);
    const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
    return std::max(kWide - label.width(), 0) + 2;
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

QString GridView::emptyHintNow() const {
    // An entry without transponders is there to be filled, not a sign that no file is open. The
    // text is read as it is drawn, so that it is always in the current language.
    if (m_model->layout().transponders && m_model->transponderRows() != nullptr)
        return msg(Msg::msgTransNoneHint);
    // A file without entries (or one whose entries were all deleted) is open: how to add the first.
    const Document& document = m_model->document();
    const Kind kind = m_model->layout().kind;
    if (document.state(kind).holdsFile && document.tables().data(kind).entries.empty())
        return msg(Msg::msgEntryNoneHint);
    return m_emptyHint;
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
    // The spans are the selection as it is painted; taking them (or reading them once more when
    // the selection changed) spares a copy of every range of the selection model, which with
    // 200 000 scattered ranges was a good part of a header click.
    const std::vector<QRect>& spans = const_cast<GridView*>(this)->selectedSpans();
    qsizetype count = 0;
    for (const QRect& span : spans)
        count += span.bottom() - span.top() + 1;
    rows.reserve(count);
    // Every row shown in the table's order: shown rows are table rows.
    const bool asInTable = !m_shown->isFinding() && m_shown->orderColumn() < 0;
    for (const QRect& span : spans)
        for (int row = span.top(); row <= span.bottom(); ++row)
            rows << (asInTable ? row : m_shown->sourceRow(row));
    // Ranges come in the order they were selected and may overlap (Ctrl on a row inside a range);
    // with a sort order the shown rows are not in table order either. Mostly, though, they are in
    // order already (every row selected, no order): then a look at each suffices.
    if (std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<int>()) == rows.end())
        return rows;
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

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // The table view works out the area of every range to repaint, and with hundreds of thousands
    // of ranges that costs more than repainting the few rows a grid shows.
    constexpr qsizetype kRangesWorthMapping = 64;
    if (selected.size() + deselected.size() > kRangesWorthMapping && !QAccessible::isActive()) {
        viewport()->update();
        return;
    }
    QTableView::selectionChanged(selected, deselected);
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
    const int shownCount = m_shown->rowCount();
    if (rows.size() > shownCount / 32) {
        // Many rows (after a sort every one of them elsewhere): marked and read back in order,
        // linear in the rows shown instead of a sort of the rows selected.
        std::vector<bool> marked(static_cast<size_t>(shownCount));
        for (int row : rows)
            if (const int s = m_shown->shownRow(row); s >= 0)
                marked[static_cast<size_t>(s)] = true;
        for (int s = 0; s < shownCount; ++s)
            if (marked[static_cast<size_t>(s)])
                shownRows.push_back(s);
    } else {
        for (int row : rows)
            if (const int s = m_shown->shownRow(row); s >= 0)
                shownRows.push_back(s);
        std::sort(shownRows.begin(), shownRows.end());
    }
    if (shownRows.empty())
        return false;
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
    // What was just selected is the whole selection: the spans need not be read back from it.
    m_selectedSpans.clear();
    m_selectedSpans.reserve(static_cast<size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection)
        m_selectedSpans.emplace_back(QPoint(range.left(), range.top()),
                                     QPoint(range.right(), range.bottom()));
    m_spansStale = false;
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

const std::vector<QRect>& GridView::selectedSpans() {
    if (!m_spansStale)
        return m_selectedSpans;
    m_spansStale = false;
    m_selectedSpans.clear();
    const QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return m_selectedSpans;
    // selection() is what isSelected() answers from: the kept ranges with the current one merged in.
    const QItemSelection ranges = selection->selection();
    m_selectedSpans.reserve(static_cast<size_t>(ranges.size()));
    for (const QItemSelectionRange& range : ranges)
        if (range.isValid() && range.model() == m_shown)
            m_selectedSpans.emplace_back(QPoint(range.left(), range.top()),
                                         QPoint(range.right(), range.bottom()));
    return m_selectedSpans;
}

void GridView::paintCells(const QRegion& region) {
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    if (rows->count() == 0 || columns->count() == 0 || !itemDelegate())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const bool rightToLeft = isRightToLeft();
    const bool alternate = alternatingRowColors();
    const int gridSize = showGrid() ? 1 : 0;
    const int rightEdge = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int bottomEdge = rows->length() - rows->offset() - 1;
    const QRect visible = region.boundingRect();
    const int firstRow = std::max(rows->visualIndexAt(std::max(visible.top(), 0)), 0);
    int lastRow = rows->visualIndexAt(std::min(visible.bottom(), bottomEdge));
    if (lastRow < 0)
        lastRow = rows->count() - 1;
    if (firstRow > lastRow)
        return;
    // Which columns of each row in [firstRow, lastRow] are selected, from one walk over the spans.
    // Rows here are visual rows: the grid never moves or hides rows, so they are the shown rows.
    const int columnCount = columns->count();
    const int rowSpan = lastRow - firstRow + 1;
    std::vector<char> selected(static_cast<size_t>(rowSpan) * static_cast<size_t>(columnCount), 0);
    for (const QRect& span : selectedSpans()) {
        const int top = std::max(span.top(), firstRow), bottom = std::min(span.bottom(), lastRow);
        const int left = std::max(span.left(), 0), right = std::min(span.right(), columnCount - 1);
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c)
                selected[static_cast<size_t>(r - firstRow) * static_cast<size_t>(columnCount) +
                         static_cast<size_t>(c)] = 1;
    }
    QModelIndex hover;
    if (viewport()->testAttribute(Qt::WA_Hover) && viewport()->underMouse())
        hover = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QAbstractItemModel* shown = model();
    QPainter painter(viewport());
    std::vector<char> drawn(static_cast<size_t>(rowSpan) * static_cast<size_t>(columnCount), 0);
    for (QRect dirty : region) {
        dirty.setBottom(std::min(dirty.bottom(), bottomEdge));
        if (rightToLeft)
            dirty.setLeft(std::max(dirty.left(), viewport()->width() - rightEdge));
        else
            dirty.setRight(std::min(dirty.right(), rightEdge));
        if (!dirty.isValid())
            continue;
        int left = columns->visualIndexAt(dirty.left()), right = columns->visualIndexAt(dirty.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left < 0)
            left = 0;
        if (right < 0)
            right = columnCount - 1;
        const int top = std::max(rows->visualIndexAt(dirty.top()), firstRow);
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (bottom < 0)
            bottom = rows->count() - 1;
        bottom = std::min(bottom, lastRow);
        if (rows->visualIndexAt(dirty.top()) < 0 || top > bottom)
            continue;
        for (int visualRow = top; visualRow <= bottom; ++visualRow) {
            const int row = rows->logicalIndex(visualRow);
            if (rows->isSectionHidden(row))
                continue;
            const int rowY = rowViewportPosition(row);
            const int rowH = rowHeight(row) - gridSize;
            if (alternate) {
                if (visualRow & 1)
                    option.features |= QStyleOptionViewItem::Alternate;
                else
                    option.features &= ~QStyleOptionViewItem::Alternate;
            }
            for (int visualColumn = left; visualColumn <= right; ++visualColumn) {
                const int column = columns->logicalIndex(visualColumn);
                if (columns->isSectionHidden(column))
                    continue;
                const size_t cell =
                    static_cast<size_t>(visualRow - firstRow) * static_cast<size_t>(columnCount) +
                    static_cast<size_t>(column);
                if (drawn[cell])
                    continue;
                drawn[cell] = 1;
                const QModelIndex index = shown->index(row, column);
                if (!index.isValid())
                    continue;
                QStyleOptionViewItem opt = option;
                opt.rect = QRect(columnViewportPosition(column) + (gridSize && rightToLeft ? 1 : 0), rowY,
                                 columnWidth(column) - gridSize, rowH);
                // As the table view draws a cell, the selection state aside.
                const Qt::ItemFlags flags = shown->flags(index);
                if (selected[cell] && (flags & Qt::ItemIsSelectable) && (flags & Qt::ItemIsEnabled))
                    opt.state |= QStyle::State_Selected;
                if (index == hover)
                    opt.state |= QStyle::State_MouseOver;
                if (option.state & QStyle::State_Enabled) {
                    QPalette::ColorGroup group = QPalette::Normal;
                    if (!(flags & Qt::ItemIsEnabled)) {
                        opt.state &= ~QStyle::State_Enabled;
                        group = QPalette::Disabled;
                    }
                    opt.palette.setCurrentColorGroup(group);
                }
                if (focus && index == current)
                    opt.state |= QStyle::State_HasFocus;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
                itemDelegateForIndex(index)->paint(&painter, opt, index);
            }
        }
    }
}

void GridView::paintEvent(QPaintEvent* event) {
    paintCells(event->region());
    if (showGrid())
        paintGridLines(event->region());
    if (m_model->rowCount() > 0 || (m_emptyText.isEmpty() && m_emptyHint.isEmpty()))
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(8, 8, -8, 0);
    QString text = m_emptyText;
    const QString hint = emptyHintNow();
    if (!hint.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + hint;
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace velmora
