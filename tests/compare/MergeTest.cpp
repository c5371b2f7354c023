/*
 * Merges tables parsed from short file bodies and compares the outcome with the body that should
 * come out. The work has two steps: a plan is made from the unchanged tables, then applyMerge
 * carries it out on mine in place, so a plan belongs to the table state it was made from. Two-way
 * tests have only mine and theirs; three-way tests add the base, which tells who changed what and
 * so when there is a conflict. Further tests take a single transponder or entry picked from a
 * Comparison. Most outcomes are checked through expectSame, some through the plan's counts or the
 * rows themselves.
 */
#include "compare/Merge.h"
#include "compare/CompareFixtures.h"
#include "compare/Comparison.h"
#include "compare/Meaning.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

// What a merge leaves behind, so that a test can check both the table and the plan that led to it.
struct Merged {
    KindData result;
    MergePlan plan;
    // Filled by applyMerge with the takes it did not carry out, such as one that would put a
    // second row with the same key into an entry.
    std::vector<std::string> refused;
};

// Counters handed to applyMerge for the rows it adds. They run on through all tests of this
// program and start well above 0, where readBody's own counters begin; no test here relies on a
// particular id.
int32_t gEntryIds = 1000, gTransIds = 100000;

// Mine is parsed straight into the result, which is first the input of the plan and then changed
// in place.
Merged merge(Kind kind, const std::string& mine, const std::string& theirs, MergeOptions options = {}) {
    Merged m;
    m.result = readBody(kind, mine);
    const KindData t = readBody(kind, theirs);
    // A tolerance of 0 counts as not given and becomes the kind's default, so a test cannot ask
    // for exact matching through this helper.
    if (options.tolerance == 0)
        options.tolerance = defaultTolerance(kind);
    m.plan = planMerge(kind, m.result, t, options);
    applyMerge(kind, m.result, m.plan, gEntryIds, gTransIds, &m.refused);
    return m;
}

Merged merge3(Kind kind, const std::string& base, const std::string& mine, const std::string& theirs,
              MergeOptions options = {}) {
    // The base serves only the planning: applyMerge gets mine and the plan, which already holds
    // what was decided from the three tables.
    Merged m;
    const KindData b = readBody(kind, base);
    m.result = readBody(kind, mine);
    const KindData t = readBody(kind, theirs);
    if (options.tolerance == 0)
        options.tolerance = defaultTolerance(kind);
    // The base goes before mine and theirs. Swapping it with mine would turn mine's edits into the
    // state to start from.
    m.plan = planMerge(kind, b, m.result, t, options);
    applyMerge(kind, m.result, m.plan, gEntryIds, gTransIds, &m.refused);
    return m;
}

// Whether the result means the same as the expected file body, comments included.
void expectSame(Kind kind, const KindData& result, const std::string& expected) {
    // With tolerance 0, a frequency that is off by even one unit shows up as one row added and one
    // removed. The counts go into the message because a bare EXPECT_TRUE would not tell what
    // differs.
    const Comparison c = compareTables(kind, result, readBody(kind, expected), 0);
    EXPECT_TRUE(c.summary.same()) << "added " << c.summary.transpondersAdded << ", removed "
                                  << c.summary.transpondersRemoved << ", changed "
                                  << c.summary.transpondersChanged << ", switched "
                                  << c.summary.transpondersSwitched << ", comments "
                                  << c.summary.transponderComments << ", entries added "
                                  << c.summary.entriesAdded << ", removed " << c.summary.entriesRemoved
                                  << ", renamed " << c.summary.entriesRenamed << ", changed "
                                  << c.summary.entriesChanged;
}

