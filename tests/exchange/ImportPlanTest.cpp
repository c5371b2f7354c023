/*
 * Checks how file names become entry names and how tables read from text are turned into a plan
 * and then applied to the store. A plan is worked out against the store as it stands and counts
 * new entries, transponders and duplicates; applyImport carries it out and returns the number of
 * transponders added. The order of the two matters where an import builds on an earlier one: the
 * second plan finds its duplicates only because the first has been applied.
 */
#include "exchange/ImportPlan.h"
#include "base/Errors.h"
#include "exchange/DvbV5Reader.h"
#include "exchange/IniListReader.h"
#include "exchange/TableNaming.h"
#include "exchange/TransponderAttributes.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Takes the position as the list writes it, in tenths of a degree: "0192" is 19.2E. Every list has
// the same name, "Sat", so the resulting entries differ only in the position put in front.
ImportedTable satList(const std::string& position, const std::string& lines) {
    return readIniList("[SATTYPE]\n1=" + position + "\n2=Sat\n[DVB]\n" + lines, position + ".ini");
}

TEST(TableNaming, NamesAndPositionsFromFileNames) {
    struct Case {
        Kind kind;
        const char* file;
        const char* name;
        std::optional<int32_t> position;
        const char* code;
    } cases[] = {
        {Kind::Satellite, "Astra-19.2E", "19.2E Astra", 192, ""},
        {Kind::Satellite, "Hispasat-30.0W", "30.0W Hispasat", -300, ""},
        {Kind::Satellite, "EutelsatW2-16E", "16.0E EutelsatW2", 160, ""},
        {Kind::Satellite, "Eutelsat5_5.0W", "5.0W Eutelsat5", -50, ""},
        {Kind::Satellite, "Intelsat-10-02-1.0W", "1.0W Intelsat 10 02", -10, ""},
        {Kind::Satellite, "Mystery", "Mystery", std::nullopt, ""},
        {Kind::Terrestrial, "de-Berlin", "Berlin (Germany)", std::nullopt, "DEU"},
        {Kind::Terrestrial, "uk-BlackHill", "BlackHill (United Kingdom)", std::nullopt, "GBR"},
        {Kind::Terrestrial, "auto-Default", "auto Default", std::nullopt, ""},
        {Kind::Cable, "ch-Bern-upc-cablecom", "Bern upc cablecom (Switzerland)", std::nullopt, "CHE"},
        {Kind::Atsc, "us-ATSC-center-frequencies-8VSB", "ATSC center frequencies 8VSB (United States)",
         std::nullopt, "USA"},
    };
    for (const Case& c : cases) {
        // For satellites the last part, after "-" or "_", is the position; it moves to the front
        // with one decimal, so "EutelsatW2-16E" gives 160 and "16.0E EutelsatW2", and west is
        // negative. For the other kinds a two-letter country prefix moves to the end as a full
        // name and also gives the three-letter code. "auto" is no country and stays part of the
        // name. Remaining dashes become blanks.
        const TableName n = tableName(c.kind, c.file);
        EXPECT_EQ(n.name, c.name) << c.file;
        EXPECT_EQ(n.position, c.position) << c.file;
        EXPECT_EQ(n.countryCode, c.code) << c.file;
    }
}

TEST(ImportPlan, NewEntriesAndDuplicatesSkippedAndCounted) {
    TuningTables dm;
    const std::vector<ImportedTable> first{satList("0192", "1=10714,H,22000,56\n2=10729,V,22000,56\n"),
                                           satList("0130", "1=10719,V,27500,56\n")};
    const ImportPlan plan = planImport(dm, Kind::Satellite, first);
    EXPECT_EQ(plan.newEntries(), 2u);
    EXPECT_EQ(plan.transponders(), 3u);
    applyImport(dm, plan);
    // This is a reference into the store, so the last check of the test sees the row that the
    // second applyImport adds.
    const KindData& d = dm.data(Kind::Satellite);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[1].texts[kNameSlot], "19.2E Sat"); // sorted by position
    EXPECT_EQ(d.entries[1].transponders.size(), 2u);

    // Into the entry of the same position: one known row skipped, one new added, one twice in the
    // same import counted once.
    const std::vector<ImportedTable> second{
        satList("0192", "1=10714,H,22000,56\n2=10744,H,22000,56\n3=10744,H,22000,56\n")};
    const ImportPlan again = planImport(dm, Kind::Satellite, second);
    EXPECT_EQ(again.newEntries(), 0u);
    EXPECT_EQ(again.transponders(), 1u);
    EXPECT_EQ(again.duplicates(), 2u);
    EXPECT_EQ(importSummary(again), "1 transponders imported, 0 new entries, 2 duplicates skipped.");
    EXPECT_EQ(applyImport(dm, again), 1u);
    EXPECT_EQ(d.entries[1].transponders.size(), 3u);
}

TEST(ImportPlan, IntoAChosenEntryOrAsANewOne) {
    TuningTables dm;
    applyImport(dm, planImport(dm, Kind::Terrestrial,
                               {readDvbV5("[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 474000000\n", "a")}));
    auto two = readDvbV5("[b]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\nSTREAM_ID = 1\n"
                         "[c]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\nSTREAM_ID = 2\n",
                         "b");
    two.name = "Other";
    // Multiplexes on one frequency that differ in their PLP are no duplicates.
    const ImportPlan into = planImport(dm, Kind::Terrestrial, {two}, 0);
    // The final argument 0 picked the existing entry, which already has a DVB-T row on 474 MHz.
    // The two new rows share that frequency but are DVB-T2 with streams 1 and 2, so neither
    // matches it or the other.
    EXPECT_EQ(into.transponders(), 2u);
    EXPECT_EQ(into.duplicates(), 0u);
    // The plan into entry 0 was not applied, so the store still has one entry. Without a chosen
    // entry the same table becomes a second one under the name set above.
    const ImportPlan asNew = planImport(dm, Kind::Terrestrial, {two});
    EXPECT_EQ(asNew.newEntries(), 1u);
    EXPECT_EQ(applyImport(dm, asNew), 2u);
    EXPECT_EQ(dm.data(Kind::Terrestrial).entries.size(), 2u);
    EXPECT_EQ(dm.data(Kind::Terrestrial).entries[1].texts[kNameSlot], "Other");
}

TEST(ImportPlan, RefusesATableOfAnotherKind) {
    TuningTables dm;
    const auto cable = readDvbV5(
        "[a]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 114000000\nSYMBOL_RATE = 6900000\n", "de-x");
    try {
        planImport(dm, Kind::Satellite, {cable});
        // Reached only if planImport returns, which makes a missing exception a failure.
        FAIL();
    } catch (const VelmoraError& e) {
        EXPECT_STREQ(e.what(), "de-x holds cables transponders, not satellites; import it on its own.");
    }
}

} // namespace
