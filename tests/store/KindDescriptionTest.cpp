// The reader and both writers work from the kind description they are handed: a column added in a
// description of this test alone (not one of the program's four) is read into its slot, saved in the
// program's layout and in the file's, and read back.

#include "TempDir.h"
#include "store/KindData.h"
#include "store/TuningReader.h"
#include "store/TuningWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

constexpr int kLevelSlot = 7; // free in the cable transponder rows
constexpr int kBandSlot = 8;

// The cable transponder columns and two more: "level" written when present, "band" always.
const std::vector<ColumnDesc>& testColumns() {
    static const std::vector<ColumnDesc> columns = [] {
        const TableDesc& cable = kindDesc(Kind::Cable).transponder;
        std::vector<ColumnDesc> c(cable.columns.begin(), cable.columns.end());
        int8_t pos = 0;
        for (const ColumnDesc& d : c)
            pos = std::max<int8_t>(pos, static_cast<int8_t>(d.writePos + 1));
        c.push_back({"CLevel", ColumnType::Integer, "level", WriteRule::WhenPresent, kLevelSlot, 0,
                     CodeTableId::None, false, Align::Right, false, -1, pos});
        c.push_back({"CBand", ColumnType::Integer, "band", WriteRule::Always, kBandSlot, 0, CodeTableId::None,
                     false, Align::Right, false, -1, static_cast<int8_t>(pos + 1)});
        return c;
    }();
    return columns;
}

KindDesc testKind() {
    KindDesc desc = kindDesc(Kind::Cable);
    desc.transponder = withColumns(desc.transponder, testColumns());
    return desc;
}

const char* const kFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<cables>\n"
                          "\t<cable name=\"C\" flags=\"0\">\n"
                          "\t\t<transponder frequency=\"346000\" symbol_rate=\"6900000\" level=\"12\"/>\n"
                          "\t\t<transponder frequency=\"354000\" symbol_rate=\"6900000\"/>\n"
                          "\t</cable>\n"
                          "</cables>\n";

ReadOutcome read(const KindDesc& desc, const std::string& path) {
    int32_t entryIds = 0, transIds = 0;
    return readTuningFile(desc, path, entryIds, transIds);
}

} // namespace

TEST(KindDescription, AColumnOfATestDescriptionIsReadSavedAndReadBack) {
    const KindDesc desc = testKind();
    EXPECT_EQ(desc.transponder.intSlots, kBandSlot + 1);
    EXPECT_EQ(desc.transponder.alwaysWritten,
              kindDesc(Kind::Cable).transponder.alwaysWritten | 1u << kBandSlot);
    TempDir dir;
    const std::string in = dir.write("in.xml", kFile);

    // The program's own description has no such column: the attribute is kept as an other one.
    const ReadOutcome plain = read(kindDesc(Kind::Cable), in);
    EXPECT_FALSE(plain.data.entries.at(0).transponders.at(0).ints.has(kLevelSlot));
    EXPECT_EQ(plain.data.entries.at(0).transponders.at(0).extra, " level=\"12\"");

    ReadOutcome outcome = read(desc, in);
    {
        const std::vector<TransponderRow>& rows = outcome.data.entries.at(0).transponders;
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_TRUE(rows[0].ints.has(kLevelSlot));
        EXPECT_EQ(rows[0].ints.get(kLevelSlot), 12);
        EXPECT_EQ(rows[0].extra, "");
        EXPECT_FALSE(rows[1].ints.has(kLevelSlot));
        EXPECT_FALSE(rows[0].ints.has(kBandSlot));
    }

    // In the file's layout: the changed row is written with the new value, the other one as it was.
    outcome.data.entries.at(0).transponders.at(0).ints.set(kLevelSlot, 30);
    writeTuningFile(desc, outcome.data, "UTF-8", dir.file("kept.xml"), "2027-01-03T00:00:00", {}, false);
    const std::string kept = readFile(dir.file("kept.xml"));
    EXPECT_NE(kept.find("level=\"30\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("\t\t<transponder frequency=\"354000\" symbol_rate=\"6900000\"/>\n"),
              std::string::npos)
        << kept;
    {
        const ReadOutcome back = read(desc, dir.file("kept.xml"));
        EXPECT_EQ(back.data.entries.at(0).transponders.at(0).ints.get(kLevelSlot), 30);
        EXPECT_FALSE(back.data.entries.at(0).transponders.at(1).ints.has(kLevelSlot));
    }

    // In the program's layout: "level" where the row has one, "band" always, in their written places.
    dropFileLayout(outcome.data);
    writeTuningFile(desc, outcome.data, "UTF-8", dir.file("own.xml"), "2027-01-03T00:00:00", {}, false);
    const std::string own = readFile(dir.file("own.xml"));
    EXPECT_NE(own.find("symbol_rate=\"6900000\" level=\"30\" band=\"0\""), std::string::npos) << own;
    EXPECT_NE(own.find("frequency=\"354000\" symbol_rate=\"6900000\" band=\"0\""), std::string::npos) << own;
    const ReadOutcome back = read(desc, dir.file("own.xml"));
    const std::vector<TransponderRow>& rows = back.data.entries.at(0).transponders;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ints.get(kLevelSlot), 30);
    EXPECT_FALSE(rows[1].ints.has(kLevelSlot));
    for (const TransponderRow& row : rows) {
        ASSERT_TRUE(row.ints.has(kBandSlot));
        EXPECT_EQ(row.ints.get(kBandSlot), 0);
        EXPECT_EQ(row.extra, "");
    }
}