TEST(TwoWayMerge, TakesAdditionsAndChangesAndKeepsMineCommentsSwitchedOffRowsAndUnknownAttributes) {
    // Row by row: 10744000 takes theirs' symbol rate and fec_inner but keeps x_mine and its own
    // comment; 10773000 takes the new rate yet stays switched off; 11200000 is added; 12500000,
    // which theirs lacks, stays.
    const std::string mine = astra(sat(10744000, 0, "x_mine=\"1\"") + "<!-- my favourite -->\n" + "<!-- " +
                                   sat(10773000) + " -->\n" + sat(11000000) + sat(12500000));
    const std::string theirs = astra(sat(10744000, 0, "fec_inner=\"3\"", 22000000) + "<!-- their note -->\n" +
                                     sat(10773000, 0, "", 30000000) + sat(11000000) + sat(11200000));
    const Merged m = merge(Kind::Satellite, mine, theirs);
    expectSame(Kind::Satellite, m.result,
               astra(sat(10744000, 0, "fec_inner=\"3\" x_mine=\"1\"", 22000000) + "<!-- my favourite -->\n" +
                     "<!-- " + sat(10773000, 0, "", 30000000) + " -->\n" + sat(11000000) + sat(11200000) +
                     sat(12500000)));
    EXPECT_EQ(m.plan.transpondersAdded, 1u);
    // The two changes are 10744000 and the switched-off 10773000; a row in a comment takes part in
    // the merge like the others.
    EXPECT_EQ(m.plan.transpondersChanged, 2u);
    EXPECT_EQ(m.plan.transpondersRemoved, 0u);
    // Without a base nobody can tell which side made a change, so theirs' value is taken and no
    // conflict arises.
    EXPECT_TRUE(m.plan.conflicts.empty());
}

TEST(TwoWayMerge, RemovesWhatTheirsDroppedOnlyWhenAskedTo) {
    const std::string mine = astra(sat(11000000) + sat(12500000)) +
                             "<sat name=\"Old\" flags=\"0\" position=\"100\">\n" + sat(11000000) + "</sat>\n";
    const std::string theirs = astra(sat(11000000));
    // By default a merge only adds and changes: theirs lacks 12500000 and the satellite at 100,
    // and both survive.
    expectSame(Kind::Satellite, merge(Kind::Satellite, mine, theirs).result, mine);
    MergeOptions o;
    o.takeRemovals = true;
    const Merged m = merge(Kind::Satellite, mine, theirs, o);
    expectSame(Kind::Satellite, m.result, theirs);
    EXPECT_EQ(m.plan.entriesRemoved, 1u);
    // Only 12500000 counts here. The row inside the removed satellite is covered by
    // entriesRemoved, unlike in a ComparisonSummary, where the rows of a removed entry count as
    // removed transponders as well.
    EXPECT_EQ(m.plan.transpondersRemoved, 1u);
}

TEST(TwoWayMerge, EntriesOptionLimitsTheMergeToThoseEntries) {
    auto entry = [](int position, const std::string& rows) {
        return "<sat name=\"S" + std::to_string(position) + "\" flags=\"0\" position=\"" +
               std::to_string(position) + "\">\n" + rows + "</sat>\n";
    };
    // Theirs has something new for all three positions: a row for 130, a row for 192 and the whole
    // satellite 282. Only the row for 192 may arrive.
    const std::string mine = entry(130, sat(11000000)) + entry(192, sat(11000000));
    const std::string theirs = entry(130, sat(11000000) + sat(11100000)) +
                               entry(192, sat(11000000) + sat(11100000)) + entry(282, sat(11000000));
    MergeOptions o;
    // A satellite is picked by its position written as text, the same number as in the file's
    // position attribute.
    o.entries = {"192"};
    const Merged m = merge(Kind::Satellite, mine, theirs, o);
    expectSame(Kind::Satellite, m.result,
               entry(130, sat(11000000)) + entry(192, sat(11000000) + sat(11100000)));
}

