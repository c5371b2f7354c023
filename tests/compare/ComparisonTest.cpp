/*
 * Parses two small file bodies into tables with readBody, runs compareTables on them and holds the
 * result against expected counts. The table of cases covers the summary, once with mine and theirs
 * as given and once swapped; the single tests after it look at the rows behind the counts. A
 * Comparison names its rows by index into the two tables it was made from, so those tests keep
 * both tables and look the rows up there. Differences come back in sort order, whichever side they
 * stem from.
 */
#include "compare/Comparison.h"
#include "compare/CompareFixtures.h"
#include "compare/Meaning.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

// One pair of file bodies and the summary it must give. The cases fill this struct by position and
// nine of the fields are plain counts, so a field moved or put in between shifts the numbers of
// each case without a compile error.
struct PairCase {
    const char* name;
    Kind kind;
    std::string mine, theirs;
    // Largest frequency distance at which two rows still pair, the limit included. With 2000,
    // 10744000 and 10746000 are one changed row, while 10746001 is 2001 away and gives one row
    // added and one removed.
    int64_t tolerance;
    // Expected summary.
    size_t entriesAdded, entriesRemoved, entriesRenamed, entriesChanged;
    // Transponder counts. Rows that come or go with a whole entry count here too: a new satellite
    // with two transponders is 1 entry added and 2 rows added.
    size_t added, removed, changed, switched, comments;
    // Not the same as all counts being zero: a changed comment counts in comments but leaves the
    // meaning equal, while a row switched off or a renamed entry changes it.
    bool sameMeaning;
};

// Three rows that differ in frequency, for cases where the rows must pair as equal and only
// something around them differs. It has to stay above kPairs, which reads it during static
// initialization; within one source file that runs from top to bottom.
const std::string kBase =
    sat(10744000) + sat(10773000, 1) + sat(11914500, 0, "system=\"1\" modulation=\"2\"");

