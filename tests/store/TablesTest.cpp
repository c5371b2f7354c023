/*
 * Exercises the in-memory tables: what new rows hold, where inserted rows land, which duplicates
 * are refused, how deletes and view events behave, and how a file's kind is found from its XML. A
 * row comes from newEntry or newTransponder with an id of its own, is filled slot by slot, and
 * joins the table only through insertEntry or insertTransponder, which return its index. Later
 * inserts and deletes can shift that index, while the id stays and finds the row again. Each test
 * builds its own TuningTables, so ids and events do not carry over.
 */
#include "ColumnSlots.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

using namespace velmora;
using test::entrySlot;
using test::transponderSlot;

namespace {

// Fills only slot 0, the frequency, and slot 2, the polarization. Slot 1 stays absent, which the
// key test relies on when it compares such a row with one that holds 0 there.
TransponderRow satTrans(TuningTables& dm, int freq, int pol) {
    TransponderRow t = dm.newTransponder(Kind::Satellite);
    t.ints.set(0, freq);
    t.ints.set(2, pol);
    return t;
}

} // namespace

TEST(Tables, NewRowDefaults) {
    TuningTables dm;
    // Satellite rows start with no active value stored, whereas the three other kinds below start
    // with a stored 1.
    EXPECT_FALSE(dm.newTransponder(Kind::Satellite).ints.has(transponderSlot(Kind::Satellite, "MyActive")));
    for (Kind k : {Kind::Cable, Kind::Terrestrial, Kind::Atsc}) {
        const TransponderRow t = dm.newTransponder(k);
        const int active = kindDesc(k).transponder.activeSlot;
        EXPECT_TRUE(t.ints.has(active) && t.ints.get(active) == 1);
    }
    const EntryRow cable = dm.newEntry(Kind::Cable);
    EXPECT_TRUE(cable.ints.has(entrySlot(Kind::Cable, "CSatFeed")));
    EXPECT_EQ(cable.ints.get(entrySlot(Kind::Cable, "CSatFeed")), 0);
    EXPECT_EQ(cable.count, 0);
    // An abandoned row still uses up its identity.
    EXPECT_EQ(dm.newEntry(Kind::Cable).id, 2);
}

TEST(Tables, SatelliteTransponderKey) {
    TuningTables dm;
    EntryRow a = dm.newEntry(Kind::Satellite), b = dm.newEntry(Kind::Satellite);
    // Slot 1 orders the satellites here: a with 192 enters the empty table at index 0, then b with
    // 130 goes in before it at index 0 and moves a to index 1.
    a.ints.set(1, 192);
    b.ints.set(1, 130);
    const int ia = dm.insertEntry(Kind::Satellite, a);
    EXPECT_EQ(dm.insertEntry(Kind::Satellite, b), 0);
    EXPECT_EQ(dm.findEntry(Kind::Satellite, a.id), ia + 1);
    const int e = dm.findEntry(Kind::Satellite, a.id);

    dm.insertTransponder(Kind::Satellite, e, satTrans(dm, 10729000, 0));
    dm.insertTransponder(Kind::Satellite, e, satTrans(dm, 10729000, 1));
    EXPECT_THROW(dm.insertTransponder(Kind::Satellite, e, satTrans(dm, 10729000, 0)), DuplicateKeyError);
    // An absent always-written value is the 0 the file would hold.
    TransponderRow zeroRate = satTrans(dm, 10729000, 0);
    // The earlier row with this frequency and polarization has nothing in slot 1. Storing 0 there
    // does not make a different key, so the insert must still throw.
    zeroRate.ints.set(1, 0);
    EXPECT_THROW(dm.insertTransponder(Kind::Satellite, e, zeroRate), DuplicateKeyError);
    // A multistream sibling differs in an optional attribute and is welcome.
    TransponderRow stream = satTrans(dm, 10729000, 0);
    // For an optional slot, absent and 0 are different values. The row therefore counts as new and
    // lands at index 1, behind the plain row with polarization 0 and before the one with
    // polarization 1.
    stream.ints.set(8, 0);
    EXPECT_EQ(dm.insertTransponder(Kind::Satellite, e, stream), 1);
    EXPECT_EQ(dm.data(Kind::Satellite).entries[e].transponders.size(), 3u);
    // The same rows may exist under another satellite.
    dm.insertTransponder(Kind::Satellite, 0, satTrans(dm, 10729000, 0));

    // Changing a row into a clash keeps the old row.
    auto& rows = dm.data(Kind::Satellite).entries[e].transponders;
    // Index 2 now holds the row with polarization 1. Setting it to 0 with slot 8 absent gives the
    // same key as the row at index 0.
    TransponderRow changed = rows[2];
    changed.ints.set(2, 0);
    changed.ints.clear(8);
    // The id is taken before the update, so that the checks below can find the row wherever it
    // stands afterwards.
    const int32_t id = rows[2].id;
    EXPECT_THROW(dm.updateTransponder(Kind::Satellite, e, 2, changed), DuplicateKeyError);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_GE(dm.findTransponder(Kind::Satellite, e, id), 0);
    EXPECT_EQ(rows[dm.findTransponder(Kind::Satellite, e, id)].ints.get(
                  transponderSlot(Kind::Satellite, "polarization")),
              1);
}