TEST(TwoWayMerge, TakesANewNameAndKeepsMineEntryComment) {
    const std::string mine =
        "<!-- before -->\n<sat name=\"Old name\" flags=\"1\" position=\"192\"><!-- mine -->\n" +
        sat(11000000) + "</sat>\n";
    const std::string theirs =
        "<sat name=\"New name\" flags=\"0\" position=\"192\">\n" + sat(11000000) + "</sat>\n";
    const Merged m = merge(Kind::Satellite, mine, theirs);
    ASSERT_EQ(m.result.entries.size(), 1u);
    const EntryRow& e = m.result.entries[0];
    // The names differ, so the two satellites can only have been matched by their position, 192.
    EXPECT_EQ(e.texts[kNameSlot], "New name");
    EXPECT_EQ(e.ints.get(kFlagsSlot), 0);
    // The merge worked on a table of its own, so mine is parsed afresh to get the comments as they
    // were before it.
    EXPECT_EQ(readBody(Kind::Satellite, mine).entries[0].comment, e.comment);
    EXPECT_EQ(readBody(Kind::Satellite, mine).entries[0].before, e.before);
}

TEST(TwoWayMerge, ATakeThatWouldDuplicateAKeyIsRefusedAndTheRowKept) {
    // Within the tolerance 10 744 000 pairs with 10 745 000, whose values theirs also has on a row of its
    // own that mine lacks: both cannot stand.
    const std::string mine = astra(sat(10744000) + sat(10746000, 0, "", 22000000));
    const std::string theirs = astra(sat(10746000));
    MergeOptions o;
    o.tolerance = 0;
    KindData result = readBody(Kind::Satellite, mine);
    const KindData t = readBody(Kind::Satellite, theirs);
    o.tolerance = 2000;
    // Planned here and not through merge(), because the plan has to be altered before it is
    // applied.
    MergePlan plan = planMerge(Kind::Satellite, result, t, o);
    // Force a clash: replace 10 744 000 with the row 10 746 000 27 500 000, and add the same row again.
    plan.entries.at(0).transponders.push_back(plan.entries[0].transponders.at(0));
    // The copied take still refers to the same row of theirs. Turned into an add, it finds that
    // row's key already in the table once the first take is done.
    plan.entries[0].transponders.back().op = TransponderTake::Op::Add;
    std::vector<std::string> refused;
    applyMerge(Kind::Satellite, result, plan, gEntryIds, gTransIds, &refused);
    EXPECT_EQ(refused.size(), 1u);
    // The clash costs only the one take: the first is carried out, the second is refused, and the
    // entry has as many rows as before.
    EXPECT_EQ(result.entries[0].transponders.size(), 2u);
}

// Three file bodies, the body the merge must produce and the number of conflicts. Comments in the
// expected body matter, since expectSame compares them too.
struct TripleCase {
    const char* name;
    std::string base, mine, theirs, expected;
    // On a conflict mine's state stands, so in each case with a 1 here the expected body equals
    // mine, be it a kept value, a kept row, a kept name or a row that stays removed.
    size_t conflicts;
};

