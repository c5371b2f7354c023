/*
 * Works out the display order of a table for one column and returns row numbers, leaving the rows
 * where they are. The column's type picks the way: numeric columns sort by 64-bit keys, code
 * columns by the rank of their folded name, and the rest by folded cell text. Each way is stable,
 * so rows with equal keys stay in table order whether ascending or descending.
 */
#include "document/RowOrder.h"

#include "document/CellText.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

namespace velmora {
namespace {

// Column types sorted by the value from cellNumber; Lookup stays out because its rows sort by the
// code's name, not by the code.
bool byNumber(const ColumnDesc& c) {
    return c.type == ColumnType::Identity || c.type == ColumnType::Count || c.type == ColumnType::Integer ||
           c.type == ColumnType::Boolean;
}

// Sorts row numbers by their keys. Descending swaps the operands instead of reversing the result,
// which would turn ties around: keys 5, 7, 5 give 0, 2, 1 ascending and 1, 0, 2 descending.
template <typename Key> std::vector<int> orderBy(const std::vector<Key>& keys, bool descending) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

// Rows by a small integer rank, equal ranks in table order: one counting pass, linear in the rows.
std::vector<int> orderByRank(const std::vector<int32_t>& ranks, size_t rankCount, bool descending) {
    // Ranks must lie in 0 to rankCount - 1. Counts go one slot up, so that the running sum leaves
    // in start[r] the first place of rank r: ranks 1, 0, 1 make start 0, 1, 3 and the order 1, 0,
    // 2.
    std::vector<size_t> start(rankCount + 1, 0);
    for (int32_t r : ranks)
        ++start[static_cast<size_t>(descending ? static_cast<int32_t>(rankCount) - 1 - r : r) + 1];
    for (size_t r = 1; r <= rankCount; ++r)
        start[r] += start[r - 1];
    std::vector<int> order(ranks.size());
    for (size_t i = 0; i < ranks.size(); ++i) {
        const auto r =
            static_cast<size_t>(descending ? static_cast<int32_t>(rankCount) - 1 - ranks[i] : ranks[i]);
        // Moving the start on after each row puts the next row of that rank right behind it.
        order[start[r]++] = static_cast<int>(i);
    }
    return order;
}

template <typename Row>
std::vector<int> sorted(const ColumnDesc& c, const std::vector<Row>& rows, const CodeTables& codes,
                        bool descending) {
    if (byNumber(c)) {
        std::vector<int64_t> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            int64_t v = 0;
            // A check box without a value shows as off.
            if (cellNumber(c, rows[i], v))
                keys[i] = v;
            else
                keys[i] = c.type == ColumnType::Boolean ? 0 : std::numeric_limits<int64_t>::min();
        }
        return orderBy(keys, descending);
    }
    if (c.type == ColumnType::Lookup) {
        // Code names repeat: each code is looked up once, and the rows sort by the rank of their
        // code's name among the few names there are, an integer per row instead of a string.
        std::vector<std::pair<int32_t, std::string>> names;
        // Holds an index into names, not the code itself; -1 marks a row without a value.
        std::vector<int32_t> codeOf(rows.size(), -1);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].ints.has(c.slot))
                continue;
            const int32_t code = rows[i].ints.get(c.slot);
            auto it =
                std::find_if(names.begin(), names.end(), [code](const auto& n) { return n.first == code; });
            if (it == names.end()) {
                names.emplace_back(code, foldCase(cellText(c, rows[i], codes)));
                it = names.end() - 1;
            }
            codeOf[i] = static_cast<int32_t>(it - names.begin());
        }
        // A row without a value shows an empty cell and sorts with the empty name.
        std::vector<std::string> distinct{std::string()};
        for (const auto& n : names)
            distinct.push_back(n.second);
        std::sort(distinct.begin(), distinct.end());
        // Codes with the same folded name end up sharing one rank, so their rows tie. unique only
        // drops neighbours, hence the sort before it.
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        auto rankOf = [&](const std::string& name) {
            return static_cast<int32_t>(std::lower_bound(distinct.begin(), distinct.end(), name) -
                                        distinct.begin());
        };
        std::vector<int32_t> rankOfName(names.size());
        for (size_t n = 0; n < names.size(); ++n)
            rankOfName[n] = rankOf(names[n].second);
        const int32_t emptyRank = rankOf(std::string());
        std::vector<int32_t> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            keys[i] = codeOf[i] < 0 ? emptyRank : rankOfName[static_cast<size_t>(codeOf[i])];
        return orderByRank(keys, distinct.size(), descending);
    }
    // Folded once per row up front, as the sort compares each key many times.
    std::vector<std::string> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys[i] = foldCase(cellText(c, rows[i], codes));
    return orderBy(keys, descending);
}

} // namespace

std::vector<int> sortedRows(const ColumnDesc& column, const std::vector<EntryRow>& rows,
                            const CodeTables& codes, bool descending) {
    return sorted(column, rows, codes, descending);
}

std::vector<int> sortedRows(const ColumnDesc& column, const std::vector<TransponderRow>& rows,
                            const CodeTables& codes, bool descending) {
    return sorted(column, rows, codes, descending);
}

} // namespace velmora