TEST(Tables, OtherKindsAllowEqualFrequenciesInInsertionOrder) {
    TuningTables dm;
    const int e = dm.insertEntry(Kind::Cable, dm.newEntry(Kind::Cable));
    for (int i = 0; i < 3; ++i) {
        TransponderRow t = dm.newTransponder(Kind::Cable);
        t.ints.set(0, 100);
        // The comment numbers the rows in the order of their insertion, so the joined text "012"
        // shows that equal frequencies keep that order.
        t.comment = std::to_string(i);
        dm.insertTransponder(Kind::Cable, e, t);
    }
    const auto& rows = dm.data(Kind::Cable).entries[e].transponders;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].comment.str() + rows[1].comment.str() + rows[2].comment.str(), "012");
}

TEST(Tables, NamesSortByCodePointWithAbsentFirst) {
    TuningTables dm;
    // The expected order follows the code points: the empty name, B (42 hex), a (61), b (62), then
    // the letter U+00C4. Capitals thus come before small letters, and no language rules apply.
    for (const char* name : {"b", "", "B", "\xC3\x84", "a"}) {
        EntryRow r = dm.newEntry(Kind::Terrestrial);
        r.texts[kNameSlot] = name;
        dm.insertEntry(Kind::Terrestrial, r);
    }
    std::string order;
    for (const EntryRow& r : dm.data(Kind::Terrestrial).entries)
        order += "[" + r.texts[kNameSlot] + "]";
    EXPECT_EQ(order, "[][B][a][b][\xC3\x84]");
}

TEST(Tables, DeletesAndViewBrackets) {
    TuningTables dm;
    std::vector<TuningTables::ViewEvent> events;
    dm.addViewListener([&](TuningTables::ViewEvent e) { events.push_back(e); });
    for (int i = 0; i < 3; ++i) {
        EntryRow r = dm.newEntry(Kind::Atsc);
        r.texts[kNameSlot] = std::string(1, char('a' + i));
        dm.insertEntry(Kind::Atsc, r);
    }
    // The entries are a, b and c. Removing index 2 and then index 0 leaves b, which has moved to
    // index 0.
    dm.deleteEntry(Kind::Atsc, 2);
    dm.deleteEntry(Kind::Atsc, 0);
    EXPECT_EQ(dm.data(Kind::Atsc).entries[0].texts[kNameSlot], "b");
    dm.deleteEntry(Kind::Atsc, 0);
    EXPECT_TRUE(dm.data(Kind::Atsc).entries.empty());
    EXPECT_EQ(events.size(), 6u);

    // Nested batches notify once, and a stray attach changes nothing.
    events.clear();
    // The views are already attached, so this call must neither raise an event nor unbalance the
    // disconnect that follows.
    dm.connectViews();
    dm.disconnectViews();
    dm.deleteAll(Kind::Satellite);
    // Still detached after deleteAll, because the outer batch is open until the connectViews
    // below.
    EXPECT_FALSE(dm.isConnected());
    dm.connectViews();
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(events, (std::vector<TuningTables::ViewEvent>{TuningTables::ViewEvent::Disconnect,
                                                            TuningTables::ViewEvent::Connect}));
}

