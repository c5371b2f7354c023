// The installed initial-tuning tables (Debian's dtv-scan-tables) read as the receiver's transponders,
// checked against what a plain line-by-line look at the same file finds.
#include "exchange/DvbV5Reader.h"
#include "exchange/InstalledTables.h"
#include "exchange/TransponderAttributes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace velmora;

namespace {

const std::string kTables = kInstalledTablesFolder;

// Each section of a table as its KEY -> VALUE pairs: a line that starts with "[" opens one, and
// a line "KEY = VALUE" gives the first word after the "=", up to a blank or "#".
std::vector<std::map<std::string, std::string>> sections(const std::string& path) {
    // A file that cannot be opened yields no lines and thus an empty result, not an error. A
    // comparison of sizes alone would then pass if the reader under test found nothing either.
    std::ifstream in(path);
    std::vector<std::map<std::string, std::string>> result;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, eq, value;
        // Extraction fails on an empty or blank line, which is skipped before key[0] is looked at.
        if (!(words >> key))
            continue;
        if (key[0] == '[') {
            result.emplace_back();
            continue;
        }
        // The conditions run from left to right and read eq and value only for a line that may be
        // a pair. Testing result.empty() also drops pairs ahead of the first section, for which
        // result.back() below would have no element.
        if (key[0] == '#' || result.empty() || !(words >> eq) || eq != "=" || !(words >> value))
            continue;
        // Without a "#" find gives npos and substr keeps the whole word; "8VSB#x" would be cut to
        // "8VSB". A key repeated within a section keeps its last value.
        result.back()[key] = value.substr(0, value.find('#'));
    }
    return result;
}

std::optional<int32_t> attr(const ImportedTable& t, size_t row, const char* name) {
    // Attribute names are looked up for the kind the table was read as, so the tests assert t.kind
    // first. at() throws for a missing row instead of reading past the end.
    return transponderAttribute(kindDesc(t.kind), t.rows.at(row), name);
}

class RealTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so a missing
        // package shows as this one message and not as a series of failed comparisons.
        ASSERT_TRUE(std::filesystem::is_directory(kTables))
            << "the tests need Debian's dtv-scan-tables (scripts/install-deps.sh installs it)";
    }
};

TEST_F(RealTables, AustriaGivesDvbT2TranspondersOnPlp1) {
    const std::string path = kTables + "/dvb-t/at-All";
    const auto expected = sections(path);
    const ImportedTable t = readDvbV5File(path);
    ASSERT_EQ(t.kind, Kind::Terrestrial);
    // With no sections the sizes could agree at 0 and the loop would check nothing.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(t.rows.size(), expected.size());
    EXPECT_TRUE(t.notes.empty()) << noteText(t.source, t.notes.front());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Terrestrial frequencies stay in Hz as in the file, so there is no scaling here, unlike
        // in the cable test below.
        EXPECT_EQ(attr(t, i, "centre_frequency"), std::stoll(expected[i].at("FREQUENCY")));
        EXPECT_EQ(attr(t, i, "system"), 1); // DVB-T2
        EXPECT_EQ(attr(t, i, "plp_id"), 1);
        EXPECT_EQ(attr(t, i, "bandwidth"), 0);         // 8 MHz
        EXPECT_EQ(attr(t, i, "constellation"), 3);     // QAM/AUTO
        EXPECT_EQ(attr(t, i, "transmission_mode"), 2); // AUTO
        EXPECT_EQ(attr(t, i, "guard_interval"), 4);    // AUTO
        EXPECT_EQ(attr(t, i, "hierarchy_information"), 4);
        EXPECT_EQ(attr(t, i, "inversion"), 2);
    }
}

TEST_F(RealTables, AtscCentreFrequenciesAre8Vsb) {
    const std::string path = kTables + "/atsc/us-ATSC-center-frequencies-8VSB";
    const auto expected = sections(path);
    const ImportedTable t = readDvbV5File(path);
    ASSERT_EQ(t.kind, Kind::Atsc);
    ASSERT_EQ(t.rows.size(), expected.size());
    EXPECT_GT(t.rows.size(), 50u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(attr(t, i, "frequency"), std::stoll(expected[i].at("FREQUENCY")));
        EXPECT_EQ(attr(t, i, "modulation"), 6);        // 8VSB
        EXPECT_EQ(attr(t, i, "system"), std::nullopt); // ATSC is what the receiver assumes
    }
}

TEST_F(RealTables, UsCableQamPlanIsAtscSystemAnnexB) {
    const std::string path = kTables + "/atsc/us-Cable-Standard-center-frequencies-QAM256";
    const auto expected = sections(path);
    const ImportedTable t = readDvbV5File(path);
    ASSERT_EQ(t.kind, Kind::Atsc);
    ASSERT_EQ(t.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // This cable plan has the same kind as the 8VSB table above. The system tells them apart:
        // it is 1 here and unset there.
        EXPECT_EQ(attr(t, i, "system"), 1);
        EXPECT_EQ(attr(t, i, "modulation"), 5); // QAM256
    }
}