// After the tolerance come four entry counts, then five transponder counts. In the first
// multistream case mine has streams 1 and 2 and theirs 2 and 3 on one frequency: stream 2 pairs, 1
// is removed and 3 is added, hence 1, 1, 0, 0, 0. A cable network under another name counts as
// renamed when its rows are equal; with other rows it is one entry removed and one added, each
// with its transponder. A row inside an XML comment is still read as a row, which is why it counts
// as switched and not as removed.
const PairCase kPairs[] = {
    {"identical", Kind::Satellite, astra(kBase), astra(kBase), 2000, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {"transponder added", Kind::Satellite, astra(kBase), astra(kBase + sat(12000000)), 2000, 0, 0, 0, 0, 1, 0,
     0, 0, 0, false},
    {"transponder removed", Kind::Satellite, astra(kBase + sat(12000000)), astra(kBase), 2000, 0, 0, 0, 0, 0,
     1, 0, 0, 0, false},
    {"symbol rate changed", Kind::Satellite, astra(sat(10744000)), astra(sat(10744000, 0, "", 22000000)),
     2000, 0, 0, 0, 0, 0, 0, 1, 0, 0, false},
    {"frequency moved within the tolerance", Kind::Satellite, astra(sat(10744000)), astra(sat(10745500)),
     2000, 0, 0, 0, 0, 0, 0, 1, 0, 0, false},
    {"frequency moved by exactly the tolerance", Kind::Satellite, astra(sat(10744000)), astra(sat(10746000)),
     2000, 0, 0, 0, 0, 0, 0, 1, 0, 0, false},
    {"frequency moved just beyond the tolerance", Kind::Satellite, astra(sat(10744000)), astra(sat(10746001)),
     2000, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
    {"no tolerance: one kHz apart is another transponder", Kind::Satellite, astra(sat(10744000)),
     astra(sat(10744001)), 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
    {"other polarization is another transponder", Kind::Satellite, astra(sat(10744000, 0)),
     astra(sat(10744000, 1)), 2000, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
    {"multistream: streams matched by is_id", Kind::Satellite,
     astra(sat(11000000, 0, "is_id=\"1\"") + sat(11000000, 0, "is_id=\"2\"")),
     astra(sat(11000000, 0, "is_id=\"2\"") + sat(11000000, 0, "is_id=\"3\"")), 2000, 0, 0, 0, 0, 1, 1, 0, 0,
     0, false},
    {"multistream: pls fields tell streams apart", Kind::Satellite,
     astra(sat(11000000, 0, "is_id=\"1\" pls_mode=\"0\" pls_code=\"8\"") +
           sat(11000000, 0, "is_id=\"1\" pls_mode=\"1\" pls_code=\"131070\"")),
     astra(sat(11000000, 0, "is_id=\"1\" pls_mode=\"1\" pls_code=\"131070\"", 30000000) +
           sat(11000000, 0, "is_id=\"1\" pls_mode=\"0\" pls_code=\"8\"")),
     2000, 0, 0, 0, 0, 0, 0, 1, 0, 0, false},
    {"an absent attribute means the receiver's default", Kind::Satellite,
     astra(sat(10744000, 0, "modulation=\"1\" is_id=\"-1\" pilot=\"2\"")), astra(sat(10744000)), 2000, 0, 0,
     0, 0, 0, 0, 0, 0, 0, true},
    {"switched off on one side", Kind::Satellite, astra(sat(10744000) + sat(10773000)),
     astra(sat(10744000) + "<!-- " + sat(10773000) + " -->\n"), 2000, 0, 0, 0, 0, 0, 0, 0, 1, 0, false},
    {"comment changed", Kind::Satellite, astra(sat(10744000) + "<!-- mine -->\n"),
     astra(sat(10744000) + "<!-- theirs -->\n"), 2000, 0, 0, 0, 0, 0, 0, 0, 0, 1, true},
    {"unknown attribute changed", Kind::Satellite, astra(sat(10744000, 0, "x_note=\"a\"")),
     astra(sat(10744000, 0, "x_note=\"b\"")), 2000, 0, 0, 0, 0, 0, 0, 1, 0, 0, false},
    {"entry added with its transponders", Kind::Satellite, astra(kBase),
     astra(kBase) + "<sat name=\"28.2E\" flags=\"0\" position=\"282\">\n" + sat(11000000) + sat(11100000) +
         "</sat>\n",
     2000, 1, 0, 0, 0, 2, 0, 0, 0, 0, false},
    {"entry removed", Kind::Satellite,
     astra(kBase) + "<sat name=\"28.2E\" flags=\"0\" position=\"282\">\n" + sat(11000000) + "</sat>\n",
     astra(kBase), 2000, 0, 1, 0, 0, 0, 1, 0, 0, 0, false},
    {"satellite renamed at the same position", Kind::Satellite, astra(kBase), astra(kBase, "19.2E Astra 1KR"),
     2000, 0, 0, 1, 0, 0, 0, 0, 0, 0, false},
    {"entry flags changed", Kind::Satellite, astra(kBase),
     "<sat name=\"19.2E Astra\" flags=\"0\" position=\"192\">\n" + kBase + "</sat>\n", 2000, 0, 0, 0, 1, 0, 0,
     0, 0, 0, false},
    {"cable network renamed, otherwise equal", Kind::Cable,
     "<cable name=\"Net A\" flags=\"9\">\n<transponder frequency=\"113000\" symbol_rate=\"6900000\" "
     "modulation=\"3\"/>\n</cable>\n",
     "<cable name=\"Net B\" flags=\"9\">\n<transponder frequency=\"113000\" symbol_rate=\"6900000\" "
     "modulation=\"3\"/>\n</cable>\n",
     0, 0, 0, 1, 0, 0, 0, 0, 0, 0, false},
    {"cable network renamed and changed: removed and added", Kind::Cable,
     "<cable name=\"Net A\" flags=\"9\">\n<transponder frequency=\"113000\" "
     "symbol_rate=\"6900000\"/>\n</cable>\n",
     "<cable name=\"Net B\" flags=\"9\">\n<transponder frequency=\"121000\" "
     "symbol_rate=\"6900000\"/>\n</cable>\n",
     0, 1, 1, 0, 0, 1, 1, 0, 0, 0, false},
    {"cable frequency with too many digits reads as kHz", Kind::Cable,
     "<cable name=\"Net\" flags=\"9\">\n<transponder frequency=\"1130000\" "
     "symbol_rate=\"6900000\"/>\n</cable>\n",
     "<cable name=\"Net\" flags=\"9\">\n<transponder frequency=\"113000\" "
     "symbol_rate=\"6900000\"/>\n</cable>\n",
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {"terrestrial multiplexes on one frequency matched by plp_id", Kind::Terrestrial,
     "<terrestrial name=\"Region\" flags=\"5\">\n<transponder centre_frequency=\"498000000\" system=\"1\"/>\n"
     "<transponder centre_frequency=\"498000000\" system=\"1\" plp_id=\"1\"/>\n</terrestrial>\n",
     "<terrestrial name=\"Region\" flags=\"5\">\n<transponder centre_frequency=\"498000000\" system=\"1\" "
     "plp_id=\"1\"/>\n<transponder centre_frequency=\"498000000\" system=\"1\" "
     "plp_id=\"2\"/>\n</terrestrial>\n",
     0, 0, 0, 0, 0, 1, 1, 0, 0, 0, false},
    {"terrestrial plp_id 0 written or not means the same", Kind::Terrestrial,
     "<terrestrial name=\"Region\" flags=\"5\">\n<transponder centre_frequency=\"498000000\" plp_id=\"0\"/>\n"
     "</terrestrial>\n",
     "<terrestrial name=\"Region\" flags=\"5\">\n<transponder "
     "centre_frequency=\"498000000\"/>\n</terrestrial>\n",
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {"atsc modulation changed", Kind::Atsc,
     "<atsc name=\"US\" flags=\"0\">\n<transponder frequency=\"57000000\" modulation=\"6\"/>\n</atsc>\n",
     "<atsc name=\"US\" flags=\"0\">\n<transponder frequency=\"57000000\" modulation=\"4\"/>\n</atsc>\n", 0,
     0, 0, 0, 0, 0, 0, 1, 0, 0, false},
};

// GoogleTest calls this to show the parameter of a failing case; without it the output would be a
// dump of the struct's bytes.
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class PairTable : public ::testing::TestWithParam<PairCase> {};

// Each side is parsed on its own from its body, so a case also covers how the reader treats absent
// attributes and rows in comments, and not the comparison alone.
TEST_P(PairTable, FindsEachKindOfDifference) {
    const PairCase& c = GetParam();
    const KindData mine = readBody(c.kind, c.mine);
    const KindData theirs = readBody(c.kind, c.theirs);
    const Comparison cmp = compareTables(c.kind, mine, theirs, c.tolerance);
    const ComparisonSummary& s = cmp.summary;
    EXPECT_EQ(s.entriesAdded, c.entriesAdded);
    EXPECT_EQ(s.entriesRemoved, c.entriesRemoved);
    EXPECT_EQ(s.entriesRenamed, c.entriesRenamed);
    EXPECT_EQ(s.entriesChanged, c.entriesChanged);
    EXPECT_EQ(s.transpondersAdded, c.added);
    EXPECT_EQ(s.transpondersRemoved, c.removed);
    EXPECT_EQ(s.transpondersChanged, c.changed);
    EXPECT_EQ(s.transpondersSwitched, c.switched);
    EXPECT_EQ(s.transponderComments, c.comments);
    EXPECT_EQ(s.sameMeaning(), c.sameMeaning);

    // The other way round every addition is a removal and the rest stays.
    const ComparisonSummary back = compareTables(c.kind, theirs, mine, c.tolerance).summary;
    // For the case with a new satellite of two transponders, the forward run has 1 entry and 2
    // rows added, and this run must have 1 and 2 removed.
    EXPECT_EQ(back.entriesAdded, c.entriesRemoved);
    EXPECT_EQ(back.entriesRemoved, c.entriesAdded);
    EXPECT_EQ(back.transpondersAdded, c.removed);
    EXPECT_EQ(back.transpondersRemoved, c.added);
    EXPECT_EQ(back.transpondersChanged, c.changed);
    EXPECT_EQ(back.transpondersSwitched, c.switched);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite. The colon and the blank in "no tolerance: one" become "no_tolerance__one", so
// two case names must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Pairs, PairTable, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string name;
                             // std::isalnum is defined only for unsigned char values and EOF, so
                             // the cast is needed where char is signed.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Comparison, NamesTheChangedAttributesAndTheRows) {
    const KindData mine = readBody(Kind::Satellite, astra(sat(10744000) + sat(11000000, 1)));
    const KindData theirs =
        readBody(Kind::Satellite, astra(sat(10745000, 0, "fec_inner=\"3\"", 22000000) + sat(11000000, 1)));
    const Comparison c = compareTables(Kind::Satellite, mine, theirs, 2000);
    ASSERT_EQ(c.entries.size(), 1u);
    // The rows at 11000000 are equal on both sides and are left out of the list, so only the pair
    // 10744000 and 10745000, 1000 apart, remains.
    ASSERT_EQ(c.entries[0].transponders.size(), 1u);
    const TransponderDifference& d = c.entries[0].transponders[0];
    // The two indexes belong to different tables: d.mine is looked up in mine and d.theirs in
    // theirs.
    EXPECT_EQ(mine.entries[0].transponders[d.mine].ints.get(kFrequencySlot), 10744000);
    EXPECT_EQ(theirs.entries[0].transponders[d.theirs].ints.get(kFrequencySlot), 10745000);
    // frequency (0), symbol_rate (1), fec_inner (3)
    EXPECT_EQ(d.changedSlots, (1u << 0) | (1u << 1) | (1u << 3));
    EXPECT_FALSE(d.switched);
    // A slot's number is also its bit in changedSlots, where slots 0, 1 and 3 give 1 + 2 + 8 = 11,
    // so this name belongs to the highest bit set above.
    EXPECT_EQ(std::string(transponderSlotName(Kind::Satellite, 3)), "fec_inner");
}

TEST(Comparison, ExactFrequencyWinsOverANeighbourWithinTheTolerance) {
    // Theirs keeps 11 002 000 and drops 11 000 000: the row at 11 002 000 must not pair with 11 000 000.
    const KindData mine = readBody(Kind::Satellite, astra(sat(11000000) + sat(11002000)));
    const KindData theirs = readBody(Kind::Satellite, astra(sat(11002000)));
    const Comparison c = compareTables(Kind::Satellite, mine, theirs, 2000);
    // Pairing the rows greedily in file order would also leave one row removed, namely 11002000.
    // The zero below and the frequency of the removed row are what show that the exact match went
    // first.
    EXPECT_EQ(c.summary.transpondersRemoved, 1u);
    EXPECT_EQ(c.summary.transpondersChanged, 0u);
    ASSERT_EQ(c.entries.at(0).transponders.size(), 1u);
    EXPECT_EQ(mine.entries[0].transponders[c.entries[0].transponders[0].mine].ints.get(kFrequencySlot),
              11000000);
}

TEST(Comparison, AlignedRowsOfAnEntryComeInSortOrderWithTheEqualOnes) {
    const KindData mine = readBody(Kind::Satellite, astra(sat(10744000) + sat(11000000)));
    const KindData theirs = readBody(Kind::Satellite, astra(sat(10800000) + sat(11000000)));
    // Unlike the list in a Comparison, this one keeps the equal pairs. 10744000 and 10800000 are
    // 56000 apart and stay single, so the order is removed, added, then the equal pair at
    // 11000000, for which any() is false.
    const auto rows = alignTransponders(Kind::Satellite, &mine.entries[0], &theirs.entries[0], 2000);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].removed());
    EXPECT_TRUE(rows[1].added());
    EXPECT_FALSE(rows[2].any());
}

TEST(Comparison, EntriesComeInSortOrderWithTheAddedOnesAmongThem) {
    auto entry = [](int position) {
        return "<sat name=\"S" + std::to_string(position) + "\" flags=\"0\" position=\"" +
               std::to_string(position) + "\">\n" + sat(11000000) + "</sat>\n";
    };
    // The positions interleave as -300 (mine), 130 (theirs), 192 (mine) and 282 (theirs), so a
    // result that listed one side after the other would fail the alternating checks below.
    const KindData mine = readBody(Kind::Satellite, entry(-300) + entry(192));
    const KindData theirs = readBody(Kind::Satellite, entry(130) + entry(282));
    const Comparison c = compareTables(Kind::Satellite, mine, theirs, 2000);
    ASSERT_EQ(c.entries.size(), 4u);
    EXPECT_TRUE(c.entries[0].entryRemoved());
    EXPECT_TRUE(c.entries[1].entryAdded());
    EXPECT_TRUE(c.entries[2].entryRemoved());
    EXPECT_TRUE(c.entries[3].entryAdded());
    // The index refers to the two entries of theirs and not to the four in the result. Slot 1 of a
    // satellite's numbers is its position.
    EXPECT_EQ(theirs.entries[c.entries[3].theirs].ints.get(1), 282);
}

} // namespace
