/*
 * Checks how the DVBv5 channel-table reader turns text into rows of receiver attributes plus notes
 * about what it could not use. Each reader test builds a small table in memory, passes it to
 * readDvbV5 and looks attributes up by name with transponderAttribute, using the kindDesc of the
 * row's kind. Code tests wrap one varying line in a transponder that is otherwise complete, so a
 * failure points at that line. The others use whole texts to pin down kind selection, line numbers
 * in notes, stream id unpacking, text conversion, rounding and format detection. Nothing is shared
 * between tests except constant tables and helpers.
 */
#include "exchange/DvbV5Reader.h"
#include "exchange/DvbV5Codes.h"
#include "exchange/TransponderAttributes.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using Problem = ImportNote::Problem;

namespace {

// Gives one DELIVERY_SYSTEM spelling per kind, enough for the reader to choose that kind. Other
// spellings of the same kinds, such as DVBS or DVBC/ANNEX_C, are tried in
// DeliverySystemsGiveKindAndSystem.
const char* systemOf(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return "DVBS2";
    case Kind::Cable:
        return "DVBC/ANNEX_A";
    case Kind::Terrestrial:
        return "DVBT";
    case Kind::Atsc:
        return "ATSC";
    }
    // Reached only if the argument holds none of the four enumerators; the switch has no default.
    return "";
}

// One transponder of the kind with the values a receiver needs and one more line.
std::string oneTransponder(Kind kind, const std::string& extra) {
    std::string s =
        "[CHANNEL]\n\tDELIVERY_SYSTEM = " + std::string(systemOf(kind)) + "\n\tFREQUENCY = 11000000\n";
    if (kind == Kind::Satellite || kind == Kind::Cable)
        s += "\tSYMBOL_RATE = 27500000\n";
    // A case may give POLARIZATION again in its extra line. The cases expect HORIZONTAL to yield 0
    // with no note, so the later line has to win over this VERTICAL without complaint.
    if (kind == Kind::Satellite)
        s += "\tPOLARIZATION = VERTICAL\n";
    return s + "\t" + extra + "\n";
}

// One input line and the attribute it must set. The attribute is the receiver's name and depends
// on the kind: MODULATION fills "modulation" for satellite but "constellation" for terrestrial,
// and QAM/16 is 3 for satellite, 1 for cable. An empty code means the value is accepted yet leaves
// the attribute absent, as with CODE_RATE_LP = NONE.
struct CodeCase {
    Kind kind;
    const char* line;
    const char* attribute;
    std::optional<int32_t> code;
};

