#pragma once

#include <QAbstractProxyModel>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class RowFinder;
class TuningTableModel;

// The rows a grid shows of its TuningTableModel: only those holding the find text, in the order
// of a clicked column or in the file's order. It changes only what is shown: the tables keep their
// order and are written as they are. The mapping is two plain vectors, rebuilt in one pass (and
// one reset of the model) when the find text, the order or the table changes, so a keystroke over
// hundreds of thousands of rows costs one scan of the find index and no per-row signals.
class FindSortModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum class Order { File, Ascending, Descending };

    explicit FindSortModel(TuningTableModel* source, QObject* parent = nullptr);
    ~FindSortModel() override;

    TuningTableModel* tuningModel() const { return m_source; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Row of the table behind a shown row, and the shown row of a table row (-1 when not shown).
    int sourceRow(int row) const;
    int shownRow(int sourceRow) const;

    // The find text; empty shows every row.
    void setFindText(const QString& text);
    QString findText() const { return m_findText; }
    bool isFinding() const { return !m_findText.isEmpty(); }
    // Starts the find index now rather than on the first keystroke: the find box calls it when it
    // opens and when the table changes under it. A large table's index is built on other threads
    // while the window goes on (the box is open at once); a keystroke waits only for what is left
    // of it. Every change of the table stops such a build first, before the rows change.
    void prepareFind();
    // Whether an index is being built on other threads (for tests).
    bool isBuildingFind() const { return m_pendingFinder.valid(); }
    int shownCount() const { return rowCount(); }
    int totalCount() const;

    // The code tables show their names in another language: the find index and an order by a code
    // column are made anew (one reset when rows may move), otherwise the cells are repainted.
    void codeNamesChanged();

    // A header click: file order, then ascending, then descending, then file order again; a click
    // on another column starts that column ascending.
    void cycleOrder(int column);
    void setOrder(int column, Order order);
    int orderColumn() const { return m_order == Order::File ? -1 : m_orderColumn; }
    Order order() const { return m_order; }

signals:
    // The shown rows changed (find text, order or table).
    void rowsRearranged();

private:
    void rebuild(bool narrowing);
    void invalidateIndexes();
    std::unique_ptr<RowFinder> newFinder() const;
    void buildFinder();
    void startFinderBuild();
    void stopFinderBuild();
    // The index built on other threads, or built now when none is on its way.
    void takeFinder();

    TuningTableModel* m_source;
    QString m_findText;
    std::string m_needle;
    std::unique_ptr<RowFinder> m_finder; // built when first needed after each change of the table
    // An index being built on other threads from the rows as they are; null once stopped.
    std::future<std::unique_ptr<RowFinder>> m_pendingFinder;
    std::shared_ptr<std::atomic<bool>> m_stopFinder;
    std::vector<int> m_matches; // table rows holding the find text, ascending
    std::vector<int> m_sorted;  // table rows in the column's order, empty in file order
    Order m_order = Order::File;
    int m_orderColumn = -1;
    bool m_identity = true;   // every row, in file order: no vectors needed
    std::vector<int> m_rows;  // shown row -> table row
    std::vector<int> m_shown; // table row -> shown row, -1 when hidden
};

} // namespace velmora
