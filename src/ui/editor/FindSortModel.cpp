/*
 * Maps table rows to shown rows through m_rows and m_shown, which rebuild() fills as inverses of
 * each other. A new find text or order is stored first, then rebuild() runs inside a model reset,
 * and rowsRearranged follows once the mapping can be read again. Sorted rows are kept between
 * rebuilds, so a new text needs no new sort. The find index is either ready in m_finder or on its
 * way in m_pendingFinder, and takeFinder() turns the second into the first. A build on its way
 * reads the table's rows through plain pointers, so it has to end before they change.
 */
#include "ui/editor/FindSortModel.h"

#include "base/InParts.h"
#include "document/RowFinder.h"
#include "document/RowOrder.h"
#include "ui/editor/TuningTableModel.h"

#include <algorithm>

namespace velmora {

FindSortModel::FindSortModel(TuningTableModel* source, QObject* parent)
    : QAbstractProxyModel(parent), m_source(source) {
    QAbstractProxyModel::setSourceModel(source);
    // The table model only ever resets (its detach/attach bracket); the mapping follows each time.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The rows are about to change: an index still being built from them stops first.
        stopFinderBuild();
        // The reset opened here stays open until the modelReset handler below ends it.
        beginResetModel();
        // While the table is detached it shows nothing, and neither does this model.
        m_identity = true;
        m_rows.clear();
        m_shown.clear();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        // Matches and sorted rows are row numbers of the old table, so they go before rebuild()
        // could use them again.
        invalidateIndexes();
        rebuild(false);
        endResetModel();
        emit rowsRearranged();
    });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Rows may be scattered once mapped: the whole column span is announced.
                if (rowCount() > 0)
                    emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()),
                                     roles);
            });
}

FindSortModel::~FindSortModel() {
    // The future would wait for its task anyway; the stop flag lets the build end early.
    stopFinderBuild();
}

QModelIndex FindSortModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    // The index holds no more than the shown row and column, so the table row it means depends on
    // the mapping at the time it is used.
    return createIndex(row, column);
}

QModelIndex FindSortModel::parent(const QModelIndex&) const {
    return {};
}

int FindSortModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_identity ? m_source->rowCount() : static_cast<int>(m_rows.size());
}

int FindSortModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_source->columnCount();
}

int FindSortModel::totalCount() const {
    return m_source->rowCount();
}

// With table rows 5, 2 and 9 shown in that order, sourceRow(1) is 2 and shownRow(2) is 1.
int FindSortModel::sourceRow(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return m_identity ? row : m_rows[static_cast<size_t>(row)];
}

int FindSortModel::shownRow(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= m_source->rowCount())
        return -1;
    if (m_identity)
        return sourceRow;
    // m_shown has one entry per table row as of the last rebuild; a row beyond its end counts as
    // hidden.
    return static_cast<size_t>(sourceRow) < m_shown.size() ? m_shown[static_cast<size_t>(sourceRow)] : -1;
}

QModelIndex FindSortModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int row = sourceRow(proxyIndex.row());
    return row < 0 ? QModelIndex() : m_source->index(row, proxyIndex.column());
}

QModelIndex FindSortModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    const int row = shownRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant FindSortModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return m_source->headerData(section, orientation, role);
}

// The find text and the order themselves stay, so the next rebuild(false) applies them to the new
// rows.
void FindSortModel::invalidateIndexes() {
    stopFinderBuild();
    m_finder.reset();
    m_matches.clear();
    m_sorted.clear();
}

std::unique_ptr<RowFinder> FindSortModel::newFinder() const {
    std::vector<const ColumnDesc*> columns;
    for (int c = 0; c < m_source->visibleColumnCount(); ++c)
        columns.push_back(&m_source->columnDesc(c));
    return std::make_unique<RowFinder>(m_source->layout().kind, std::move(columns), m_source->codeTables());
}

void FindSortModel::buildFinder() {
    m_finder = newFinder();
    if (const auto* entries = m_source->entryRows())
        m_finder->build(*entries);
    else if (const auto* transponders = m_source->transponderRows())
        m_finder->build(*transponders);
}

// Needs one of the two row tables, as the task reads through transponders when entries is null;
// prepareFind() checks this. With 8 processors the build gets 7 parts, with 1 it still gets 1.
void FindSortModel::startFinderBuild() {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // One processor stays with the window; on one processor the build shares it.
    const size_t parts = std::max<size_t>(processorsForParts() - 1, 1);
    const auto* entries = m_source->entryRows();
    const auto* transponders = m_source->transponderRows();
    // newFinder() runs on the calling thread, as part of the capture; only build() runs in the
    // task, which shares ownership of the stop flag.
    m_pendingFinder =
        std::async(std::launch::async, [finder = newFinder(), entries, transponders, stop, parts]() mutable {
            const bool built = entries ? finder->build(*entries, stop.get(), parts)
                                       : finder->build(*transponders, stop.get(), parts);
            // Null tells takeFinder() that there is no usable index. Moving the finder out is why
            // the lambda is mutable.
            return built ? std::move(finder) : nullptr;
        });
    m_stopFinder = std::move(stop);
}

void FindSortModel::stopFinderBuild() {
    if (!m_pendingFinder.valid())
        return;
    // Relaxed order is enough: the flag carries no other data, and get() below synchronises with
    // the task.
    m_stopFinder->store(true, std::memory_order_relaxed);
    try {
        // get() returns only once the task has ended, so from here on it no longer reads the rows.
        // It also empties the future, which is how valid() tells that nothing is pending.
        m_pendingFinder.get();
    } catch (...) {
        // What a stopped build left is thrown away either way.
    }
    m_stopFinder.reset();
}

