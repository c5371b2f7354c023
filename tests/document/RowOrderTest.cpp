#include "document/RowOrder.h"

#include "ColumnSlots.h"
#include "store/CodeTables.h"
#include "store/Kind.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::transponderSlot;

namespace {

// Transponders whose polarization codes are these (-1: none).
std::vector<TransponderRow> withPolarizations(const std::vector<int>& codes) {
    const int slot = transponderSlot(Kind::Satellite, "polarization");
    std::vector<TransponderRow> rows(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] >= 0)
            rows[i].ints.set(slot, codes[i]);
    return rows;
}

CodeTables polarizationNames() {
    CodeTables codes;
    codes[codeTableOf(kindDesc(Kind::Satellite).transponder, "polarization")].rows = {
        {0, "Horizontal"}, {1, "Vertical"}, {2, "circular left"}, {3, "Circular right"}};
    return codes;
}

} // namespace

// A code column sorts by the names the grid shows, case folded, not by the codes: rows without a
// value and codes without a name show an empty cell and come first; equal names keep table order.
TEST(RowOrder, CodeColumnsSortByTheirShownNamesKeepingTableOrderAmongEqualNames) {
    const ColumnDesc* column = findColumn(kindDesc(Kind::Satellite).transponder, "PolarLookup");
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->type, ColumnType::Lookup);
    const CodeTables codes = polarizationNames();
    //                                            0  1  2   3  4  5  6  7
    const std::vector<TransponderRow> rows = withPolarizations({0, 1, 2, -1, 3, 1, 9, 0});
    EXPECT_EQ(sortedRows(*column, rows, codes, false), (std::vector<int>{3, 6, 2, 4, 0, 7, 1, 5}));
    EXPECT_EQ(sortedRows(*column, rows, codes, true), (std::vector<int>{1, 5, 0, 7, 4, 2, 3, 6}));
}

TEST(RowOrder, ACodeColumnOfOneNameOrOfNoRowsKeepsTableOrder) {
    const ColumnDesc* column = findColumn(kindDesc(Kind::Satellite).transponder, "PolarLookup");
    ASSERT_NE(column, nullptr);
    const CodeTables codes = polarizationNames();
    EXPECT_EQ(sortedRows(*column, withPolarizations({1, 1, 1}), codes, true), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(sortedRows(*column, withPolarizations({}), codes, false).empty());
}
