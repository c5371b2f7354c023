// Every attribute the receiver's own reader takes has a column of its kind, so that it can be seen
// and edited; the new ones read, save and read back; and the attributes without a column are shown
// and taken back as name="value" pairs.

#include "ColumnSlots.h"
#include "TempDir.h"
#include "store/OtherAttributes.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

// One table check: when transponder is true the attributes are looked up in the kind's transponder
// table, otherwise in its entry table. A kind therefore stands in the list twice, once for each
// table.
struct ReadByReceiver {
    Kind kind;
    bool transponder;
    std::vector<const char*> attributes;
};

// What the receiver reads, kind by kind (its entries and its transponders).
const ReadByReceiver kReceiverReads[] = {
    {Kind::Satellite, false, {"name", "position", "flags"}},
    {Kind::Satellite,
     true,
     {"frequency", "symbol_rate", "polarization", "fec_inner", "system", "modulation", "inversion", "rolloff",
      "pilot", "is_id", "pls_mode", "pls_code", "t2mi_plp_id", "t2mi_pid", "tsid", "onid"}},
    {Kind::Cable, false, {"name", "flags", "countrycode"}},
    {Kind::Cable, true, {"frequency", "symbol_rate", "modulation", "fec_inner", "inversion", "system"}},
    {Kind::Terrestrial, false, {"name", "flags", "countrycode"}},
    {Kind::Terrestrial,
     true,
     {"centre_frequency", "bandwidth", "constellation", "code_rate_hp", "code_rate_lp", "guard_interval",
      "transmission_mode", "hierarchy_information", "inversion", "system", "plp_id"}},
    {Kind::Atsc, false, {"name", "flags"}},
    {Kind::Atsc, true, {"frequency", "modulation", "inversion", "system"}},
};

} // namespace

TEST(ReceiverColumns, EveryAttributeTheReceiverReadsHasAColumn) {
    for (const ReadByReceiver& r : kReceiverReads) {
        const KindDesc& desc = kindDesc(r.kind);
        const TableDesc& table = r.transponder ? desc.transponder : desc.entry;
        for (const char* attribute : r.attributes) {
            // The lookup goes by the XML attribute name, not the column name, and gives null when
            // no column carries that attribute. The ASSERT ends the test there, because the next
            // lines read through the pointer.
            const ColumnDesc* column = findColumnByAttribute(table, attribute);
            ASSERT_NE(column, nullptr) << desc.name << " " << attribute;
            // A code column has a code table, and its lookup shows the name.
            if (column->codeTable != CodeTableId::None) {
                // A code column and the Lookup column that shows its name are tied only by sharing
                // a slot. So the whole table is searched for a Lookup column with this slot; its
                // position does not matter.
                bool shown = false;
                for (const ColumnDesc& c : table.columns)
                    shown = shown || (c.type == ColumnType::Lookup && c.slot == column->slot);
                // EXPECT and not ASSERT, so that one run reports each code column that lacks its
                // Lookup column.
                EXPECT_TRUE(shown) << desc.name << " " << attribute;
            }
        }
    }
}

