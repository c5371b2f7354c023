/*
 * Exercises the two export formats, DVBv5 tables and CSV, on stores filled from the installed
 * tables or by hand. The round trip reads installed files, plans and applies an import, writes the
 * entries to a temporary folder and reads those files again, so reader, import and writer are
 * checked against one another. The other cases look at the produced text itself and at the export
 * report, which the text functions fill while they write. Every case builds its own store, so none
 * depends on another having run.
 */
#include "exchange/DvbV5Reader.h"
#include "exchange/ImportPlan.h"
#include "exchange/InstalledTables.h"
#include "exchange/TableExport.h"
#include "exchange/TextFiles.h"
#include "exchange/TransponderAttributes.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;

namespace {

// The store after importing the given installed tables as new entries.
TuningTables imported(Kind kind, const std::vector<std::string>& files) {
    TuningTables dm;
    std::vector<ImportedTable> tables;
    for (const std::string& f : files) {
        ImportedTable t = readDvbV5File(std::string(kInstalledTablesFolder) + "/" + f);
        // Name, position and country are taken from the file name and overwrite what the reader
        // left in the table: "dvb-t/at-All" becomes "All (Austria)" with the code AUT. The entry
        // names checked later therefore come from tableName.
        const TableName n = tableName(kind, baseName(f));
        t.name = n.name;
        t.position = n.position;
        t.countryCode = n.countryCode;
        tables.push_back(std::move(t));
    }
    // The plan is made against a store that is still empty, so each table ends up as an entry of
    // its own; the round trip asserts this before it goes on.
    applyImport(dm, planImport(dm, kind, tables));
    return dm;
}

std::vector<int> allEntries(const KindData& d) {
    // The exporters take the entries to write as indices into d.entries, so "everything" has to be
    // spelled out as 0 to size - 1.
    std::vector<int> all;
    for (size_t i = 0; i < d.entries.size(); ++i)
        all.push_back(int(i));
    return all;
}

// Written as DVBv5 and read again, every kind gives the same transponders, comments included, and
// the file names give the entries their names back.
TEST(DvbV5Export, ExportThenImportGivesTheSameRows) {
    struct Case {
        Kind kind;
        std::vector<std::string> files;
    } cases[] = {
        {Kind::Satellite, {"dvb-s/Hotbird-13.0E", "dvb-s/Astra-19.2E", "dvb-s/Hispasat-30.0W"}},
        {Kind::Cable, {"dvb-c/de-Berlin", "dvb-c/at-Vienna"}},
        {Kind::Terrestrial, {"dvb-t/at-All", "dvb-t/uk-Angus"}},
        {Kind::Atsc,
         {"atsc/us-ATSC-center-frequencies-8VSB", "atsc/us-Cable-Standard-center-frequencies-QAM256"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kindDesc(c.kind).name);
        const TuningTables dm = imported(c.kind, c.files);
        const KindData& d = dm.data(c.kind);
        ASSERT_EQ(d.entries.size(), c.files.size());
        TempDir dir;
        const ExportReport report = exportDvbV5(kindDesc(c.kind), d, allEntries(d), dir.file("out"));
        // This has to be an ASSERT: the loop below uses the entry's index for report.files as
        // well, and a shorter list would be read past its end.
        ASSERT_EQ(report.files.size(), d.entries.size());
        EXPECT_TRUE(report.leftOut.empty());
        for (size_t i = 0; i < d.entries.size(); ++i) {
            const EntryRow& e = d.entries[i];
            const ImportedTable back = readDvbV5File(report.files[i]);
            // GoogleTest evaluates the message after << only when the check fails, so front() is
            // not called on an empty list.
            EXPECT_TRUE(back.notes.empty()) << noteText(back.source, back.notes.front());
            // The name makes a full circle through the file name: "19.2E Astra" is written as
            // "Astra-19.2E", and tableName puts the position in front again.
            EXPECT_EQ(tableName(c.kind, baseName(report.files[i])).name, e.texts[kNameSlot]);
            ASSERT_EQ(back.rows.size(), e.transponders.size()) << e.texts[kNameSlot];
            for (size_t r = 0; r < back.rows.size(); ++r) {
                EXPECT_TRUE(sameTransponder(kindDesc(c.kind), back.rows[r], e.transponders[r])) << r;
                EXPECT_EQ(back.rows[r].comment, e.transponders[r].comment);
            }
        }
    }
}

TEST(DvbV5Export, ReportsWhatTheFormatHasNoPlaceFor) {
    TuningTables dm;
    EntryRow e = dm.newEntry(Kind::Satellite);
    e.texts[kNameSlot] = "19.2E Astra";
    // Integer slot 1 of a satellite entry holds the position in tenths of a degree, so 192 appears
    // as "19.2E" in the expected text.
    e.ints.set(1, 192);
    const int index = dm.insertEntry(Kind::Satellite, e);
    const KindDesc& d = kindDesc(Kind::Satellite);
    TransponderRow t = dm.newTransponder(Kind::Satellite);
    // Frequency, symbol rate and polarization have a key in the written text; the other three have
    // none and must show up in the report instead. No "system" is set, and the expected text still
    // names DVBS as the delivery system.
    for (auto [a, v] : {std::pair{"frequency", 11000000},
                        {"symbol_rate", 27500000},
                        {"polarization", 0},
                        {"t2mi_plp_id", 3},
                        {"onid", 1},
                        {"pls_mode", 3}})
        setTransponderAttribute(d, t, a, v);
    dm.insertTransponder(Kind::Satellite, index, t);
    ExportReport report;
    // The call also counts into the report: the "1 transponders" and the left-out attributes that
    // exportReportText prints further down come from here, while the number of entries is passed
    // to it separately.
    const std::string text = dvbv5TableText(d, dm.data(Kind::Satellite).entries[0], report);
    EXPECT_EQ(text, "# satellite: 19.2E Astra\n# position: 19.2E\n\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS\n"
                    "\tFREQUENCY = 11000000\n\tSYMBOL_RATE = 27500000\n\tPOLARIZATION = HORIZONTAL\n");
    // The map is ordered by attribute name, so the report lists onid before t2mi_plp_id although
    // the latter was set first.
    EXPECT_EQ(report.leftOut,
              (std::map<std::string, size_t>{{"onid", 1}, {"pls_mode", 1}, {"t2mi_plp_id", 1}}));
    EXPECT_EQ(exportReportText(report, 1, "/tmp/x"),
              "1 entries with 1 transponders written to /tmp/x.\n"
              "onid has no place in the format; it was left out of 1 transponders.\n"
              "pls_mode has no place in the format; it was left out of 1 transponders.\n"
              "t2mi_plp_id has no place in the format; it was left out of 1 transponders.");
    EXPECT_EQ(dvbv5FileName(d, dm.data(Kind::Satellite).entries[0]), "Astra-19.2E");
}

TEST(CsvExport, QuotesAsRfc4180AndNamesTheCodes) {
    TuningTables dm;
    // The shown language is another: the file keeps the one name of the code.
    dm.codeTables()[codeTableOf(kindDesc(Kind::Cable).transponder, "modulation")].rows = {
        {3, "QAM64", {"", "", "", "QAM-64", ""}}};
    // Index 3 of the five shown names is "QAM-64". The expected CSV has "QAM64", so a writer that
    // used the shown name would fail here.
    dm.codeTables().setLanguage(3);
    EntryRow e = dm.newEntry(Kind::Cable);
    e.texts[kNameSlot] = "Net, \"Big\" one";
    e.texts[kCountrySlot] = "DEU";
    const int index = dm.insertEntry(Kind::Cable, e);
    const KindDesc& d = kindDesc(Kind::Cable);
    TransponderRow t = dm.newTransponder(Kind::Cable);
    setTransponderAttribute(d, t, "frequency", 114000);
    setTransponderAttribute(d, t, "symbol_rate", 6900000);
    setTransponderAttribute(d, t, "modulation", 3);
    t.comment = "two\nlines";
    dm.insertTransponder(Kind::Cable, index, t);
    ExportReport report;
    const std::string csv = csvText(d, dm.data(Kind::Cable), {0}, dm.codeTables(), report);
    // An unset attribute leaves both its value and its name column empty, as for fec_inner, system
    // and inversion. Records end in CR LF, but the line break inside the comment stays a bare LF
    // within its quotes.
    EXPECT_EQ(csv,
              "cable,countrycode,frequency,symbol_rate,fec_inner,fec_inner_name,modulation,modulation_name,"
              "system,system_name,inversion,inversion_name,comment\r\n"
              "\"Net, \"\"Big\"\" one\",DEU,114000,6900000,,,3,QAM64,,,,,\"two\nlines\"\r\n");
    EXPECT_EQ(report.transponders, 1u);
}

TEST(CsvExport, TerrestrialCarriesThePlp) {
    const TuningTables dm = imported(Kind::Terrestrial, {"dvb-t/at-All"});
    ExportReport report;
    const std::string csv =
        csvText(kindDesc(Kind::Terrestrial), dm.data(Kind::Terrestrial), {0}, dm.codeTables(), report);
    const std::string header = csv.substr(0, csv.find("\r\n"));
    EXPECT_NE(header.find(",plp_id"), std::string::npos) << header;
    EXPECT_NE(csv.find("\r\nAll (Austria),AUT,474000000,0,"), std::string::npos);
    // Line ends less the header's give the number of records. A line break inside a quoted comment
    // would be counted too, so this holds only for a table whose comments have none.
    const size_t rows = size_t(std::count(csv.begin(), csv.end(), '\n')) - 1;
    EXPECT_EQ(rows, dm.data(Kind::Terrestrial).entries[0].transponders.size());
}

} // namespace