TEST_F(RealTables, HotbirdKeepsItsMultistreamTransponders) {
    const std::string path = kTables + "/dvb-s/Hotbird-13.0E";
    const auto expected = sections(path);
    const ImportedTable t = readDvbV5File(path);
    ASSERT_EQ(t.kind, Kind::Satellite);
    ASSERT_EQ(t.rows.size(), expected.size());
    // Counts the sections that take the STREAM_ID branch. Without the check at the end, a table
    // with no such section would pass without the stream attributes ever being compared.
    size_t streams = 0;
    const std::map<std::string, int> polar{{"HORIZONTAL", 0}, {"VERTICAL", 1}, {"LEFT", 2}, {"RIGHT", 3}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        EXPECT_EQ(attr(t, i, "frequency"), std::stoll(e.at("FREQUENCY")));
        EXPECT_EQ(attr(t, i, "symbol_rate"), std::stoll(e.at("SYMBOL_RATE")));
        // at() throws for a polarization word that is not in the map, so an unexpected spelling
        // fails the test.
        EXPECT_EQ(attr(t, i, "polarization"), polar.at(e.at("POLARIZATION")));
        // DVB-S is expected as a stored 0 here, not as an unset attribute.
        EXPECT_EQ(attr(t, i, "system"), e.at("DELIVERY_SYSTEM") == "DVBS2" ? 1 : 0);
        if (e.count("STREAM_ID")) {
            ++streams;
            EXPECT_EQ(attr(t, i, "is_id"), std::stoi(e.at("STREAM_ID")));
            // Relies on each section with a STREAM_ID having a PLS_CODE too; at() throws if one
            // does not.
            EXPECT_EQ(attr(t, i, "pls_code"), std::stoi(e.at("PLS_CODE")));
        } else {
            EXPECT_EQ(attr(t, i, "is_id"), std::nullopt);
        }
    }
    EXPECT_GE(streams, 4u);
}

TEST_F(RealTables, BerlinCableFrequenciesBecomeKilohertz) {
    const std::string path = kTables + "/dvb-c/de-Berlin";
    const auto expected = sections(path);
    const ImportedTable t = readDvbV5File(path);
    ASSERT_EQ(t.kind, Kind::Cable);
    ASSERT_EQ(t.rows.size(), expected.size());
    const std::map<std::string, int> qam{
        {"QAM/16", 1}, {"QAM/32", 2}, {"QAM/64", 3}, {"QAM/128", 4}, {"QAM/256", 5}};
    for (size_t i = 0; i < expected.size(); ++i) {
        // The file has Hz and the row kHz, so 114000000 would become 114000; the integer division
        // drops anything below 1 kHz. The symbol rate has the same unit on both sides.
        EXPECT_EQ(attr(t, i, "frequency"), std::stoll(expected[i].at("FREQUENCY")) / 1000);
        EXPECT_EQ(attr(t, i, "symbol_rate"), std::stoll(expected[i].at("SYMBOL_RATE")));
        EXPECT_EQ(attr(t, i, "modulation"), qam.at(expected[i].at("MODULATION")));
        EXPECT_EQ(attr(t, i, "system"), 0);
    }
}

// Every installed table of the four kinds reads without a skipped transponder: the code table
// holds every value they use.
TEST_F(RealTables, EveryInstalledTableReadsWhole) {
    const auto tables = installedTables();
    std::map<Kind, size_t> perKind;
    for (const InstalledTable& it : tables) {
        ++perKind[it.kind];
        const ImportedTable t = readDvbV5File(it.path);
        // Each section stands for one transponder, so a reader that skips one ends up with fewer
        // rows than sections.
        const size_t expected = sections(it.path).size();
        EXPECT_EQ(t.rows.size(), expected) << it.path;
        // The kind is compared only for a table that has rows.
        if (!t.rows.empty()) {
            EXPECT_EQ(t.kind, it.kind) << it.path;
        }
        // A key the reader does not know is tolerated, as the row is still there. Any other
        // problem would mean that a value or a transponder was lost.
        for (const ImportNote& n : t.notes)
            EXPECT_EQ(n.problem, ImportNote::Problem::UnknownKey) << noteText(t.source, n);
    }
    for (Kind kind : kAllKinds) {
        // The files are counted straight from the folder, so a table that installedTables() misses
        // shows up as a difference. The iterator does not descend into subfolders.
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(kTables + "/" +
                                                                 (kind == Kind::Satellite ? "dvb-s"
                                                                  : kind == Kind::Cable   ? "dvb-c"
                                                                  : kind == Kind::Atsc    ? "atsc"
                                                                                          : "dvb-t")))
            files += e.is_regular_file() ? 1 : 0;
        // Indexing the map adds a 0 for a kind without tables, so the comparison also works when
        // none was listed.
        EXPECT_EQ(perKind[kind], files) << kindDesc(kind).name;
    }
}

} // namespace