// Each case loads a file with one transponder, checks the values by column name, saves, and then
// does the same with the saved file. The second round proves that what the save wrote is also what
// the load understands.
TEST(ReceiverColumns, TheNewColumnsReadSaveAndReadBack) {
    struct Case {
        Kind kind;
        const char* xml;
        // Pairs of column name and expected number. The names are those of the table, such as
        // TPlpId for the attribute plp_id.
        std::vector<std::pair<const char*, int32_t>> values;
        // Text the saved file must hold as it stands. The Atsc case spans two attributes, so it
        // also fixes their order: system before inversion.
        const char* written;
    };
    const Case cases[] = {
        {Kind::Terrestrial,
         "<locations><terrestrial name=\"T\"><transponder centre_frequency=\"474000000\" system=\"1\" "
         "plp_id=\"3\"/></terrestrial></locations>",
         {{"TPlpId", 3}, {"TSystem", 1}},
         "plp_id=\"3\""},
        {Kind::Cable,
         "<cables><cable name=\"C\"><transponder frequency=\"346000\" symbol_rate=\"6900000\" "
         "inversion=\"1\" "
         "system=\"1\"/></cable></cables>",
         {{"CInversion", 1}, {"CSystem", 1}},
         "inversion=\"1\""},
        {Kind::Atsc,
         "<locations><atsc name=\"A\"><transponder frequency=\"57000000\" modulation=\"6\" system=\"1\" "
         "inversion=\"0\"/></atsc></locations>",
         {{"ASystem", 1}, {"AInversion", 0}},
         "system=\"1\" inversion=\"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kindDesc(c.kind).name);
        TempDir dir;
        const std::string in = dir.write("in.xml", std::string("<?xml version=\"1.0\"?>\n") + c.xml);
        // Round 0 reads in.xml and writes out.xml; round 1 reads that out.xml and writes over it.
        for (int round = 0; round < 2; ++round) {
            // A new object in each round, so that a value seen in round 1 can only come from the
            // saved file.
            TuningTables dm;
            dm.load(c.kind, round == 0 ? in : dir.file("out.xml"));
            const TransponderRow& row = dm.data(c.kind).entries.at(0).transponders.at(0);
            for (const auto& [column, value] : c.values) {
                const int slot = test::transponderSlot(c.kind, column);
                // Presence is checked apart from the value, because a stored 0 differs from an
                // absent one: AInversion is expected to be there and to be 0.
                ASSERT_TRUE(row.ints.has(slot)) << column;
                EXPECT_EQ(row.ints.get(slot), value) << column;
            }
            // Nothing of it is left for the attributes without a column.
            EXPECT_EQ(row.extra, "");
            dm.save(c.kind, dir.file("out.xml"));
            EXPECT_NE(readFile(dir.file("out.xml")).find(c.written), std::string::npos);
        }
    }
}

TEST(OtherAttributes, TypedPairsAreTakenInTheKeptFormOrRefusedWithTheirPart) {
    using Reason = OtherAttributesProblem::Reason;
    // The table decides which names are refused: plp_id has a column among the terrestrial
    // transponders, so typing it as a further attribute gives HasAColumn.
    const TableDesc& table = kindDesc(Kind::Terrestrial).transponder;
    struct Case {
        const char* typed;
        Reason reason;
        const char* result; // the kept form, or the part a refusal names
    };
    // The kept form puts one blank before each pair, uses double quotes and drops other white
    // space between the parts. So a='1', a tab and b = "x y" become a="1" b="x y" with a blank in
    // front. Character references are resolved first: &#233; turns into the two UTF-8 bytes C3 A9
    // and &#x41; into A, while &lt; stays escaped.
    const Case cases[] = {
        {"", Reason::None, ""},
        {"   ", Reason::None, ""},
        {"note=\"a&amp;b\"", Reason::None, " note=\"a&amp;b\""},
        {"  a='1'\tb = \"x y\"  ", Reason::None, " a=\"1\" b=\"x y\""},
        // Single quotes may hold double ones; the kept form escapes them.
        {"q='say \"hi\"'", Reason::None, " q=\"say &quot;hi&quot;\""},
        {"c=\"&#233;&#x41;&lt;\"", Reason::None,
         " c=\"\xC3\xA9"
         "A&lt;\""},
        {"x:y=\"1\"", Reason::None, " x:y=\"1\""},
        {"note", Reason::NotAPair, "note"},
        {"note=1", Reason::NotAPair, "note=1"},
        {"a=\"1\"b=\"2\"", Reason::NotAPair, "a=\"1\"b=\"2\""},
        {"a=\"1", Reason::NotAPair, "a=\"1"},
        {"a=\"<\"", Reason::NotAPair, "a=\"<\""},
        {"a=\"x & y\"", Reason::NotAPair, "a=\"x & y\""},
        {"a=\"&#0;\"", Reason::NotAPair, "a=\"&#0;\""},
        {"1a=\"1\"", Reason::NotAPair, "1a=\"1\""},
        {"ok=\"1\" plp_id=\"2\"", Reason::HasAColumn, "plp_id"},
        {"a=\"1\" a=\"2\"", Reason::Twice, "a"},
    };
    for (const Case& c : cases) {
        // The marker text shows whether a refusal writes to the output, which it must not do, even
        // when an earlier pair such as ok="1" was fine.
        std::string out = "untouched";
        OtherAttributesProblem problem;
        const bool taken = parseOtherAttributes(table, c.typed, out, problem);
        EXPECT_EQ(taken, c.reason == Reason::None) << c.typed;
        EXPECT_EQ(problem.reason, c.reason) << c.typed;
        if (taken)
            EXPECT_EQ(out, c.result) << c.typed;
        else {
            EXPECT_EQ(out, "untouched") << c.typed;
            // On a refusal the part is what the user gets to see: the whole faulty piece for
            // NotAPair, and only the attribute name for HasAColumn and Twice.
            EXPECT_EQ(problem.part, c.result) << c.typed;
        }
    }
    // Shown as typed back: the kept form without its first blank, and read again the same.
    EXPECT_EQ(otherAttributesText(" a=\"1\" b=\"&amp;\""), "a=\"1\" b=\"&amp;\"");
    std::string again;
    OtherAttributesProblem problem;
    ASSERT_TRUE(parseOtherAttributes(table, otherAttributesText(" a=\"1\" b=\"&amp;\""), again, problem));
    EXPECT_EQ(again, " a=\"1\" b=\"&amp;\"");
}
