#include "document/RowFinder.h"

#include "PartsPlannedFor.h"
#include "store/CodeTables.h"
#include "store/Kind.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

constexpr int kRows = 120000; // enough for the text to be built in parts

std::vector<TransponderRow> numberedRows() {
    std::vector<TransponderRow> rows(kRows);
    for (int i = 0; i < kRows; ++i)
        rows[static_cast<size_t>(i)].ints.set(kFrequencySlot, 10000000 + i);
    // Rows on both sides of where four parts meet, and the very last one.
    for (int i : {29999, 30000, 59999, 60000, kRows - 1})
        rows[static_cast<size_t>(i)].comment = "Seam " + std::to_string(i);
    return rows;
}

std::vector<const ColumnDesc*> columns() {
    const TableDesc& table = kindDesc(Kind::Satellite).transponder;
    return {findColumn(table, "frequency"), findColumn(table, "MyComment")};
}

} // namespace

// Built on one processor or in four parts at once, the find text is the same: every row is found
// by what it shows, also the rows where two parts meet.
TEST(RowFinder, FindsTheSameRowsWhetherBuiltInOneOrInSeveralParts) {
    const std::vector<TransponderRow> rows = numberedRows();
    const CodeTables codes;
    std::vector<std::vector<int>> found;
    for (unsigned processors : {1u, 4u}) {
        PartsPlannedFor plan(processors);
        RowFinder finder(Kind::Satellite, columns(), codes);
        finder.build(rows);
        ASSERT_EQ(finder.rowCount(), size_t(kRows));
        EXPECT_EQ(finder.match("seam"), (std::vector<int>{29999, 30000, 59999, 60000, kRows - 1}));
        EXPECT_EQ(finder.match("seam 6"), (std::vector<int>{60000}));
        EXPECT_EQ(finder.match("10 060 000"), (std::vector<int>{60000}));
        EXPECT_EQ(finder.match("10059.999"), (std::vector<int>{59999})); // the frequency in MHz
        EXPECT_EQ(finder.match("10119999", {0, 59999, kRows - 1}), (std::vector<int>{kRows - 1}));
        found.push_back(finder.match("999"));
    }
    EXPECT_FALSE(found[0].empty());
    EXPECT_EQ(found[0], found[1]);
}

// A build told to stop keeps no rows and says so; without the stop the same build keeps them all.
TEST(RowFinder, StoppedBuildKeepsNoRows) {
    const std::vector<TransponderRow> rows = numberedRows();
    const CodeTables codes;
    RowFinder finder(Kind::Satellite, columns(), codes);
    std::atomic<bool> stop{true};
    EXPECT_FALSE(finder.build(rows, &stop));
    EXPECT_EQ(finder.rowCount(), 0u);
    EXPECT_TRUE(finder.match("seam").empty());
    stop = false;
    EXPECT_TRUE(finder.build(rows, &stop, 1));
    EXPECT_EQ(finder.rowCount(), size_t(kRows));
    EXPECT_EQ(finder.match("seam 6"), (std::vector<int>{60000}));
}