TEST(Tables, DeleteSeveralTransponders) {
    TuningTables dm;
    const int e = dm.insertEntry(Kind::Satellite, dm.newEntry(Kind::Satellite));
    std::vector<int32_t> ids;
    for (int f = 1; f <= 5; ++f) {
        TransponderRow t = satTrans(dm, f, 0);
        ids.push_back(t.id);
        dm.insertTransponder(Kind::Satellite, e, t);
    }
    // Rows are named by id, not by index, so removing one does not disturb the choice of the next.
    // The unknown id 999 is passed over and not counted: three rows go, and the frequencies 2 and
    // 4 stay.
    EXPECT_EQ(dm.deleteTransponders(Kind::Satellite, e, {ids[0], ids[2], ids[4], 999}), 3u);
    const auto& rows = dm.data(Kind::Satellite).entries[e].transponders;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ints.get(kFrequencySlot), 2);
    EXPECT_EQ(rows[1].ints.get(kFrequencySlot), 4);
}

TEST(Tables, LongTextsAreCutWhenStored) {
    TuningTables dm;
    EntryRow r = dm.newEntry(Kind::Cable);
    // The limits are 160 for the name and 10 for the country: 170 letters lose their last 10, and
    // the 13 country letters lose KLM.
    r.texts[kNameSlot] = std::string(170, 'x');
    r.texts[kCountrySlot] = "ABCDEFGHIJKLM";
    const int i = dm.insertEntry(Kind::Cable, r);
    EXPECT_EQ(dm.data(Kind::Cable).entries[i].texts[kNameSlot].size(), 160u);
    EXPECT_EQ(dm.data(Kind::Cable).entries[i].texts[kCountrySlot], "ABCDEFGHIJ");
}

TEST(KindDetection, RootDecidesTheKind) {
    struct Case {
        std::string xml;
        Detection::Status status;
        Kind kind;
    };
    // A satellites or cables root settles the kind by itself, and upper case matters. Under
    // locations only direct children count, and the first terrestrial or atsc with an attribute or
    // content wins. If there are only empty ones, the first of them decides, so an empty
    // terrestrial before an empty atsc gives Terrestrial.
    const Case cases[] = {
        {"<satellites/>", Detection::Found, Kind::Satellite},
        {"<?xml version=\"1.0\"?>\n<!-- c --><cables><cable/></cables>", Detection::Found, Kind::Cable},
        {"<locations>\n  <atsc name=\"a\"/></locations>", Detection::Found, Kind::Atsc},
        {"<locations><terrestrial/><atsc/></locations>", Detection::Found, Kind::Terrestrial},
        // The entries decide, whatever stands before them; an empty element counts only when
        // nothing better follows.
        {"<locations><!-- first --><atsc/></locations>", Detection::Found, Kind::Atsc},
        {"<locations><!-- c --><?pi?><atsc/><other/>\n<terrestrial name=\"T\"/></locations>",
         Detection::Found, Kind::Terrestrial},
        {"<locations><x><atsc name=\"deep\"/></x><terrestrial><transponder/></terrestrial></locations>",
         Detection::Found, Kind::Terrestrial},
        {"<locations><!-- c --><other/></locations>", Detection::UnknownRoot, Kind::Satellite},
        {"<locations/>", Detection::UnknownRoot, Kind::Satellite},
        {"<locations></locations>", Detection::UnknownRoot, Kind::Satellite},
        {"<Satellites/>", Detection::UnknownRoot, Kind::Satellite},
        {"not xml at all", Detection::NotXml, Kind::Satellite},
        {"", Detection::NotXml, Kind::Satellite},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Detection d = detectKind(dir.write("f.xml", c.xml));
        EXPECT_EQ(d.status, c.status) << c.xml;
        // The kind means something only when the status is Found; the Satellite in the other cases
        // merely fills the field.
        if (c.status == Detection::Found) {
            EXPECT_EQ(d.kind, c.kind) << c.xml;
        }
    }
    // A file that cannot be opened is reported as NotXml and not as an exception.
    EXPECT_EQ(detectKind("/no/such/file.xml").status, Detection::NotXml);
}
