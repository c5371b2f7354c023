/*
 * Turns one column of a table into a display order: a list of row numbers, leaving the rows
 * themselves where they are. Both public overloads go to one template, which builds a key per row,
 * either a 64-bit number or case-folded text, and passes the keys to a stable sort of the row
 * numbers. Element i of the result is the row to show at position i.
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

// A Lookup column is not numeric here, so it sorts by its code name and not by the code.
bool byNumber(const ColumnDesc& c) {
    return c.type == ColumnType::Identity || c.type == ColumnType::Count || c.type == ColumnType::Integer ||
           c.type == ColumnType::Boolean;
}

template <typename Key> std::vector<int> orderBy(const std::vector<Key>& keys, bool descending) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Descending swaps the operands instead of reversing the result, so ties stay in row order.
    // Keys 5, 7, 5 give 1, 0, 2; reversing the ascending order 0, 2, 1 would give 1, 2, 0.
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

template <typename Row>
std::vector<int> sorted(const ColumnDesc& c, const std::vector<Row>& rows, const CodeTables& codes,
                        bool descending) {
    if (byNumber(c)) {
        std::vector<int64_t> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // A missing number takes the smallest 64-bit key, so it comes first ascending and last
            // descending.
            int64_t v = 0;
            // A check box without a value shows as off.
            if (cellNumber(c, rows[i], v))
                keys[i] = v;
            else
                keys[i] = c.type == ColumnType::Boolean ? 0 : std::numeric_limits<int64_t>::min();
        }
        return orderBy(keys, descending);
    }
    std::vector<std::string> keys(rows.size());
    if (c.type == ColumnType::Lookup) {
        // Code names repeat: each is looked up once.
        std::vector<std::pair<int32_t, std::string>> names;
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row without a code keeps its empty key, which sorts before any non-empty name.
            if (!rows[i].ints.has(c.slot))
                continue;
            const int32_t code = rows[i].ints.get(c.slot);
            auto it =
                std::find_if(names.begin(), names.end(), [code](const auto& n) { return n.first == code; });
            if (it == names.end()) {
                names.emplace_back(code, foldCase(cellText(c, rows[i], codes)));
                it = names.end() - 1;
            }
            keys[i] = it->second;
        }
    } else {
        for (size_t i = 0; i < rows.size(); ++i)
            keys[i] = foldCase(cellText(c, rows[i], codes));
    }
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