// Every value of the table, written out once more by hand: a changed code shows here.
const CodeCase kCodes[] = {
    {Kind::Satellite, "POLARIZATION = HORIZONTAL", "polarization", 0},
    {Kind::Satellite, "POLARIZATION = LEFT", "polarization", 2},
    {Kind::Satellite, "POLARIZATION = RIGHT", "polarization", 3},
    {Kind::Satellite, "INNER_FEC = AUTO", "fec_inner", 0},
    {Kind::Satellite, "INNER_FEC = 1/2", "fec_inner", 1},
    {Kind::Satellite, "INNER_FEC = 2/3", "fec_inner", 2},
    {Kind::Satellite, "INNER_FEC = 3/4", "fec_inner", 3},
    {Kind::Satellite, "INNER_FEC = 5/6", "fec_inner", 4},
    {Kind::Satellite, "INNER_FEC = 7/8", "fec_inner", 5},
    {Kind::Satellite, "INNER_FEC = 8/9", "fec_inner", 6},
    {Kind::Satellite, "INNER_FEC = 3/5", "fec_inner", 7},
    {Kind::Satellite, "INNER_FEC = 4/5", "fec_inner", 8},
    {Kind::Satellite, "INNER_FEC = 9/10", "fec_inner", 9},
    {Kind::Satellite, "INNER_FEC = 6/7", "fec_inner", 10},
    {Kind::Satellite, "INNER_FEC = NONE", "fec_inner", 15},
    {Kind::Satellite, "MODULATION = QPSK", "modulation", 1},
    {Kind::Satellite, "MODULATION = PSK/8", "modulation", 2},
    {Kind::Satellite, "MODULATION = QAM/16", "modulation", 3},
    {Kind::Satellite, "MODULATION = APSK/16", "modulation", 4},
    {Kind::Satellite, "MODULATION = APSK/32", "modulation", 5},
    {Kind::Satellite, "MODULATION = QAM/AUTO", "modulation", 0},
    {Kind::Satellite, "INVERSION = OFF", "inversion", 0},
    {Kind::Satellite, "INVERSION = ON", "inversion", 1},
    {Kind::Satellite, "INVERSION = AUTO", "inversion", 2},
    {Kind::Satellite, "ROLLOFF = 35", "rolloff", 0},
    {Kind::Satellite, "ROLLOFF = 25", "rolloff", 1},
    {Kind::Satellite, "ROLLOFF = 20", "rolloff", 2},
    {Kind::Satellite, "ROLLOFF = AUTO", "rolloff", 3},
    {Kind::Satellite, "PILOT = OFF", "pilot", 0},
    {Kind::Satellite, "PILOT = ON", "pilot", 1},
    {Kind::Satellite, "PILOT = AUTO", "pilot", 2},
    {Kind::Satellite, "STREAM_ID = 7", "is_id", 7},
    {Kind::Satellite, "PLS_CODE = 131070", "pls_code", 131070},
    {Kind::Satellite, "PLS_MODE = 0", "pls_mode", 0},
    {Kind::Satellite, "PLS_MODE = GOLD", "pls_mode", 1},
    {Kind::Satellite, "PLS_MODE = COMBO", "pls_mode", 2},
    {Kind::Cable, "INNER_FEC = NONE", "fec_inner", 15},
    {Kind::Cable, "INNER_FEC = 3/4", "fec_inner", 3},
    {Kind::Cable, "MODULATION = QAM/AUTO", "modulation", 0},
    {Kind::Cable, "MODULATION = QAM/16", "modulation", 1},
    {Kind::Cable, "MODULATION = QAM/32", "modulation", 2},
    {Kind::Cable, "MODULATION = QAM/64", "modulation", 3},
    {Kind::Cable, "MODULATION = QAM/128", "modulation", 4},
    {Kind::Cable, "MODULATION = QAM/256", "modulation", 5},
    {Kind::Cable, "INVERSION = ON", "inversion", 1},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 8000000", "bandwidth", 0},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 7000000", "bandwidth", 1},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 6000000", "bandwidth", 2},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 0", "bandwidth", 3},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 5000000", "bandwidth", 4},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 1712000", "bandwidth", 5},
    {Kind::Terrestrial, "BANDWIDTH_HZ = 10000000", "bandwidth", 6},
    {Kind::Terrestrial, "MODULATION = QPSK", "constellation", 0},
    {Kind::Terrestrial, "MODULATION = QAM/16", "constellation", 1},
    {Kind::Terrestrial, "MODULATION = QAM/64", "constellation", 2},
    {Kind::Terrestrial, "MODULATION = QAM/AUTO", "constellation", 3},
    {Kind::Terrestrial, "MODULATION = QAM/256", "constellation", 4},
    {Kind::Terrestrial, "CODE_RATE_HP = 1/2", "code_rate_hp", 0},
    {Kind::Terrestrial, "CODE_RATE_HP = 2/3", "code_rate_hp", 1},
    {Kind::Terrestrial, "CODE_RATE_HP = 3/4", "code_rate_hp", 2},
    {Kind::Terrestrial, "CODE_RATE_HP = 5/6", "code_rate_hp", 3},
    {Kind::Terrestrial, "CODE_RATE_HP = 7/8", "code_rate_hp", 4},
    {Kind::Terrestrial, "CODE_RATE_HP = AUTO", "code_rate_hp", 5},
    {Kind::Terrestrial, "CODE_RATE_HP = 6/7", "code_rate_hp", 6},
    {Kind::Terrestrial, "CODE_RATE_HP = 8/9", "code_rate_hp", 7},
    {Kind::Terrestrial, "CODE_RATE_HP = 3/5", "code_rate_hp", 8},
    {Kind::Terrestrial, "CODE_RATE_HP = 4/5", "code_rate_hp", 9},
    {Kind::Terrestrial, "CODE_RATE_LP = 1/2", "code_rate_lp", 0},
    {Kind::Terrestrial, "CODE_RATE_LP = NONE", "code_rate_lp", std::nullopt},
    {Kind::Terrestrial, "GUARD_INTERVAL = 1/32", "guard_interval", 0},
    {Kind::Terrestrial, "GUARD_INTERVAL = 1/16", "guard_interval", 1},
    {Kind::Terrestrial, "GUARD_INTERVAL = 1/8", "guard_interval", 2},
    {Kind::Terrestrial, "GUARD_INTERVAL = 1/4", "guard_interval", 3},
    {Kind::Terrestrial, "GUARD_INTERVAL = AUTO", "guard_interval", 4},
    {Kind::Terrestrial, "GUARD_INTERVAL = 1/128", "guard_interval", 5},
    {Kind::Terrestrial, "GUARD_INTERVAL = 19/128", "guard_interval", 6},
    {Kind::Terrestrial, "GUARD_INTERVAL = 19/256", "guard_interval", 7},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 2K", "transmission_mode", 0},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 8K", "transmission_mode", 1},
    {Kind::Terrestrial, "TRANSMISSION_MODE = AUTO", "transmission_mode", 2},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 4K", "transmission_mode", 3},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 1K", "transmission_mode", 4},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 16K", "transmission_mode", 5},
    {Kind::Terrestrial, "TRANSMISSION_MODE = 32K", "transmission_mode", 6},
    {Kind::Terrestrial, "HIERARCHY = NONE", "hierarchy_information", 0},
    {Kind::Terrestrial, "HIERARCHY = 1", "hierarchy_information", 1},
    {Kind::Terrestrial, "HIERARCHY = 2", "hierarchy_information", 2},
    {Kind::Terrestrial, "HIERARCHY = 4", "hierarchy_information", 3},
    {Kind::Terrestrial, "HIERARCHY = AUTO", "hierarchy_information", 4},
    {Kind::Terrestrial, "STREAM_ID = 3", "plp_id", 3},
    {Kind::Terrestrial, "INVERSION = OFF", "inversion", 0},
    {Kind::Atsc, "MODULATION = QAM/AUTO", "modulation", 0},
    {Kind::Atsc, "MODULATION = QAM/64", "modulation", 3},
    {Kind::Atsc, "MODULATION = QAM/256", "modulation", 5},
    {Kind::Atsc, "MODULATION = VSB/8", "modulation", 6},
    {Kind::Atsc, "MODULATION = VSB/16", "modulation", 7},
};