// The side that departs from the base wins, attribute by attribute. With a base rate of 27500000,
// mine at 22000000 and theirs unchanged give 22000000; if theirs has 30000000 instead, both
// departed and it is a conflict. If theirs only set fec_inner to 5, the result has 22000000 and
// fec_inner 5. Comments follow the same idea: theirs' new comment after 12000000 is taken because
// mine had not touched that place, whereas a two-way merge leaves theirs' comments out.
const TripleCase kTriples[] = {
    {"only theirs changed: taken", astra(sat(11000000)), astra(sat(11000000)),
     astra(sat(11000000, 0, "", 22000000)), astra(sat(11000000, 0, "", 22000000)), 0},
    {"only mine changed: kept", astra(sat(11000000)), astra(sat(11000000, 0, "", 22000000)),
     astra(sat(11000000)), astra(sat(11000000, 0, "", 22000000)), 0},
    {"both changed alike", astra(sat(11000000)), astra(sat(11000000, 0, "", 22000000)),
     astra(sat(11000000, 0, "", 22000000)), astra(sat(11000000, 0, "", 22000000)), 0},
    {"both changed the same attribute differently: conflict, mine kept", astra(sat(11000000)),
     astra(sat(11000000, 0, "", 22000000)), astra(sat(11000000, 0, "", 30000000)),
     astra(sat(11000000, 0, "", 22000000)), 1},
    {"both changed different attributes: both taken", astra(sat(11000000)),
     astra(sat(11000000, 0, "", 22000000)), astra(sat(11000000, 0, "fec_inner=\"5\"")),
     astra(sat(11000000, 0, "fec_inner=\"5\"", 22000000)), 0},
    {"mine switched off, theirs changed: off with the change", astra(sat(11000000)),
     astra("<!-- " + sat(11000000) + " -->\n"), astra(sat(11000000, 0, "fec_inner=\"5\"")),
     astra("<!-- " + sat(11000000, 0, "fec_inner=\"5\"") + " -->\n"), 0},
    {"theirs removed a row mine left alone: removed", astra(sat(11000000) + sat(12000000)),
     astra(sat(11000000) + sat(12000000)), astra(sat(11000000)), astra(sat(11000000)), 0},
    {"theirs removed a row mine changed: conflict, kept", astra(sat(11000000) + sat(12000000)),
     astra(sat(11000000) + sat(12000000, 0, "", 22000000)), astra(sat(11000000)),
     astra(sat(11000000) + sat(12000000, 0, "", 22000000)), 1},
    {"mine removed a row theirs left alone: stays removed", astra(sat(11000000) + sat(12000000)),
     astra(sat(11000000)), astra(sat(11000000) + sat(12000000)), astra(sat(11000000)), 0},
    {"mine removed a row theirs changed: conflict, stays removed", astra(sat(11000000) + sat(12000000)),
     astra(sat(11000000)), astra(sat(11000000) + sat(12000000, 0, "", 22000000)), astra(sat(11000000)), 1},
    {"added on each side", astra(sat(11000000)), astra(sat(11000000) + sat(11500000)),
     astra(sat(11000000) + sat(12500000)), astra(sat(11000000) + sat(11500000) + sat(12500000)), 0},
    {"a comment of theirs taken, mine's own kept", astra(sat(11000000) + sat(12000000)),
     astra(sat(11000000) + "<!-- mine -->\n" + sat(12000000)),
     astra(sat(11000000) + sat(12000000) + "<!-- theirs -->\n"),
     astra(sat(11000000) + "<!-- mine -->\n" + sat(12000000) + "<!-- theirs -->\n"), 0},
    {"a stream added in theirs on a shared frequency", astra(sat(11000000, 0, "is_id=\"1\"")),
     astra(sat(11000000, 0, "is_id=\"1\" fec_inner=\"3\"")),
     astra(sat(11000000, 0, "is_id=\"1\"") + sat(11000000, 0, "is_id=\"2\"")),
     astra(sat(11000000, 0, "is_id=\"1\" fec_inner=\"3\"") + sat(11000000, 0, "is_id=\"2\"")), 0},
    {"theirs removed a satellite mine left alone",
     astra(sat(11000000)) + "<sat name=\"X\" flags=\"0\" position=\"100\">\n" + sat(11000000) + "</sat>\n",
     astra(sat(11000000)) + "<sat name=\"X\" flags=\"0\" position=\"100\">\n" + sat(11000000) + "</sat>\n",
     astra(sat(11000000)), astra(sat(11000000)), 0},
    {"both renamed a satellite differently: conflict", astra(sat(11000000)), astra(sat(11000000), "Mine"),
     astra(sat(11000000), "Theirs"), astra(sat(11000000), "Mine"), 1},
};

// Found by argument-dependent lookup, so it has to stay in the same namespace as TripleCase.
void PrintTo(const TripleCase& c, std::ostream* out) {
    *out << c.name;
}

