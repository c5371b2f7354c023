/*
 * Sorts a small cable table and adds rows to it through the document, watching both the order of
 * the rows and the cursor. A SortEdit without an index orders the entries, one with an index
 * orders the transponders of the entry at that place. The cursor is a pair of indices, so it must
 * be recomputed when rows move if it is to stay on the same row. The fixture starts out of order
 * on both levels, which lets a sort be told from no sort.
 */
#include "document/SortEdit.h"
#include "TempDir.h"
#include "document/Document.h"
#include "document/SaveEntryEdit.h"
#include "document/SaveTransponderEdit.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

std::vector<std::string> names(const KindData& d) {
    std::vector<std::string> out;
    for (const EntryRow& e : d.entries)
        out.push_back(e.texts[kNameSlot]);
    return out;
}

std::vector<int> frequencies(const EntryRow& e) {
    std::vector<int> out;
    for (const TransponderRow& t : e.transponders)
        out.push_back(t.ints.get(kFrequencySlot));
    return out;
}

// Entries load as B, C, A and B's transponders as 30, 10, 20, so the file's order is kept on
// loading. The tables are declared before the document that is built on them.
struct Cables {
    TempDir dir;
    TuningTables tables;
    Document document{tables};
    Cables() {
        tables.load(Kind::Cable,
                    dir.write("c.xml",
                              "<cables><cable name=\"B\"><transponder frequency=\"30\"/><transponder "
                              "frequency=\"10\"/><transponder frequency=\"20\"/></cable>"
                              "<cable name=\"C\"/><cable name=\"A\"/></cables>"));
    }
    const KindData& data() const { return tables.data(Kind::Cable); }
};

} // namespace

// Sort entries and Sort transponders are one step each, taken back and done again; the cursor stays
// on its rows; a list already in order is no step.
TEST(SortEdit, SortsTakesBackAndKeepsTheCursorOnItsRows) {
    Cables f;
    Document& d = f.document;
    d.setCursor(Kind::Cable, {0, 2}); // B, frequency 20
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SortEdit>()));
    EXPECT_EQ(names(f.data()), (std::vector<std::string>{"A", "B", "C"}));
    // B went from index 0 to 1; its own rows did not move, so the transponder index stays 2.
    EXPECT_EQ(d.cursor(Kind::Cable).entry, 1);
    EXPECT_EQ(d.cursor(Kind::Cable).transponder, 2);
    EXPECT_FALSE(d.apply(Kind::Cable, std::make_unique<SortEdit>()));

    // The index is B's place after the first sort. Frequency 20 goes from index 2 to 1 and the
    // cursor follows it.
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SortEdit>(1)));
    EXPECT_EQ(frequencies(f.data().entries[1]), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(d.cursor(Kind::Cable).transponder, 1);
    EXPECT_EQ(d.history().undoDescription(Kind::Cable, 0), "sort the transponders of B");

    d.undo(Kind::Cable);
    EXPECT_EQ(frequencies(f.data().entries[1]), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(d.cursor(Kind::Cable).transponder, 2);
    d.undo(Kind::Cable);
    EXPECT_EQ(names(f.data()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(d.cursor(Kind::Cable).entry, 0);
    d.redo(Kind::Cable);
    EXPECT_EQ(names(f.data()), (std::vector<std::string>{"A", "B", "C"}));
    d.redo(Kind::Cable);
    EXPECT_EQ(frequencies(f.data().entries[1]), (std::vector<int>{10, 20, 30}));
}

// A new row goes behind the cursor's in a list of the file's order, and to its sorted place in a
// list in the kind's order.
TEST(SortEdit, ANewRowGoesBehindTheCursorOrToItsSortedPlace) {
    Cables f;
    Document& d = f.document;
    d.setCursor(Kind::Cable, {0, 0});
    EntryRow e = d.newEntry(Kind::Cable);
    e.texts[kNameSlot] = "Z";
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SaveEntryEdit>(std::move(e))));
    EXPECT_EQ(names(f.data()), (std::vector<std::string>{"B", "Z", "C", "A"}));
    TransponderRow t = d.newTransponder(Kind::Cable);
    t.ints.set(kFrequencySlot, 5);
    // Puts the cursor back on B's row 30, so the expected place does not depend on where adding Z
    // left it.
    d.setCursor(Kind::Cable, {0, 0});
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SaveTransponderEdit>(0, std::move(t))));
    EXPECT_EQ(frequencies(f.data().entries[0]), (std::vector<int>{30, 5, 10, 20}));

    // From here both lists are in order: A, B, C, Z and, for B at index 1, 5, 10, 20, 30.
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SortEdit>()));
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SortEdit>(1)));
    EntryRow m = d.newEntry(Kind::Cable);
    m.texts[kNameSlot] = "M";
    // The cursor is on A without a transponder. Going behind it would give A, M, B, so the result
    // tells the two rules apart.
    d.setCursor(Kind::Cable, {0, -1});
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SaveEntryEdit>(std::move(m))));
    EXPECT_EQ(names(f.data()), (std::vector<std::string>{"A", "B", "C", "M", "Z"}));
    TransponderRow s = d.newTransponder(Kind::Cable);
    s.ints.set(kFrequencySlot, 15);
    // The cursor is on 5; behind it 15 would stand before 10, while its sorted place is after it.
    d.setCursor(Kind::Cable, {1, 0});
    ASSERT_TRUE(d.apply(Kind::Cable, std::make_unique<SaveTransponderEdit>(1, std::move(s))));
    EXPECT_EQ(frequencies(f.data().entries[1]), (std::vector<int>{5, 10, 15, 20, 30}));
}