TEST(DvbV5Reader, EveryValueHasItsCode) {
    for (const CodeCase& c : kCodes) {
        // Names the input line in any failure, since all cases run through the same assertions.
        SCOPED_TRACE(c.line);
        const ImportedTable t = readDvbV5(oneTransponder(c.kind, c.line), "t");
        // Checked before the row is read, because the lookup below uses the descriptor of the
        // expected kind. A failed ASSERT ends the whole test, so later cases do not run.
        ASSERT_EQ(t.kind, c.kind);
        ASSERT_EQ(t.rows.size(), 1u);
        // Separates a value that is deliberately absent from one that was dropped: a dropped value
        // also leaves the attribute empty but adds a note.
        EXPECT_TRUE(t.notes.empty());
        EXPECT_EQ(transponderAttribute(kindDesc(c.kind), t.rows[0], c.attribute), c.code);
    }
}

// Walks the reader's own key table instead of kCodes and feeds each spelling back through the
// reader. It shows that parser and table agree for every kind, while the handwritten cases above
// fix the numbers themselves.
TEST(DvbV5Reader, EveryTableRowIsCoveredByTheCases) {
    size_t rows = 0;
    for (Kind kind : kAllKinds)
        for (const DvbV5Key& k : dvbv5Keys(kind))
            for (const DvbV5Value& v : k.values) {
                ++rows;
                const std::string line = std::string(k.key) + " = " + v.text;
                const ImportedTable t = readDvbV5(oneTransponder(kind, line), "t");
                ASSERT_EQ(t.rows.size(), 1u) << line;
                const auto got = transponderAttribute(kindDesc(kind), t.rows[0], k.attribute);
                // kLeftAbsent marks a table value that is recognised but stored as no attribute,
                // so the lookup must come back empty and not return the marker.
                if (v.code == kLeftAbsent)
                    EXPECT_EQ(got, std::nullopt) << line;
                else
                    EXPECT_EQ(got, v.code) << line;
            }
    // Without this floor, empty key tables would let the loops above pass without checking
    // anything.
    EXPECT_GT(rows, 80u);
}

