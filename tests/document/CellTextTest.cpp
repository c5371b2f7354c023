#include "document/CellText.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Looking columns up by name keeps the cases independent of the column order; a name the table
// lacks is reported as a failure under that name.
const ColumnDesc& column(const TableDesc& table, const char* name) {
    const ColumnDesc* c = findColumn(table, name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
}

struct Cell {
    const char* column;
    const char* text; // what the grid shows
    bool hasNumber;   // whether the cell stands for an integer
    int64_t number = 0;
};

} // namespace

TEST(CellText, EntryCellsShowTheirValuesAndNumbers) {
    const TableDesc& table = kindDesc(Kind::Satellite).entry;
    EntryRow row;
    row.id = 7;
    row.count = 1234;
    row.texts[kNameSlot] = "Astra 19.2E";
    row.ints.set(kFlagsSlot, 1); // the position stays absent
    row.comment = "main dish";
    const CodeTables codes; // no names: a code shows nothing
    for (const Cell& cell :
         {Cell{"IDSat", "7", true, 7}, Cell{"STransCount", "1234", true, 1234}, Cell{"flags", "1", true, 1},
          Cell{"position", "", false}, Cell{"name", "Astra 19.2E", false},
          Cell{"CommentSat", "main dish", false}, Cell{"FlagsLookup", "", false}}) {
        const ColumnDesc& c = column(table, cell.column);
        EXPECT_EQ(cellText(c, row, codes), cell.text) << cell.column;
        // No case expects -1 as its number, so finding it afterwards proves that cellNumber left
        // its output alone.
        int64_t value = -1;
        EXPECT_EQ(cellNumber(c, row, value), cell.hasNumber) << cell.column;
        EXPECT_EQ(value, cell.hasNumber ? cell.number : -1) << cell.column; // untouched without a number
    }
}

TEST(CellText, TransponderCellsShowTheirValuesAndNumbers) {
    const KindDesc& kind = kindDesc(Kind::Satellite);
    TransponderRow row;
    row.id = 3;
    // The text groups the digits in threes, 10744000 as "10 744 000", while cellNumber must hand
    // back the plain integer. The symbol rate is not set, so its cell is empty and has no number.
    row.ints.set(kFrequencySlot, 10744000);
    row.comment = "spot beam";
    const CodeTables codes;
    for (const Cell& cell : {Cell{"IDTrans", "3", true, 3}, Cell{"frequency", "10 744 000", true, 10744000},
                             Cell{"symbol_rate", "", false}, Cell{"MyActive", "", false},
                             Cell{"MyComment", "spot beam", false}}) {
        const ColumnDesc& c = column(kind.transponder, cell.column);
        EXPECT_EQ(cellText(c, row, codes), cell.text) << cell.column;
        int64_t value = -1;
        EXPECT_EQ(cellNumber(c, row, value), cell.hasNumber) << cell.column;
        EXPECT_EQ(value, cell.hasNumber ? cell.number : -1) << cell.column; // untouched without a number
    }
    // A transponder has neither a count nor texts: the entry's columns find nothing in it.
    for (const char* entryColumn : {"STransCount", "name"}) {
        const ColumnDesc& c = column(kind.entry, entryColumn);
        EXPECT_EQ(cellText(c, row, codes), "") << entryColumn;
        int64_t value = -1;
        EXPECT_FALSE(cellNumber(c, row, value)) << entryColumn;
        EXPECT_EQ(value, -1) << entryColumn;
    }
}

// Capitals meet their small letters in every script a tuning file holds names in, as the find and
// the order of a grid compare them.
TEST(CellText, FoldingMeetsBothCasesOfEveryScript) {
    const std::pair<const char*, const char*> same[] = {
        {"ASTRA 19.2E", "astra 19.2e"},
        {"HELLAS SAT", "Hellas Sat"},
        {"ΕΛΛΆΔΑ", "ελλάδα"},                   // Greek with tonos
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευς"},               // final sigma meets sigma
        {"ȘTIRI ȚARA", "știri țara"},           // Romanian comma-below letters
        {"ҐАЛИЧИНА ЄВРОПА", "ґаличина європа"}, // Ukrainian
        {"ÄÖÜ STRASSE", "äöü straße"},          // ß folds to ss
        {"ČESKÁ ŽILINA", "česká žilina"},
        {"ЦИФРОВОЕ", "цифровое"},
        {"Ǆ", "ǆ"},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(foldCase(a), foldCase(b)) << a << " / " << b;
    // Texts that differ in more than case stay apart; ASCII keeps its bytes.
    EXPECT_NE(foldCase("ΕΛΛΑΔΑ"), foldCase("ελλάδα"));
    EXPECT_EQ(foldCase("Position 19.2E"), "position 19.2e");
    // Bytes that are not UTF-8 are kept rather than dropped.
    const std::string broken = "AB\xff\xfe";
    EXPECT_EQ(foldCase(broken).substr(0, 2), "ab");
    EXPECT_NE(foldCase(broken).find("\xff"), std::string::npos);
}
