/*
 * Checks the reader of satellite lists in INI form, where [SATTYPE] gives position and name and
 * [DVB] gives numbered lines of comma-separated fields. The lists are passed as text, and the
 * result is a table of rows together with notes. A line that cannot become a transponder leaves a
 * note and no row, while a single field that is not understood leaves a note and the row stays.
 * Rows are queried by attribute name, and an attribute that was not given reads as nullopt, not as
 * 0.
 */
#include "exchange/IniListReader.h"
#include "exchange/TransponderAttributes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace velmora;
using Problem = ImportNote::Problem;

namespace {

std::optional<int32_t> attr(const TransponderRow& row, const char* name) {
    return transponderAttribute(kindDesc(Kind::Satellite), row, name);
}

TEST(IniListReader, ReadsPositionNameAndTheFourFields) {
    const ImportedTable t = readIniList("[SATTYPE]\r\n1=0192\r\n2=Astra 1KR/1L/1M/1N\r\n\r\n[DVB]\r\n0=2\r\n"
                                        "1=10714,H,22000,56\r\n2=10729.5,V,22000,0\r\n",
                                        "0192.ini");
    EXPECT_EQ(t.kind, Kind::Satellite);
    EXPECT_EQ(t.position, 192);
    EXPECT_EQ(t.name, "19.2E Astra 1KR/1L/1M/1N");
    ASSERT_EQ(t.rows.size(), 2u);
    // The entry 0= states how many lines follow; 2 agrees with the two lines here, so there is no
    // note about the count.
    EXPECT_TRUE(t.notes.empty());
    // The list has MHz and thousands of symbols per second, the row kHz and symbols per second:
    // 10714 becomes 10714000, 10729.5 becomes 10729500 and 22000 becomes 22000000.
    EXPECT_EQ(attr(t.rows[0], "frequency"), 10714000);
    EXPECT_EQ(attr(t.rows[0], "polarization"), 0);
    EXPECT_EQ(attr(t.rows[0], "symbol_rate"), 22000000);
    // The digits 56 mean 5/6, which is stored as code 4.
    EXPECT_EQ(attr(t.rows[0], "fec_inner"), 4);
    EXPECT_EQ(attr(t.rows[1], "frequency"), 10729500);
    EXPECT_EQ(attr(t.rows[1], "fec_inner"), 0);
    // Four fields say nothing about the system. It must stay unset, since 0 would state DVB-S.
    EXPECT_EQ(attr(t.rows[1], "system"), std::nullopt);
}

TEST(IniListReader, WestPositionsCountFrom3600) {
    const ImportedTable t = readIniList("[SATTYPE]\n1=3300\n2=Hispasat\n[DVB]\n0=0\n", "x.ini");
    // Positions to the west are written as 3600 less the tenths of a degree: 3300 - 3600 = -300,
    // which is 30.0W.
    EXPECT_EQ(t.position, -300);
    EXPECT_EQ(t.name, "30.0W Hispasat");
}

// The spellings of the fields after the FEC that listing sites use.
TEST(IniListReader, TakesTheCommonVariantsAfterTheFec) {
    struct Case {
        const char* line;
        // Holds just the attributes a line is meant to show; others in the row are not compared.
        // PLS without a mode word gives the same mode as GOLD, which is 1, while ROOT gives 0 and
        // COMBO 2. MIS, ISI, STREAM and a bare whole number all set is_id.
        std::map<std::string, int32_t> values;
    } cases[] = {
        {"11778,V,27500,23,S2,8PSK", {{"fec_inner", 2}, {"system", 1}, {"modulation", 2}}},
        {"11778,V,27500,34,DVB-S2,8PSK", {{"fec_inner", 3}, {"system", 1}, {"modulation", 2}}},
        {"11778,V,27500,34,DVB-S,QPSK", {{"system", 0}, {"modulation", 1}}},
        {"11778,V,27500,910,DVBS2,16APSK", {{"fec_inner", 9}, {"system", 1}, {"modulation", 4}}},
        {"11778,V,27500,89,S2,32APSK", {{"fec_inner", 6}, {"modulation", 5}}},
        {"11778,L,27500,78,S", {{"fec_inner", 5}, {"polarization", 2}, {"system", 0}}},
        {"11778,R,27500,35,S2,8PSK,0.20", {{"fec_inner", 7}, {"polarization", 3}, {"rolloff", 2}}},
        {"11778,V,27500,45,S2,8PSK,RO 0.25,PILOT ON", {{"fec_inner", 8}, {"rolloff", 1}, {"pilot", 1}}},
        {"11778,V,27500,12,S2,8PSK,5", {{"fec_inner", 1}, {"is_id", 5}}},
        {"11778,V,27500,23,S2,8PSK,MIS 4,PLS GOLD 131070",
         {{"is_id", 4}, {"pls_code", 131070}, {"pls_mode", 1}}},
        {"11778,V,27500,23,S2,8PSK,ISI:7,ROOT 1", {{"is_id", 7}, {"pls_code", 1}, {"pls_mode", 0}}},
        {"11778,V,27500,23,S2,8PSK,STREAM 9,PLS:COMBO:3", {{"is_id", 9}, {"pls_code", 3}, {"pls_mode", 2}}},
        {"11778,V,27500,23,S2,8PSK,PLS 8", {{"pls_code", 8}, {"pls_mode", 1}}},
        {"11778,V,27500", {{"fec_inner", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The list has neither [SATTYPE] nor a 0= count, and the check for empty notes below shows
        // that leaving them out is accepted silently.
        const ImportedTable t = readIniList(std::string("[DVB]\n1=") + c.line + "\n", "x.ini");
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_TRUE(t.notes.empty()) << noteText(t.source, t.notes.front());
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(attr(t.rows[0], name.c_str()), value) << name;
    }
}

TEST(IniListReader, NotesWhatItDoesNotUnderstand) {
    const ImportedTable t = readIniList("[SATTYPE]\n1=0130\n2=Hotbird\n[DVB]\n0=4\n"
                                        "1=10719,V,27500,56,S2,9PSK,T2MI\n" // line 6: fields 6 and 7
                                        "2=10723,X,29900,34\n"              // line 7: no polarization
                                        "3=10758,V,27500,11\n"              // line 8: FEC 11
                                        "4=10775,H\n",                      // line 9: too short
                                        "0130.ini");
    ASSERT_EQ(t.rows.size(), 2u);
    struct Expected {
        long line;
        Problem problem;
        const char* key;
        const char* value;
    } expected[] = {{6, Problem::UnknownField, "6", "9PSK"},
                    {6, Problem::UnknownField, "7", "T2MI"},
                    {7, Problem::NotTransponder, "", "10723,X,29900,34"},
                    {8, Problem::UnknownField, "4", "11"},
                    {9, Problem::NotTransponder, "", "10775,H"}};
    // Stops the test on a differing count, since the loop indexes expected by the number of notes.
    ASSERT_EQ(t.notes.size(), std::size(expected));
    for (size_t i = 0; i < t.notes.size(); ++i) {
        EXPECT_EQ(t.notes[i].line, expected[i].line) << i;
        EXPECT_EQ(t.notes[i].problem, expected[i].problem) << i;
        EXPECT_EQ(t.notes[i].key, expected[i].key) << i;
        EXPECT_EQ(t.notes[i].value, expected[i].value) << i;
    }
    EXPECT_EQ(noteText(t.source, t.notes[0]),
              "0130.ini, line 6: field 6 \"9PSK\" was not understood; it was left out.");
}

// Found by fuzz_ini_list: a frequency of more MHz than 32 bits hold in kHz overflowed.
TEST(IniListReader, AnOversizedNumberIsNoLine) {
    // Attribute values are 32-bit. The symbol rate 9999999999 exceeds 2147483647 even before it is
    // multiplied by 1000, and either number being too large costs the whole line, not just the
    // field.
    const ImportedTable t =
        readIniList("[DVB]\n1=44444444444444446,H,27500\n2=10714,H,9999999999\n", "x.ini");
    EXPECT_TRUE(t.rows.empty());
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_EQ(t.notes[0].problem, Problem::NotTransponder);
    EXPECT_EQ(t.notes[1].problem, Problem::NotTransponder);
}

TEST(IniListReader, ACountThatDiffersIsNoted) {
    const ImportedTable t = readIniList("[DVB]\n0=3\n1=10714,H,22000,56\n", "x.ini");
    // The one transponder line is itself valid, so the differing count is the only thing to note.
    ASSERT_EQ(t.notes.size(), 1u);
    EXPECT_EQ(t.notes[0].problem, Problem::CountDiffers);
    EXPECT_EQ(noteText(t.source, t.notes[0]),
              "x.ini: the count of the list (3) differs from the transponder lines found (1).");
}

} // namespace