class TripleTable : public ::testing::TestWithParam<TripleCase> {};

TEST_P(TripleTable, MergesAsTheBaseTells) {
    const TripleCase& c = GetParam();
    // No options are given, so takeRemovals is not set. Rows and satellites that theirs dropped go
    // all the same where mine left them alone, because the base shows that they were once there.
    const Merged m = merge3(Kind::Satellite, c.base, c.mine, c.theirs);
    expectSame(Kind::Satellite, m.result, c.expected);
    EXPECT_EQ(m.plan.conflicts.size(), c.conflicts);
}

// The names may hold only letters, digits and underscores, so "mine's own" becomes "mine_s_own";
// the results must stay distinct.
INSTANTIATE_TEST_SUITE_P(Triples, TripleTable, ::testing::ValuesIn(kTriples),
                         [](const ::testing::TestParamInfo<TripleCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(ThreeWayMerge, AConflictNamesTheRowTheAttributeAndTheThreeValues) {
    const Merged m = merge3(Kind::Satellite, astra(sat(11000000)), astra(sat(11000000, 0, "", 22000000)),
                            astra(sat(11000000, 0, "", 30000000)));
    ASSERT_EQ(m.plan.conflicts.size(), 1u);
    const MergeConflict& c = m.plan.conflicts[0];
    // The texts are made for reading: the entry is its position and name, the row is its frequency
    // in groups of three digits with H for polarization 0, and the values are grouped in the same
    // way. A change to that formatting shows up here.
    EXPECT_EQ(c.entry, "192 19.2E Astra");
    EXPECT_EQ(c.transponder, "11 000 000 H");
    EXPECT_EQ(c.attribute, "symbol_rate");
    // The base row names no rate of its own; 27500000 is what sat() writes by default.
    EXPECT_EQ(c.base, "27 500 000");
    EXPECT_EQ(c.mine, "22 000 000");
    EXPECT_EQ(c.theirs, "30 000 000");
}

TEST(Takes, TakeTheirsOnOneTransponderTakesItWhollyAndNothingElse) {
    KindData mine = readBody(Kind::Satellite, astra(sat(11000000) + "<!-- mine -->\n" + sat(12000000)));
    const KindData theirs =
        readBody(Kind::Satellite, astra(sat(11000000, 0, "", 22000000) + "<!-- theirs -->\n" +
                                        sat(12000000, 0, "", 22000000)));
    const Comparison c = compareTables(Kind::Satellite, mine, theirs, 2000);
    // Both rows differ and belong to the same satellite, so the comparison has one entry with two
    // differences, lower frequency first.
    ASSERT_EQ(c.entries.size(), 1u);
    ASSERT_EQ(c.entries[0].transponders.size(), 2u);
    // The plan is built from the first difference alone, so 12000000 keeps its rate of 27500000.
    // Its indexes point into mine and theirs as compared, so neither table may change between the
    // comparison and this call.
    const MergePlan plan =
        planTakeTransponder(Kind::Satellite, mine, theirs, c.entries[0], c.entries[0].transponders[0]);
    applyMerge(Kind::Satellite, mine, plan, gEntryIds, gTransIds);
    // Taking a row wholly includes its comment: theirs replaces mine here, whereas the two-way
    // merge keeps mine.
    expectSame(Kind::Satellite, mine,
               astra(sat(11000000, 0, "", 22000000) + "<!-- theirs -->\n" + sat(12000000)));
}

TEST(Takes, TakeTheirsOnAnEntryMakesItTheirs) {
    KindData mine =
        readBody(Kind::Cable, "<cable name=\"Net\" flags=\"1\" countrycode=\"DE\"><!-- c -->\n"
                              "<transponder frequency=\"113000\" symbol_rate=\"6900000\"/>\n</cable>\n");
    const std::string theirsBody = "<cable name=\"Net\" flags=\"9\" countrycode=\"AT\">\n<transponder "
                                   "frequency=\"121000\" symbol_rate=\"6900000\"/>\n</cable>\n";
    const KindData theirs = readBody(Kind::Cable, theirsBody);
    // Both networks are called "Net" and so pair although their rows differ; under different names
    // they would come out as one entry removed and one added.
    const Comparison c = compareTables(Kind::Cable, mine, theirs, 0);
    ASSERT_EQ(c.entries.size(), 1u);
    // Taking the entry also drops what theirs lacks, with no option needed: 113000 goes and 121000
    // comes in, next to the new flags and country code.
    applyMerge(Kind::Cable, mine, planTakeEntry(Kind::Cable, mine, theirs, c.entries[0]), gEntryIds,
               gTransIds);
    expectSame(Kind::Cable, mine, theirsBody);
}

} // namespace

// Found by the fuzzer once files with exact duplicates opened: an entry of theirs that repeats a
// transponder comes over whole, and the merge does not stop half done.
TEST(TwoWayMerge, AnAddedEntryWithAnExactDuplicateComesOverWhole) {
    const std::string mine = astra(sat(10744000));
    std::string other = mine + astra(sat(4168000) + sat(4168000) + sat(3900000), "133.0W C-band Galaxy 33");
    // astra() writes position 192 into each satellite, so the last one is moved to -1330;
    // otherwise both would sit at the same position. 14 is the length of the text being replaced,
    // quotes included.
    other.replace(other.rfind("position=\"192\""), 14, "position=\"-1330\"");
    const Merged m = merge(Kind::Satellite, mine, other);
    ASSERT_EQ(m.result.entries.size(), 2u);
    // Looked up by name, as the place of the added satellite in the result is not what this test
    // is about.
    const EntryRow* galaxy = nullptr;
    for (const EntryRow& e : m.result.entries)
        if (e.texts[kNameSlot] == "133.0W C-band Galaxy 33")
            galaxy = &e;
    ASSERT_NE(galaxy, nullptr);
    EXPECT_EQ(galaxy->transponders.size(), 3u);
    // The stored count has to agree with the number of rows, with both copies of 4168000 counted.
    EXPECT_EQ(galaxy->count, 3);
}

// The receiver offers cable networks in file order and scans the first one unless told otherwise:
// an entry the merge changes keeps its place in mine's file.
TEST(TwoWayMerge, AChangedEntryKeepsItsPlaceInMineFile) {
    auto cable = [](const char* name, const char* flags, const std::string& rows) {
        return std::string("<cable name=\"") + name + "\" flags=\"" + flags + "\">\n" + rows + "</cable>\n";
    };
    const std::string row = "<transponder frequency=\"346000\" symbol_rate=\"6900000\" modulation=\"5\"/>\n";
    const std::string added =
        "<transponder frequency=\"354000\" symbol_rate=\"6900000\" modulation=\"5\"/>\n";
    // Theirs lists the networks the other way round and changes only Zeta, which gets flags 1 and
    // a second row.
    const std::string mine = cable("Zeta", "0", row) + cable("Alpha", "0", row);
    const std::string theirs = cable("Alpha", "0", row) + cable("Zeta", "1", row + added);
    const Merged m = merge(Kind::Cable, mine, theirs);
    ASSERT_EQ(m.result.entries.size(), 2u);
    // Zeta must still come first. Sorting by name, following theirs' order or removing the changed
    // entry and appending it again would each put Alpha here.
    EXPECT_EQ(m.result.entries[0].texts[kNameSlot], "Zeta");
    EXPECT_EQ(m.result.entries[0].ints.get(kFlagsSlot), 1);
    EXPECT_EQ(m.result.entries[0].transponders.size(), 2u);
    EXPECT_EQ(m.result.entries[1].texts[kNameSlot], "Alpha");
}