// The system name decides two things: the kind of the table and the "system" attribute.
// DVBC/ANNEX_B belongs to the ATSC kind, not cable, and plain ATSC sets no system code. The
// lower-case "dvbt2" shows that case does not matter.
TEST(DvbV5Reader, DeliverySystemsGiveKindAndSystem) {
    struct Case {
        const char* system;
        Kind kind;
        std::optional<int32_t> code;
    } cases[] = {{"DVBS", Kind::Satellite, 0},       {"DVBS2", Kind::Satellite, 1},
                 {"DVBC/ANNEX_A", Kind::Cable, 0},   {"DVBC/ANNEX_C", Kind::Cable, 1},
                 {"DVBT", Kind::Terrestrial, 0},     {"dvbt2", Kind::Terrestrial, 1},
                 {"ATSC", Kind::Atsc, std::nullopt}, {"DVBC/ANNEX_B", Kind::Atsc, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // One text serves all kinds by carrying both SYMBOL_RATE and POLARIZATION, which satellite
        // needs. Notes are not checked here, so the test says nothing about how the extra keys are
        // reported for other kinds.
        const ImportedTable t =
            readDvbV5(std::string("[x]\nDELIVERY_SYSTEM = ") + c.system +
                          "\nFREQUENCY = 12000000\nSYMBOL_RATE = 1000\nPOLARIZATION = HORIZONTAL\n",
                      "t");
        ASSERT_EQ(t.kind, c.kind);
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(transponderAttribute(kindDesc(c.kind), t.rows[0], "system"), c.code);
    }
}

// One text collects many kinds of trouble. The first transponder is satellite and makes the table
// a satellite one, so the DVBT section is skipped. Its bad optional values cost only those values,
// whereas sections four and five lose their whole row for want of a symbol rate.
TEST(DvbV5Reader, ProblemsAreNotedWithTheirLines) {
    const std::string text = "# a comment\n"                  // 1
                             "STRAY = 1\n"                    // 2
                             "[CHANNEL]\n"                    // 3
                             "\tDELIVERY_SYSTEM = DVBS2\n"    // 4
                             "\tFREQUENCY = 11000000 # kHz\n" // 5
                             "\tSYMBOL_RATE = 22000000\n"     // 6
                             "\tPOLARIZATION = VERTICAL\n"    // 7
                             "\tMODULATION = APSK/64\n"       // 8
                             "\tVIDEO_PID = 100\n"            // 9
                             "\tINNER_FEC = x\n"              // 10
                             "\tgarbage\n"                    // 11
                             "[two]\n"                        // 12
                             "\tDELIVERY_SYSTEM = DVBT\n"     // 13
                             "\tFREQUENCY = 474000000\n"      // 14
                             "[three]\n"                      // 15
                             "\tDELIVERY_SYSTEM = ISDBT\n"    // 16
                             "[four]\n"                       // 17
                             "\tDELIVERY_SYSTEM = DVBS\n"     // 18
                             "\tFREQUENCY = 12000000\n"       // 19
                             "[five]\n"                       // 20
                             "\tDELIVERY_SYSTEM = DVBS\n"     // 21
                             "\tFREQUENCY = 12000000\n"       // 22
                             "\tSYMBOL_RATE = 99999999999\n"  // 23
                             "\tPOLARIZATION = HORIZONTAL\n"; // 24
    const ImportedTable t = readDvbV5(text, "list");
    ASSERT_EQ(t.kind, Kind::Satellite);
    ASSERT_EQ(t.rows.size(), 1u); // five lacks its symbol rate once the bad one is left out
    const KindDesc& d = kindDesc(Kind::Satellite);
    EXPECT_EQ(transponderAttribute(d, t.rows[0], "frequency"), 11000000);
    EXPECT_EQ(transponderAttribute(d, t.rows[0], "modulation"), std::nullopt);
    struct Expected {
        long line;
        Problem problem;
        const char* key;
    } expected[] = {{2, Problem::NotTransponderKey, "STRAY"}, {8, Problem::NoCode, "MODULATION"},
                    {9, Problem::UnknownKey, "VIDEO_PID"},    {10, Problem::NoCode, "INNER_FEC"},
                    {11, Problem::NotTransponder, ""},        {13, Problem::OtherKind, "satellites"},
                    {16, Problem::NoKind, "DELIVERY_SYSTEM"}, {17, Problem::Missing, "SYMBOL_RATE"},
                    {20, Problem::Missing, "SYMBOL_RATE"},    {23, Problem::NotNumber, "SYMBOL_RATE"}};
    // Must stop the test on a mismatch, since the loop indexes expected by the number of notes.
    ASSERT_EQ(t.notes.size(), std::size(expected));
    for (size_t i = 0; i < t.notes.size(); ++i) {
        EXPECT_EQ(t.notes[i].line, expected[i].line) << i;
        EXPECT_EQ(t.notes[i].problem, expected[i].problem) << i;
        EXPECT_EQ(t.notes[i].key, expected[i].key) << i;
    }
    EXPECT_EQ(
        noteText(t.source, t.notes[1]),
        "list, line 8: MODULATION = APSK/64 has no code in the receiver's files; the value was left out.");
    EXPECT_EQ(noteText(t.source, t.notes[5]),
              "list, line 13: a transponder of terrestrial among those of satellites; it was skipped.");
}

TEST(DvbV5Reader, PackedStreamIdGivesItsPls) {
    // is_id 5, PLS code 131070, mode Gold, as the Linux DVB API packs them.
    const int64_t packed = 5 | (int64_t(131070) << 8) | (int64_t(1) << 26);
    // The id sits in the low 8 bits, the PLS code in the 18 bits above and the mode from bit 26.
    // Here that gives 5 + 33553920 + 67108864 = 100662789, and one STREAM_ID line must fill three
    // attributes.
    const ImportedTable t =
        readDvbV5(oneTransponder(Kind::Satellite, "STREAM_ID = " + std::to_string(packed)), "t");
    ASSERT_EQ(t.rows.size(), 1u);
    const KindDesc& d = kindDesc(Kind::Satellite);
    EXPECT_EQ(transponderAttribute(d, t.rows[0], "is_id"), 5);
    EXPECT_EQ(transponderAttribute(d, t.rows[0], "pls_code"), 131070);
    EXPECT_EQ(transponderAttribute(d, t.rows[0], "pls_mode"), 1);
    // Found by fuzz_dvbv5_table: a packed mode 3 is no PLS mode; it is noted, not kept.
    const int64_t mode3 = 128 | (int64_t(158880) << 8) | (int64_t(3) << 26);
    // The packed value is 242000000. The code 158880 fits its 18 bits, so the mode is exactly 3.
    // Only the mode is refused; the row and the id 128 stay.
    const ImportedTable odd =
        readDvbV5(oneTransponder(Kind::Satellite, "STREAM_ID = " + std::to_string(mode3)), "t");
    EXPECT_EQ(transponderAttribute(d, odd.rows.at(0), "is_id"), 128);
    EXPECT_EQ(transponderAttribute(d, odd.rows.at(0), "pls_mode"), std::nullopt);
    ASSERT_EQ(odd.notes.size(), 1u);
    EXPECT_EQ(odd.notes[0].problem, Problem::NoCode);
    EXPECT_EQ(odd.notes[0].line, 6);
    // "No stream" leaves the id absent.
    const ImportedTable none = readDvbV5(oneTransponder(Kind::Satellite, "STREAM_ID = 4294967295"), "t");
    // 4294967295 is 32 bits all set. Unpacked like the others it would give id 255, so it has to
    // be recognised before the fields are split. It is a normal value, hence no note.
    EXPECT_EQ(transponderAttribute(d, none.rows.at(0), "is_id"), std::nullopt);
    EXPECT_TRUE(none.notes.empty());
}

TEST(DvbV5Reader, SectionNamesBecomeCommentsAndOtherBytesUtf8) {
    const ImportedTable t =
        readDvbV5("[C60- BBC \xC4ngebo]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 785833000\n\n[CHANNEL]\n"
                  "DELIVERY_SYSTEM = DVBT\r\nFREQUENCY = 800000000\r\n",
                  "t");
    ASSERT_EQ(t.rows.size(), 2u);
    // The single byte C4 is Ä in Latin-1 and becomes the two bytes C3 84 in UTF-8. The hex escapes
    // end at "n" because that is no hex digit; a following letter from a to f would be taken into
    // the escape.
    EXPECT_EQ(t.rows[0].comment, "C60- BBC \xC3\x84ngebo");
    // CHANNEL is treated as a generic section name and gives no comment.
    EXPECT_TRUE(t.rows[1].comment.empty());
    // This section ends its lines with CR LF, so the carriage return must not spoil the system
    // name or the number. Terrestrial frequencies stay in hertz, unlike the cable ones below.
    EXPECT_EQ(transponderAttribute(kindDesc(Kind::Terrestrial), t.rows[1], "centre_frequency"), 800000000);
}

// Found by fuzz_dvbv5_table: a negative cable frequency rounded towards zero read back 1 kHz off.
TEST(DvbV5Reader, CableHertzRoundTheSameWayOnBothSides) {
    // Covers a negative whole kilohertz, halves of both signs and a remainder just under a half.
    for (const char* hz : {"-426000000", "-425999500", "425999500", "114000499"}) {
        SCOPED_TRACE(hz);
        const ImportedTable t = readDvbV5(std::string("[x]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = ") +
                                              hz + "\nSYMBOL_RATE = 1\n",
                                          "t");
        ASSERT_EQ(t.rows.size(), 1u);
        const int32_t khz = *transponderAttribute(kindDesc(Kind::Cable), t.rows[0], "frequency");
        // Writes the kilohertz back as hertz and reads them again, which must change nothing.
        // Adding 500 and dividing towards zero would turn -426000000 into -425999. The product is
        // widened first because a 32-bit one overflows above 2147483 kHz.
        const ImportedTable back = readDvbV5("[x]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = " +
                                                 std::to_string(int64_t(khz) * 1000) + "\nSYMBOL_RATE = 1\n",
                                             "t");
        EXPECT_EQ(transponderAttribute(kindDesc(Kind::Cable), back.rows.at(0), "frequency"), khz);
    }
    // The loop proves only that both readings agree, so this fixes an actual result: the negative
    // half goes away from zero, to -426000 and not -425999.
    EXPECT_EQ(transponderAttribute(kindDesc(Kind::Cable),
                                   readDvbV5("[x]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = -425999500\n"
                                             "SYMBOL_RATE = 1\n",
                                             "t")
                                       .rows.at(0),
                                   "frequency"),
              -426000);
}

// Detection must work with a comment ahead of the first section, an indented key and lower-case
// spelling.
TEST(DvbV5Reader, TellsTablesFromLists) {
    EXPECT_TRUE(looksLikeDvbV5("# x\n[CHANNEL]\n  delivery_system = DVBS\n"));
    // Bracketed sections and key=value lines are not enough to count as a DVBv5 table: this list
    // has both but no DELIVERY_SYSTEM key.
    EXPECT_FALSE(looksLikeDvbV5("[SATTYPE]\n1=0192\n2=Astra\n[DVB]\n0=1\n1=10714,H,22000,56\n"));
}

} // namespace