// Blocks for what is left of a pending build. If that build failed or gave null, the index is
// built here instead, so on return m_finder is set.
void FindSortModel::takeFinder() {
    if (m_finder)
        return;
    if (m_pendingFinder.valid()) {
        try {
            m_finder = m_pendingFinder.get();
        } catch (...) {
            m_finder.reset(); // built again below, where a failure reaches the caller
        }
        m_stopFinder.reset();
    }
    if (!m_finder)
        buildFinder();
}

void FindSortModel::prepareFind() {
    // Below this many rows the index is built at once: it takes a few milliseconds.
    constexpr int kRowsBuiltAside = 100000;
    if (m_finder || m_pendingFinder.valid() || m_source->rowCount() == 0)
        return;
    // 99 999 rows are built here, 100 000 aside. Without either row table the task would have a
    // null pointer to read, so that case stays here as well.
    if (m_source->rowCount() < kRowsBuiltAside || (!m_source->entryRows() && !m_source->transponderRows()))
        buildFinder();
    else
        startFinderBuild();
}

void FindSortModel::setFindText(const QString& text) {
    if (text == m_findText)
        return;
    // Typing on narrows what is shown: only the rows found so far need looking at.
    const bool narrowing = m_finder && !m_findText.isEmpty() && text.startsWith(m_findText);
    // Replaced only after narrowing was worked out from the old text: "ab" to "abc" narrows, while
    // "abc" to "ab" or "xabc" looks at every row again.
    m_findText = text;
    m_needle = text.toStdString();
    beginResetModel();
    rebuild(narrowing);
    endResetModel();
    emit rowsRearranged();
}

void FindSortModel::codeNamesChanged() {
    m_finder.reset();
    // The names matter to the order only in a Lookup column; an order by another column keeps its
    // m_sorted.
    const bool byCode = m_order != Order::File && m_orderColumn >= 0 &&
                        m_source->columnDesc(m_orderColumn).type == ColumnType::Lookup;
    if (byCode || isFinding()) {
        m_matches.clear();
        if (byCode)
            m_sorted.clear();
        beginResetModel();
        rebuild(false);
        endResetModel();
        emit rowsRearranged();
    } else if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    }
}

void FindSortModel::cycleOrder(int column) {
    if (column != m_orderColumn || m_order == Order::File)
        setOrder(column, Order::Ascending);
    else if (m_order == Order::Ascending)
        setOrder(column, Order::Descending);
    else
        setOrder(column, Order::File);
}

void FindSortModel::setOrder(int column, Order order) {
    if (column < 0 || column >= m_source->visibleColumnCount())
        order = Order::File;
    // In file order the column does not matter, so asking for file order twice changes nothing,
    // whatever the columns.
    if (order == m_order && (order == Order::File || column == m_orderColumn))
        return;
    m_order = order;
    m_orderColumn = order == Order::File ? -1 : column;
    // rebuild() sorts only when this is empty, so the old order has to go.
    m_sorted.clear();
    beginResetModel();
    // The text is the same, so the matches at hand are all that need looking through.
    rebuild(true);
    endResetModel();
    emit rowsRearranged();
}

// Has to run inside a model reset, since it replaces the mapping in place.
void FindSortModel::rebuild(bool narrowing) {
    const int total = m_source->rowCount();
    const auto* entries = m_source->entryRows();
    const auto* transponders = m_source->transponderRows();
    const bool finding = !m_needle.empty() && total > 0;
    const bool sorting = m_order != Order::File && total > 0;
    m_identity = !finding && !sorting;
    m_rows.clear();
    m_shown.clear();
    if (m_identity) {
        m_matches.clear();
        return;
    }

    if (finding) {
        if (!m_finder) {
            takeFinder();
            // Without an index at hand the kept matches cannot be relied on, so every row is
            // looked at.
            narrowing = false;
        }
        m_matches = narrowing ? m_finder->match(m_needle, m_matches) : m_finder->match(m_needle);
    }
    if (sorting && m_sorted.empty()) {
        const ColumnDesc& column = m_source->columnDesc(m_orderColumn);
        const bool descending = m_order == Order::Descending;
        if (entries)
            m_sorted = sortedRows(column, *entries, m_source->codeTables(), descending);
        else if (transponders)
            m_sorted = sortedRows(column, *transponders, m_source->codeTables(), descending);
    }

    m_shown.assign(static_cast<size_t>(total), -1);
    if (!sorting) {
        m_rows = m_matches;
    } else if (!finding) {
        m_rows = m_sorted;
    } else {
        // Marking the matches and walking the sorted rows gives the order in one pass. Of 5 rows,
        // matches {1, 3, 4} and sorted rows {4, 0, 3, 2, 1} give m_rows {4, 3, 1} and m_shown {-1,
        // 2, -1, 1, 0}.
        std::vector<char> found(static_cast<size_t>(total), 0);
        for (int r : m_matches)
            found[static_cast<size_t>(r)] = 1;
        m_rows.reserve(m_matches.size());
        for (int r : m_sorted)
            if (found[static_cast<size_t>(r)])
                m_rows.push_back(r);
    }
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_shown[static_cast<size_t>(m_rows[i])] = static_cast<int>(i);
}

} // namespace velmora
