#include "document/Document.h"
#include "TempDir.h"
#include "document/IntroEdit.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace velmora;

namespace {

using Change = Document::Change;

struct Recorded {
    Change change;
    Kind kind;
    bool operator==(const Recorded&) const = default;
};

struct Fixture {
    TuningTables tables;
    Document document{tables};
    std::vector<Recorded> heard;
    Fixture() {
        document.addListener([this](Change c, Kind k) { heard.push_back({c, k}); });
    }
};

// An edit of the kind: an intro comment that differs from the one before.
void edit(Document& d, Kind kind) {
    static int n = 0;
    ASSERT_TRUE(
        d.apply(kind, std::make_unique<IntroEdit>(std::vector<std::string>{"edit " + std::to_string(++n)})));
}

// One step on the marker and what the kind's file status says after it.
struct Step {
    const char* what;
    void (*apply)(Document&);
    bool changed;
    std::string status;
    std::string path;
};

} // namespace

// The marker and the status text follow every event in turn; each step starts from the one before.
TEST(DocumentTest, TheChangedMarkerAndTheStatusFollowEveryEvent) {
    Fixture f;
    const Kind k = Kind::Cable;
    const std::vector<Step> steps = {
        {"start", [](Document&) {}, false, "Opened file: ", ""},
        {"edit", [](Document& d) { edit(d, Kind::Cable); }, true, "The data has been changed. Save them.",
         ""},
        {"opened", [](Document& d) { d.fileOpened(Kind::Cable, "/x/cables.xml"); }, false,
         "Opened file: /x/cables.xml", "/x/cables.xml"},
        {"any edit says so", [](Document& d) { edit(d, Kind::Cable); }, true,
         "The data has been changed. Save them.", "/x/cables.xml"},
        {"saved", [](Document& d) { d.fileSaved(Kind::Cable, "/y/c.xml"); }, false, "File saved as: /y/c.xml",
         "/y/c.xml"},
        {"edit again", [](Document& d) { edit(d, Kind::Cable); }, true,
         "The data has been changed. Save them.", "/y/c.xml"},
        {"uploaded", [](Document& d) { d.uploaded(Kind::Cable); }, false,
         "File saved as: Uploaded to receiver", "/y/c.xml"},
        {"language change keeps the marker",
         [](Document& d) {
             edit(d, Kind::Cable);
             d.setStatus(Kind::Cable, {Msg::sbMainOpenFile, {}});
         },
         true, "Opened file: ", "/y/c.xml"},
        {"downloaded forgets the file", [](Document& d) { d.downloaded(Kind::Cable); }, false,
         "Opened file: Downloaded from receiver.", ""},
    };
    for (const Step& step : steps) {
        step.apply(f.document);
        EXPECT_EQ(f.document.isChanged(k), step.changed) << step.what;
        EXPECT_EQ(f.document.statusText(k), step.status) << step.what;
        EXPECT_EQ(f.document.state(k).path, step.path) << step.what;
        // The other kinds never move.
        for (Kind other : {Kind::Atsc, Kind::Satellite, Kind::Terrestrial}) {
            EXPECT_FALSE(f.document.isChanged(other)) << step.what;
            EXPECT_EQ(f.document.statusText(other), "Opened file: ") << step.what;
        }
        EXPECT_EQ(f.document.anyChanged(), step.changed) << step.what;
    }
}

TEST(DocumentTest, ListenersHearEachChangeWithItsKind) {
    Fixture f;
    edit(f.document, Kind::Terrestrial);
    f.document.setCurrentKind(Kind::Atsc);
    f.document.setCurrentKind(Kind::Atsc); // no change, nothing to hear
    f.document.setEncoding("iso-8859-1");
    f.document.fileOpened(Kind::Satellite, "/s.xml");
    // An edit is one notice: its rows, marker and status together.
    const std::vector<Recorded> expected = {{Change::Edited, Kind::Terrestrial},
                                            {Change::CurrentKind, Kind::Atsc},
                                            {Change::Encoding, Kind::Atsc},
                                            {Change::FileStatus, Kind::Satellite}};
    EXPECT_EQ(f.heard, expected);
    EXPECT_EQ(f.document.currentKind(), Kind::Atsc);
    EXPECT_EQ(f.tables.defaultEncoding, "iso-8859-1");
    // The kind's encoding is the one its file came in.
    EXPECT_EQ(f.document.state(Kind::Satellite).encoding, "iso-8859-1");
    EXPECT_EQ(f.document.state(Kind::Cable).encoding, "");
}

TEST(DocumentTest, AnArchiveEntryIsRememberedUntilTheKindIsSavedElsewhere) {
    Fixture f;
    f.document.fileOpenedFromArchive(Kind::Satellite, "/tmp/x/satellites.xml", "/home/u/set.zip",
                                     "enigma/satellites.xml");
    const KindDocument& s = f.document.state(Kind::Satellite);
    EXPECT_EQ(s.archive, "/home/u/set.zip");
    EXPECT_EQ(s.archiveEntry, "enigma/satellites.xml");
    // The temporary copy is gone after the open: the status names the archive and the entry.
    EXPECT_EQ(f.document.statusText(Kind::Satellite), "Opened file: set.zip: enigma/satellites.xml");
    f.document.fileSaved(Kind::Satellite, "/home/u/satellites.xml");
    EXPECT_EQ(s.archive, "");
    EXPECT_EQ(s.archiveEntry, "");
}

// The remembered rows are found again by identity, wherever they are now.
TEST(DocumentTest, RememberedRowsComeBackByIdentity) {
    Fixture f;
    TuningTables& t = f.tables;
    const Kind k = Kind::Cable;
    for (const char* name : {"b", "d", "f"}) {
        EntryRow e = t.newEntry(k);
        e.texts[kNameSlot] = name;
        t.insertEntry(k, std::move(e));
    }
    for (int freq : {100, 200, 300}) {
        TransponderRow r = t.newTransponder(k);
        r.ints.set(kFrequencySlot, freq);
        t.insertTransponder(k, 1, std::move(r));
    }
    f.document.setCursor(k, {1, 2});
    f.document.rememberRows(k);

    // A new entry sorts in front of the remembered one, and the cursor went elsewhere.
    EntryRow a = t.newEntry(k);
    a.texts[kNameSlot] = "a";
    t.insertEntry(k, std::move(a));
    f.document.setCursor(k, {0, -1});
    f.document.restoreRows(k);
    EXPECT_EQ(f.document.cursor(k).entry, 2);
    EXPECT_EQ(f.document.cursor(k).transponder, 2);

    // A remembered entry that is gone leaves the cursor alone.
    t.deleteEntry(k, 2);
    f.document.setCursor(k, {0, -1});
    f.document.restoreRows(k);
    EXPECT_EQ(f.document.cursor(k).entry, 0);
}
