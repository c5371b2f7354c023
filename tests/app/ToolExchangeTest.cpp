// velmora-tool import and export, run as the user runs them.
#include "ChildProcess.h"
#include "TempDir.h"

#include "exchange/DvbV5Reader.h"
#include "exchange/TransponderAttributes.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;

namespace {

// The DVB scan tables as installed on the system; without them under this path the tests fail.
const std::string kTables = "/usr/share/dvb/";

ChildOutcome tool(std::vector<std::string> args) {
    args.insert(args.begin(), VELMORA_TOOL);
    return runProgram(args);
}

TEST(ToolExchange, ImportMakesAFileOfTheTablesKind) {
    TempDir dir;
    const std::string out = dir.file("terrestrial.xml");
    const ChildOutcome run = tool({"import", kTables + "dvb-t/at-All", kTables + "dvb-t/de-Berlin", out});
    ASSERT_EQ(run.code, 0) << run.describe();
    // The expected numbers are read from the same tables with the program's own reader, so another
    // release of the tables with more or fewer rows does not break the comparison.
    const size_t austria = readDvbV5File(kTables + "dvb-t/at-All").rows.size();
    const size_t berlin = readDvbV5File(kTables + "dvb-t/de-Berlin").rows.size();
    // Each of the two tables becomes an entry of its own, and nothing is skipped as a duplicate.
    EXPECT_EQ(run.out, std::to_string(austria + berlin) +
                           " transponders imported, 2 new entries, 0 duplicates skipped.\n");
    // The written file is loaded again, so the checks below cover writing and reading back as well
    // as the import.
    TuningTables dm;
    dm.load(Kind::Terrestrial, out);
    const KindData& d = dm.data(Kind::Terrestrial);
    ASSERT_EQ(d.entries.size(), 2u);
    // Name and country come from the table's file name: "at-All" gives "All (Austria)" and AUT.
    EXPECT_EQ(d.entries[0].texts[kNameSlot], "All (Austria)");
    EXPECT_EQ(d.entries[0].texts[kCountrySlot], "AUT");
    EXPECT_EQ(d.entries[0].transponders.size(), austria);
    EXPECT_EQ(transponderAttribute(kindDesc(Kind::Terrestrial), d.entries[0].transponders[0], "plp_id"), 1);
    EXPECT_EQ(d.entries[1].texts[kNameSlot], "Berlin (Germany)");
    EXPECT_EQ(d.entries[1].transponders.size(), berlin);
    for (const EntryRow& e : d.entries)
        for (const TransponderRow& t : e.transponders)
            EXPECT_TRUE(t.ints.get(kindDesc(Kind::Terrestrial).transponder.activeSlot));

    // OUT is never overwritten by a plain import.
    const ChildOutcome again = tool({"import", kTables + "dvb-t/at-All", out});
    // The refusal is status 1, as the command line itself is in order.
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
}

TEST(ToolExchange, IntoAnExistingFileSkipsDuplicatesAndTakesNameAndPosition) {
    TempDir dir;
    const std::string sat = dir.file("satellites.xml");
    // Creates the file that the later imports add to.
    ASSERT_EQ(tool({"import", kTables + "dvb-s/Hotbird-13.0E", sat}).code, 0);
    const size_t hotbird = readDvbV5File(kTables + "dvb-s/Hotbird-13.0E").rows.size();
    const ChildOutcome into =
        tool({"import", "--into", sat, kTables + "dvb-s/Hotbird-13.0E", kTables + "dvb-s/Astra-19.2E"});
    ASSERT_EQ(into.code, 0) << into.describe();
    // All Hotbird rows are in the file already and are skipped. The one transponder and the one
    // new entry come from the Astra table.
    EXPECT_EQ(into.out, "1 transponders imported, 1 new entries, " + std::to_string(hotbird) +
                            " duplicates skipped.\n");
    dir.write(
        "list.ini",
        "[SATTYPE]\r\n1=0130\r\n2=Hot Bird 13B/13C/13E\r\n[DVB]\r\n0=1\r\n1=12000,H,27500,34,S2,8PSK,X\r\n");
    const ChildOutcome named =
        tool({"import", "--into", sat, "--name", "Mine", "--position", "30.0W", dir.file("list.ini")});
    ASSERT_EQ(named.code, 0) << named.describe();
    // A field that is not understood costs a message only; the rest of the row is imported and the
    // status stays 0.
    EXPECT_EQ(named.err, "list.ini, line 6: field 7 \"X\" was not understood; it was left out.\n");
    TuningTables dm;
    dm.load(Kind::Satellite, sat);
    const KindData& d = dm.data(Kind::Satellite);
    ASSERT_EQ(d.entries.size(), 3u);
    // Imported last and yet first: the entries stand in the order of their positions, -300, 130,
    // 192. The name and position given as options replace the "Hot Bird" and 0130 of the file,
    // with 30.0W becoming -300 tenths of a degree.
    EXPECT_EQ(d.entries[0].texts[kNameSlot], "Mine");
    EXPECT_EQ(d.entries[0].ints.get(1), -300);
    EXPECT_EQ(d.entries[1].texts[kNameSlot], "13.0E Hotbird");
    EXPECT_EQ(d.entries[1].transponders.size(), hotbird);
    EXPECT_EQ(d.entries[2].texts[kNameSlot], "19.2E Astra");
}

// Each case must fail with its own status, 1 for files that do not suit and 2 for a wrong command
// line, and leave the list as it was.
TEST(ToolExchange, RefusalsLeaveTheFilesAlone) {
    TempDir dir;
    const std::string sat = dir.file("satellites.xml");
    ASSERT_EQ(tool({"import", kTables + "dvb-s/Hotbird-13.0E", sat}).code, 0);
    // Taken once before the cases; comparing with it after each run catches a partial write as
    // well as a wrong one.
    const std::string before = readFile(sat);
    struct Case {
        std::vector<std::string> args;
        int code;
        // A part of the message only, since the full text may hold paths.
        const char* err;
    } cases[] = {
        {{"import", "--into", sat, kTables + "dvb-c/de-Berlin"},
         1,
         "de-Berlin holds cables transponders, not satellites"},
        {{"import", "--into", sat, dir.write("x.txt", "nothing\n")}, 1, "x.txt is neither a DVBv5"},
        {{"import", "--into", sat, dir.file("missing")}, 1, "cannot be read"},
        {{"import", "--into", sat, "--position", "east", kTables + "dvb-s/Astra-19.2E"},
         2,
         "--position takes"},
        {{"import", "--position", "192", kTables + "dvb-c/de-Berlin", dir.file("c.xml")},
         2,
         "for satellites only"},
        {{"import", sat}, 2, "import: missing operand"},
        {{"export", sat, "--format", "xml", dir.file("o")}, 2, "--format takes"},
    };
    for (const Case& c : cases) {
        const ChildOutcome run = tool(c.args);
        EXPECT_EQ(run.code, c.code) << run.describe();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(readFile(sat), before);
    }
    // The refused --position came with a new output name, and no file may be left under it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("c.xml")));
}

TEST(ToolExchange, ExportWritesTablesAndCsv) {
    TempDir dir;
    const std::string cables = dir.file("cables.xml");
    ASSERT_EQ(tool({"import", kTables + "dvb-c/de-Berlin", kTables + "dvb-c/at-Vienna", cables}).code, 0);
    // For dvbv5 the last operand names a directory that receives one table per entry; for csv it
    // names a single file.
    const ChildOutcome tables = tool({"export", cables, "--format", "dvbv5", dir.file("tables")});
    ASSERT_EQ(tables.code, 0) << tables.describe();
    const size_t berlin = readDvbV5File(kTables + "dvb-c/de-Berlin").rows.size();
    const size_t vienna = readDvbV5File(kTables + "dvb-c/at-Vienna").rows.size();
    EXPECT_EQ(tables.out, "2 entries with " + std::to_string(berlin + vienna) + " transponders written to " +
                              dir.file("tables") + ".\n");
    // The tables get back the file names they were imported from, and no row is lost on the way
    // through the list.
    EXPECT_EQ(readDvbV5File(dir.file("tables/de-Berlin")).rows.size(), berlin);
    EXPECT_EQ(readDvbV5File(dir.file("tables/at-Vienna")).rows.size(), vienna);

    const ChildOutcome csv = tool({"export", cables, "--format", "csv", dir.file("c.csv")});
    ASSERT_EQ(csv.code, 0) << csv.describe();
    const std::string text = readFile(dir.file("c.csv"));
    EXPECT_EQ(
        text.substr(0, text.find("\r\n")),
        "cable,countrycode,frequency,symbol_rate,fec_inner,fec_inner_name,modulation,modulation_name,system,"
        "system_name,inversion,inversion_name,comment");
    // One line for each transponder and one for the header, with the last line ended too.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), berlin + vienna + 1);
    // The readable columns come from the program's Explanation.xml.
    EXPECT_NE(text.find(",Annex A,"), std::string::npos);
}

} // namespace
