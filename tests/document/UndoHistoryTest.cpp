// The edits through the document's gateway over a loaded satellite file: every edit done, taken back
// and done again to the exact table it left, with the marker, the status and one notice each time;
// refusals that change nothing; chains with the saved state, the bounds, and the step texts.

#include "document/UndoHistory.h"
#include "document/BatchEdit.h"
#include "document/DeleteEntryEdit.h"
#include "document/DeleteTranspondersEdit.h"
#include "document/Document.h"
#include "document/FixEdit.h"
#include "document/IntroEdit.h"
#include "document/PasteEdit.h"
#include "document/ReplaceEntriesEdit.h"
#include "document/ReplaceTranspondersEdit.h"
#include "document/SaveEntryEdit.h"
#include "document/SaveTransponderEdit.h"
#include "document/SortEdit.h"
#include "document/SwitchTranspondersEdit.h"

#include "base/Errors.h"
#include "check/Checker.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"
#include "lang/PluralForms.h"
#include "store/TuningTables.h"
#include "store/Values.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace velmora;

namespace {

// A path here, not XML text; the folder comes from a macro that the build has to define.
const std::string kSatellites = std::string(VELMORA_TEST_DATA) + "/editing-satellites.xml";
constexpr Kind kSat = Kind::Satellite;

// Everything of a kind a step may touch, rows in table order, identities included.
std::string snapshot(const TuningTables& dm, Kind kind) {
    // Each part gets its own line and label, so an empty intro line still counts and a failed
    // comparison shows which row differs. Ids are included because undo must bring back the same
    // rows, not just equal ones.
    std::ostringstream out;
    const KindData& d = dm.data(kind);
    for (const std::string& line : d.intro)
        out << "intro " << line << "\n";
    for (const EntryRow& e : d.entries) {
        for (const std::string& b : e.before)
            out << "before " << b << "\n";
        out << "entry " << e.id << " n" << e.count << " " << e.texts[kNameSlot] << "|"
            << e.texts[kCountrySlot] << "|" << e.comment << " p" << e.ints.present;
        for (int s = 0; s < kMaxEntryIntSlots; ++s)
            out << " " << e.ints.v[s];
        out << "\n";
        for (const TransponderRow& t : e.transponders) {
            out << "  t " << t.id << " p" << t.ints.present;
            for (int s = 0; s < kMaxTransponderSlots; ++s)
                out << " " << t.ints.v[s];
            out << " " << t.comment << "|" << t.extra << "\n";
        }
    }
    return out.str();
}

// Edits name transponders by id because an index changes as rows move. The id has to be read
// before the edit that moves or removes the row, and both indices must be in range.
int32_t id(const TuningTables& dm, int entry, int transponder) {
    return dm.data(kSat).entries[entry].transponders[transponder].id;
}

// A loaded file and its document, settled as just opened; every notice is counted.
struct Scene {
    // The document is built on dm, so dm has to be declared first.
    TuningTables dm;
    Document doc{dm};
    int edited = 0;
    int notices = 0;
    Scene() {
        // The language texts are shared by all tests in the process; expected descriptions and
        // status texts hold only for the default ones.
        resetToDefaults();
        dm.load(kSat, kSatellites);
        doc.fileOpened(kSat, kSatellites);
        // Added after fileOpened, so notices from opening are not counted. The listener keeps
        // this, so a Scene must stay where it was built.
        doc.addListener([this](Document::Change change, Kind kind) {
            // Counts notices of every sort and kind, while edited counts only edits of satellites.
            // Both being 1 means there was one notice and it was the right one.
            ++notices;
            if (change == Document::Change::Edited && kind == kSat)
                ++edited;
        });
    }
    void countAnew() { edited = notices = 0; }
};

// "Sat East" is entry 1 (sorted by position): 10744000 H, 10773000 H, 10773000 V, 11914500 H.
constexpr int kEast = 1;

// The id is left at its default, which is how the replace edits are given a row that is new and
// not a changed one.
TransponderRow transponder(int32_t frequency, int32_t polarization) {
    TransponderRow row;
    row.ints.set(kFrequencySlot, frequency);
    row.ints.set(2, polarization);
    return row;
}

// One row of the table below. The edit is made by a function because it needs ids from the freshly
// loaded scene; the function may also change the tables first, as the sort and fix cases do. The
// description is the English text for both undo and redo, and page is where undo should lead the
// user.
struct EditCase {
    const char* name;
    std::function<std::unique_ptr<Edit>(Scene&)> make;
    const char* description;
    UndoPlace::Page page;
};

// Handed to the paste edits for their result. They are performed after the function that made them
// has returned, so a local there would no longer exist.
PasteResult g_pasted;

} // namespace

// Each case goes through the same round on a scene of its own: apply, undo, redo, undo, and one
// more undo with nothing left. The snapshots before and after the first apply are the two states
// that every later move has to reach exactly.
TEST(EditTable, EveryEditIsDoneUndoneAndRedoneWithMarkerStatusAndOneNotice) {
    const EditCase cases[] = {
        {"new entry",
         [](Scene& s) {
             // Slot 1 of an entry is its position in tenths of a degree, so 28.2E is 282; west is
             // negative.
             EntryRow row = s.doc.newEntry(kSat);
             row.texts[kNameSlot] = "28.2E Astra 2";
             row.ints.set(1, 282);
             return std::make_unique<SaveEntryEdit>(row);
         },
         "add 28.2E Astra 2", UndoPlace::Page::Entries},
        {"changed entry moves and keeps its transponders and what stood before it",
         [](Scene& s) {
             // The before line is put into the table directly, ahead of the first snapshot, so
             // undo has to bring it back. The row handed over keeps the entry's id, which makes
             // the save a change and not an addition, and it comes without transponders or before
             // lines.
             s.dm.data(kSat).entries[kEast].before = {"<!-- kept -->"};
             EntryRow row = s.dm.data(kSat).entries[kEast];
             row.transponders.clear();
             row.before.clear();
             row.texts[kNameSlot] = "Sat Far West";
             row.ints.set(1, -900);
             return std::make_unique<SaveEntryEdit>(row);
         },
         "change Sat Far West", UndoPlace::Page::Entries},
        {"entry deleted with its transponders",
         [](Scene&) { return std::make_unique<DeleteEntryEdit>(kEast); },
         "delete Sat East with its transponders", UndoPlace::Page::Entries},
        {"new transponder",
         [](Scene& s) {
             TransponderRow row = s.doc.newTransponder(kSat);
             row.ints.set(kFrequencySlot, 11494000);
             row.ints.set(2, 1);
             return std::make_unique<SaveTransponderEdit>(kEast, row);
         },
         "add transponder 11 494 000 to Sat East", UndoPlace::Page::Transponders},
        {"changed transponder moves between equal keys",
         [](Scene& s) {
             // The row at 10744000 takes the frequency that two other rows already have, so its
             // new place is among rows of equal frequency.
             TransponderRow row = s.dm.data(kSat).entries[kEast].transponders[0];
             row.ints.set(kFrequencySlot, 10773000);
             return std::make_unique<SaveTransponderEdit>(kEast, row);
         },
         "change transponder 10 773 000 of Sat East", UndoPlace::Page::Transponders},
        {"scattered transponders deleted",
         [](Scene& s) {
             // Rows 0 and 2 go and row 1 between them stays, so undo has to fill two separate gaps
             // and not put back one block.
             return std::make_unique<DeleteTranspondersEdit>(
                 kEast, std::vector<int32_t>{id(s.dm, kEast, 0), id(s.dm, kEast, 2)});
         },
         "delete 2 transponders of Sat East", UndoPlace::Page::Transponders},
        {"one transponder deleted",
         [](Scene& s) {
             // A count of one, so that the description must use the singular form.
             return std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{id(s.dm, kEast, 3)});
         },
         "delete 1 transponder of Sat East", UndoPlace::Page::Transponders},
        {"paste",
         [](Scene&) {
             // The lines come in falling order and their frequencies lie above and below those of
             // the entry's four rows.
             return std::make_unique<PasteEdit>(
                 kEast,
                 "<transponder frequency=\"12000000\" polarization=\"1\" />\r\n"
                 "<transponder frequency=\"10700000\" polarization=\"0\" />\r\n",
                 g_pasted);
         },
         "paste 2 transponders into Sat East", UndoPlace::Page::Transponders},
        {"switch on and off",
         [](Scene& s) {
             return std::make_unique<SwitchTranspondersEdit>(
                 kEast, std::vector<int32_t>{id(s.dm, kEast, 1), id(s.dm, kEast, 2), id(s.dm, kEast, 3)});
         },
         "switch 3 transponders on or off in Sat East", UndoPlace::Page::Transponders},
        {"intro comment",
         [](Scene&) {
             // The empty line in the middle must survive as a line of its own.
             return std::make_unique<IntroEdit>(std::vector<std::string>{"edited", "", "lines"});
         },
         "edit the intro comment", UndoPlace::Page::Intro},
        {"rows of an entry replaced: one changed in place of its old self, one new, one gone",
         [](Scene& s) {
             // The changed row keeps its id and so takes the place of its old self; the one from
             // transponder() has none yet and is added; the id in the first list names the row to
             // remove. The step text is supplied by the caller and is not worked out from the
             // rows, which is why it can say transponder 2.
             const EntryRow& east = s.dm.data(kSat).entries[kEast];
             TransponderRow changed = east.transponders[1];
             changed.ints.set(1, 27500000);
             changed.extra = " t2mi_plp_id=\"3\"";
             return std::make_unique<ReplaceTranspondersEdit>(
                 east.id, std::vector<int32_t>{east.transponders[3].id},
                 std::vector<TransponderRow>{changed, transponder(12100000, 0)},
                 StepText{Msg::sbStepChangeTrans, {"2", "Sat East"}});
         },
         "change transponder 2 of Sat East", UndoPlace::Page::Transponders},
        {"entries replaced: one gone, one new with its transponders",
         [](Scene& s) {
             EntryRow added;
             added.texts[kNameSlot] = "13.0E Hot Bird";
             added.ints.set(1, 130);
             // Out of order: the edit sorts them.
             added.transponders = {transponder(12000000, 1), transponder(10900000, 0)};
             // The first list holds the ids of the entries to remove, the second the entries to
             // add. The text speaks of the addition only, as it is given and not derived.
             return std::make_unique<ReplaceEntriesEdit>(std::vector<int32_t>{s.dm.data(kSat).entries[0].id},
                                                         std::vector<EntryRow>{added},
                                                         StepText{Msg::sbStepAddEntry, {"13.0E Hot Bird"}});
         },
         "add 13.0E Hot Bird", UndoPlace::Page::Entries},
        {"a batch of edits as one step",
         [](Scene& s) {
             // The trailing 2 is the number that selects the plural form; the "2" in the list is
             // only the text filled in.
             auto batch = std::make_unique<BatchEdit>(StepText{Msg::sbStepSwitch, {"2", "Sat East"}, 2});
             // The ids are read here, before any of the edits is performed, so index 2 still means
             // the row as loaded.
             batch->add(
                 std::make_unique<SwitchTranspondersEdit>(kEast, std::vector<int32_t>{id(s.dm, kEast, 0)}));
             batch->add(
                 std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{id(s.dm, kEast, 2)}));
             // One that changes nothing is left out.
             batch->add(std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{999999}));
             // The batch ends on the intro, yet the page expected after undo is that of the
             // transponders.
             batch->add(std::make_unique<IntroEdit>(std::vector<std::string>{"batch"}));
             return batch;
         },
         "switch 2 transponders on or off in Sat East", UndoPlace::Page::Transponders},
        // The sorts and the check's fixes, over rows put out of order or given a wrong unit first.
        {"entries sorted",
         [](Scene& s) {
             // Swapped in the table itself, not by an edit, so the disorder belongs to the first
             // snapshot and undo has to restore it.
             std::swap(s.dm.data(kSat).entries[0], s.dm.data(kSat).entries[kEast]);
             return std::make_unique<SortEdit>();
         },
         "sort the entries", UndoPlace::Page::Entries},
        {"transponders sorted",
         [](Scene& s) {
             std::vector<TransponderRow>& rows = s.dm.data(kSat).entries[kEast].transponders;
             // 11914500 now stands first and 10744000 last; the sort has to turn them round and
             // undo has to bring this order back.
             std::swap(rows[0], rows[3]);
             return std::make_unique<SortEdit>(kEast);
         },
         "sort the transponders of Sat East", UndoPlace::Page::Transponders},
        {"a frequency in megahertz fixed",
         [](Scene& s) {
             TransponderRow& row = s.dm.data(kSat).entries[kEast].transponders[3];
             // Integer division makes 11914500 into 11914, and 11914 is the value undo must give
             // back.
             row.ints.set(kFrequencySlot, row.ints.get(kFrequencySlot) / 1000);
             std::vector<Finding> fixes;
             // Only this row's safe fixes are taken, so findings on other rows cannot change the
             // description or the number of fixes.
             for (const Finding& f : checkAll(kindDesc(kSat), s.dm.data(kSat)))
                 if (f.fix.any() && f.fix.safe && f.transponderId == row.id)
                     fixes.push_back(f);
             EXPECT_EQ(fixes.size(), 1u);
             return std::make_unique<FixEdit>(fixes);
         },
         "fix frequency-unit of Sat East", UndoPlace::Page::Transponders},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Read before the edit is made; undoing the only step must bring this very text back.
        const std::string settled = s.doc.statusText(kSat);
        // Made before the first snapshot because some cases rearrange the tables while making
        // their edit.
        std::unique_ptr<Edit> edit = c.make(s);
        const std::string before = snapshot(s.dm, kSat);
        // Drops whatever was counted during preparation, so the counts below belong to apply
        // alone.
        s.countAnew();
        ASSERT_TRUE(s.doc.apply(kSat, std::move(edit)));
        const std::string after = snapshot(s.dm, kSat);
        // Without a real difference the comparisons after undo and redo would prove nothing, so
        // the case stops here.
        ASSERT_NE(after, before);
        EXPECT_EQ(s.edited, 1);
        EXPECT_EQ(s.notices, 1);
        EXPECT_TRUE(s.doc.isChanged(kSat));
        EXPECT_EQ(s.doc.statusText(kSat), "The data has been changed. Save them.");
        EXPECT_EQ(s.doc.history().undoDescription(kSat, kLangEnglish), c.description);
        EXPECT_FALSE(s.doc.history().canRedo(kSat));

        s.countAnew();
        const UndoPlace undone = s.doc.undo(kSat);
        EXPECT_EQ(snapshot(s.dm, kSat), before);
        EXPECT_EQ(undone.page, c.page);
        EXPECT_EQ(s.edited, 1);
        EXPECT_FALSE(s.doc.isChanged(kSat));
        EXPECT_EQ(s.doc.statusText(kSat), settled);
        EXPECT_EQ(s.doc.history().redoDescription(kSat, kLangEnglish), c.description);
        // The scene had one step only, so after undoing it the history has nothing further to take
        // back.
        EXPECT_FALSE(s.doc.history().canUndo(kSat));

        s.countAnew();
        s.doc.redo(kSat);
        EXPECT_EQ(snapshot(s.dm, kSat), after);
        EXPECT_EQ(s.edited, 1);
        EXPECT_TRUE(s.doc.isChanged(kSat));
        // A second undo shows that redo left the step in a state from which it can be taken back
        // again.
        s.doc.undo(kSat);
        EXPECT_EQ(snapshot(s.dm, kSat), before);
        // Nothing to undo: nothing happens and nobody hears of it.
        s.countAnew();
        s.doc.undo(kSat);
        EXPECT_EQ(s.notices, 0);
    }
}

TEST(EditTable, ARefusedEditLeavesTablesCursorHistoryAndMarkerAlone) {
    // All the refused edits run against this one scene, so anything left behind by one would also
    // show in the checks of the next.
    Scene s;
    s.doc.setCursor(kSat, {0, 0});
    const EntryRow& east = s.dm.data(kSat).entries[kEast];
    TransponderRow copy = east.transponders[1];
    // The same values under a different id: a second row with the key of one that is there, and
    // not a change to it.
    copy.id = s.doc.newTransponder(kSat).id;
    const std::function<std::unique_ptr<Edit>()> refused[] = {
        [&] { return std::make_unique<SaveTransponderEdit>(kEast, copy); },
        // The second row clashes with the first: neither goes in, and the one to remove stays.
        [&] {
            // The removal comes in the same edit as the clash, so a refusal has to leave row 0 in
            // place as well.
            return std::make_unique<ReplaceTranspondersEdit>(
                east.id, std::vector<int32_t>{east.transponders[0].id},
                std::vector<TransponderRow>{transponder(12100000, 0), transponder(12100000, 0)}, StepText{});
        },
        // A row that clashes with one the entry keeps.
        [&] {
            // Id 0 turns the copy into a new row. The removal list is empty, so its original stays
            // and clashes with it; the row at 12200000 would fit but must not go in alone.
            TransponderRow clash = east.transponders[2];
            clash.id = 0;
            return std::make_unique<ReplaceTranspondersEdit>(
                east.id, std::vector<int32_t>{}, std::vector<TransponderRow>{transponder(12200000, 1), clash},
                StepText{});
        },
        [&] {
            // The clash is inside the new entry itself, so the entry named for removal has to stay
            // too.
            EntryRow twice;
            twice.texts[kNameSlot] = "twice";
            twice.transponders = {transponder(11000000, 0), transponder(11000000, 0)};
            return std::make_unique<ReplaceEntriesEdit>(std::vector<int32_t>{east.id},
                                                        std::vector<EntryRow>{twice}, StepText{});
        },
        // A batch whose second edit refuses takes its first back.
        [&] {
            // Entry indices apply when each edit is performed: once entry 0 is deleted, Sat East
            // is entry 0, so the copied row meets its original there. The deleted entry must then
            // come back.
            auto batch = std::make_unique<BatchEdit>(StepText{});
            batch->add(std::make_unique<DeleteEntryEdit>(0));
            batch->add(std::make_unique<SaveTransponderEdit>(0, copy));
            return batch;
        },
    };
    const std::string before = snapshot(s.dm, kSat);
    for (const auto& make : refused) {
        s.countAnew();
        // A refusal is an exception; false is kept for edits that find nothing to do, as below.
        EXPECT_THROW(s.doc.apply(kSat, make()), DuplicateKeyError);
        EXPECT_EQ(snapshot(s.dm, kSat), before);
        EXPECT_EQ(s.doc.cursor(kSat).entry, 0);
        EXPECT_EQ(s.doc.cursor(kSat).transponder, 0);
        EXPECT_FALSE(s.doc.history().canUndo(kSat));
        EXPECT_FALSE(s.doc.isChanged(kSat));
        EXPECT_EQ(s.notices, 0);
    }
    // Edits that find nothing to change keep no step and send no notice.
    EXPECT_FALSE(
        s.doc.apply(kSat, std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{999999})));
    // The new intro equals the present one, so there is nothing to record.
    EXPECT_FALSE(s.doc.apply(kSat, std::make_unique<IntroEdit>(s.dm.data(kSat).intro)));
    EXPECT_FALSE(s.doc.apply(kSat, std::make_unique<PasteEdit>(kEast, "no lines here", g_pasted)));
    // The result is filled in even though the paste makes no step, so a caller can tell that no
    // line was recognised.
    EXPECT_EQ(g_pasted.recognised, 0);
    EXPECT_FALSE(s.doc.history().canUndo(kSat));
    EXPECT_EQ(s.notices, 0);
}

TEST(EditTable, UndoPutsTheCursorOnWhatChanged) {
    Scene s;
    // Read before the delete, while the indices still point at these rows.
    const int32_t second = id(s.dm, kEast, 1), third = id(s.dm, kEast, 2);
    s.doc.apply(kSat, std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{second, third}));
    // Moved away on purpose, so that only undo can have brought the cursor back to Sat East.
    s.doc.setCursor(kSat, {0, 0});
    const UndoPlace place = s.doc.undo(kSat);
    EXPECT_EQ(place.entryId, s.dm.data(kSat).entries[kEast].id);
    // Of several restored rows, the first one is the place undo reports.
    EXPECT_EQ(place.transponderId, second);
    EXPECT_EQ(s.doc.cursor(kSat).entry, kEast);
    EXPECT_EQ(s.doc.cursor(kSat).transponder, 1);
    // The count is a field of its own beside the transponder list, so edits have to keep it in
    // step: 4 after undo, 2 after redo.
    EXPECT_EQ(s.dm.data(kSat).entries[kEast].count, 4);

    // Redoing the delete leaves the cursor where the rows were.
    s.doc.redo(kSat);
    EXPECT_EQ(s.dm.data(kSat).entries[kEast].count, 2);
    EXPECT_EQ(s.doc.cursor(kSat).transponder, 1);

    // A paste keeps the cursor on its row, wherever the new rows push it.
    s.doc.setCursor(kSat, {kEast, 1});
    // Two rows are left and the cursor is on the second, 11914500. Both pasted frequencies are
    // lower than the remaining ones, so its index must change while its id does not.
    const int32_t under = id(s.dm, kEast, 1);
    s.doc.apply(kSat,
                std::make_unique<PasteEdit>(kEast,
                                            "<transponder frequency=\"10000000\" polarization=\"1\" />\r\n"
                                            "<transponder frequency=\"10100000\" polarization=\"0\" />\r\n",
                                            g_pasted));
    EXPECT_EQ(id(s.dm, kEast, s.doc.cursor(kSat).transponder), under);

    // A deleted entry: the cursor on the one that took its place, at the end on the one before,
    // nowhere once none is left.
    EntryRow added = s.doc.newEntry(kSat);
    added.texts[kNameSlot] = "third";
    added.ints.set(1, 1800);
    s.doc.apply(kSat, std::make_unique<SaveEntryEdit>(added));
    ASSERT_EQ(s.dm.data(kSat).entries.size(), 3u);
    // Three entries: removing the first leaves index 0 on its successor. Removing index 1 of the
    // two left takes the end away, so the cursor is on 0, and with none left both indices are -1.
    s.doc.apply(kSat, std::make_unique<DeleteEntryEdit>(0));
    EXPECT_EQ(s.doc.cursor(kSat).entry, 0);
    s.doc.apply(kSat, std::make_unique<DeleteEntryEdit>(1));
    EXPECT_EQ(s.doc.cursor(kSat).entry, 0);
    s.doc.apply(kSat, std::make_unique<DeleteEntryEdit>(0));
    EXPECT_EQ(s.doc.cursor(kSat).entry, -1);
    EXPECT_EQ(s.doc.cursor(kSat).transponder, -1);
}

TEST(EditTable, TypingIsOneStepThatGoesWhenTypedBack) {
    Scene s;
    const std::vector<std::string> loaded = s.dm.data(kSat).intro;
    // The number is the typing session. Edits of the same session join into one step, so undo goes
    // from "ab" straight to the loaded text and never stops at "a".
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"a"}, 7));
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"ab"}, 7));
    EXPECT_EQ(s.doc.history().stepCount(kSat), 1u);
    s.doc.undo(kSat);
    EXPECT_EQ(s.dm.data(kSat).intro, loaded);
    s.doc.redo(kSat);
    EXPECT_EQ(s.dm.data(kSat).intro, std::vector<std::string>{"ab"});
    // Another session is a step of its own; typed back to where it began, it goes again.
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"abc"}, 8));
    EXPECT_EQ(s.doc.history().stepCount(kSat), 2u);
    // Session 8 began at "ab", so its step no longer changes anything and is dropped, leaving the
    // step of session 7.
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"ab"}, 8));
    EXPECT_EQ(s.doc.history().stepCount(kSat), 1u);
    // Not across the saved state: a step after a save is a new one.
    s.doc.fileSaved(kSat, "/saved.xml");
    // The newest step is again one of session 7 and would take this text in; the save between them
    // prevents it. Joining would lose the saved state that undo returns to here.
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"abd"}, 7));
    EXPECT_EQ(s.doc.history().stepCount(kSat), 2u);
    s.doc.undo(kSat);
    EXPECT_FALSE(s.doc.isChanged(kSat));
    // Typing back the whole first session to the loaded text: unchanged again.
    Scene t;
    t.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"x"}, 3));
    // The step shrinks to no change at all, so it leaves the history and the changed mark goes
    // with it.
    t.doc.apply(kSat, std::make_unique<IntroEdit>(loaded, 3));
    EXPECT_FALSE(t.doc.history().canUndo(kSat));
    EXPECT_FALSE(t.doc.isChanged(kSat));
}

TEST(EditTable, ChainsFollowTheSavedStateAndANewChangeEndsTheRedoBranch) {
    Scene s;
    const std::string loaded = snapshot(s.dm, kSat);
    // Three steps are made, and the save comes after the third. The id at index 0 is read anew for
    // the second step, since the first one removed the row that was there.
    s.doc.apply(kSat,
                std::make_unique<DeleteTranspondersEdit>(kEast, std::vector<int32_t>{id(s.dm, kEast, 0)}));
    const std::string one = snapshot(s.dm, kSat);
    s.doc.apply(kSat,
                std::make_unique<SwitchTranspondersEdit>(kEast, std::vector<int32_t>{id(s.dm, kEast, 0)}));
    s.doc.apply(kSat, std::make_unique<IntroEdit>(std::vector<std::string>{"x"}));
    s.doc.fileSaved(kSat, "/saved.xml");
    const std::string saved = snapshot(s.dm, kSat);
    EXPECT_FALSE(s.doc.isChanged(kSat));

    // Two steps back from the save is the state after the first step, which differs from the file,
    // so it counts as changed.
    s.doc.undo(kSat);
    s.doc.undo(kSat);
    EXPECT_TRUE(s.doc.isChanged(kSat));
    EXPECT_EQ(snapshot(s.dm, kSat), one);
    s.doc.redo(kSat);
    s.doc.redo(kSat);
    EXPECT_FALSE(s.doc.isChanged(kSat));
    // Reaching the saved state again brings back its status text too, not only the unchanged mark.
    EXPECT_EQ(s.doc.statusText(kSat), "File saved as: /saved.xml");
    EXPECT_EQ(snapshot(s.dm, kSat), saved);
    EXPECT_FALSE(s.doc.history().canRedo(kSat));

    // Back past the save and a different change: the saved state can no longer be reached.
    s.doc.undo(kSat);
    s.doc.undo(kSat);
    s.doc.apply(kSat, std::make_unique<DeleteEntryEdit>(0));
    EXPECT_FALSE(s.doc.history().canRedo(kSat));
    // The two undone steps are gone with the redo branch; what remains is the first delete and
    // this one.
    EXPECT_EQ(s.doc.history().undoCount(kSat), 2u);
    EXPECT_TRUE(s.doc.isChanged(kSat));
    s.doc.undo(kSat);
    EXPECT_TRUE(s.doc.isChanged(kSat));
    s.doc.undo(kSat);
    EXPECT_EQ(snapshot(s.dm, kSat), loaded);
    // The file on disk now holds the saved state, so the loaded one counts as changed.
    EXPECT_TRUE(s.doc.isChanged(kSat));
    // Each kind has its own history.
    EXPECT_FALSE(s.doc.history().canUndo(Kind::Cable));
    EXPECT_FALSE(s.doc.isChanged(Kind::Cable));
}

TEST(UndoHistoryBounds, TheOldestStepsGoFirstAndTheNewestStays) {
    TuningTables dm;
    dm.load(kSat, kSatellites);
    KindCursor cursor;
    // The history is driven without a document here, so the test supplies the cursor and the
    // context itself.
    const EditContext c{dm, kSat, cursor};
    // An edit has to be performed before it is pushed, as the history only records it. A failed
    // ASSERT leaves this function and not the whole test.
    auto run = [&](UndoHistory& history, std::unique_ptr<Edit> edit) {
        ASSERT_TRUE(edit->perform(c));
        history.push(kSat, std::move(edit), c);
    };
    // The memory limit is left at its full size, so only the limit of three steps can drop
    // anything.
    UndoHistory history(3, UndoHistory::kMaxBytes);
    // states[0] is the loaded table and states[i + 1] the one after "version i". Five steps less
    // the two dropped means undo ends at states[2], which is "version 1".
    std::vector<std::string> states{snapshot(dm, kSat)};
    for (int i = 0; i < 5; ++i) {
        run(history, std::make_unique<IntroEdit>(std::vector<std::string>{"version " + std::to_string(i)}));
        states.push_back(snapshot(dm, kSat));
    }
    EXPECT_EQ(history.stepCount(kSat), 3u);
    while (history.canUndo(kSat))
        history.undo(c);
    EXPECT_EQ(snapshot(dm, kSat), states[2]);
    // The loaded state went with the dropped steps.
    EXPECT_TRUE(history.isChanged(kSat));

    // By memory: each delete holds more than the limit, so only the newest is kept.
    UndoHistory small(UndoHistory::kMaxSteps, 64);
    // Each call reads the id at index 0 again, so the two deletes take different rows and Sat East
    // goes from four rows to two.
    run(small, std::make_unique<DeleteTranspondersEdit>(1, std::vector<int32_t>{id(dm, 1, 0)}));
    run(small, std::make_unique<DeleteTranspondersEdit>(1, std::vector<int32_t>{id(dm, 1, 0)}));
    EXPECT_EQ(small.stepCount(kSat), 1u);
    // The newest step stays although it is over the limit by itself; otherwise the last change
    // could not be undone.
    EXPECT_GT(small.bytes(kSat), 64u);
    const std::string now = snapshot(dm, kSat);
    small.undo(c);
    // Only the second delete is still there to undo, so one of the two rows returns: 2 + 1 = 3.
    EXPECT_EQ(dm.data(kSat).entries[1].transponders.size(), 3u);
    small.redo(c);
    EXPECT_EQ(snapshot(dm, kSat), now);
}

TEST(UndoHistoryTexts, PluralFormsFollowEachLanguagesRule) {
    struct Case {
        int language;
        long long n;
        int form;
    };
    // The last number is the index of the expected form. Czech goes by the whole number, so 22
    // takes form 2, while Russian goes by the last digits: 21 takes form 0 and 23 form 1, but 11,
    // 13 and 112 take form 2.
    const Case cases[] = {{kLangEnglish, 1, 0},  {kLangEnglish, 0, 1},    {kLangEnglish, 12, 1},
                          {kLangGerman, 1, 0},   {kLangGerman, 2, 1},     {kLangCzech, 1, 0},
                          {kLangCzech, 3, 1},    {kLangCzech, 5, 2},      {kLangCzech, 22, 2},
                          {kLangRussian, 21, 0}, {kLangRussian, 11, 2},   {kLangRussian, 23, 1},
                          {kLangRussian, 13, 2}, {kLangRussian, 112, 2},  {kLangSerbian, 101, 0},
                          {kLangSerbian, 4, 1},  {kLangSerbian, 10000, 2}};
    // The forms are the letters a, b and c, so index 2 is expected as "c".
    for (const Case& c : cases)
        EXPECT_EQ(pluralForm("a|b|c", c.n, c.language), std::string(1, char('a' + c.form)))
            << c.language << " " << c.n;
    // Fewer forms than the rule: the last one serves.
    EXPECT_EQ(pluralForm("one|other", 5, kLangCzech), "other");
    EXPECT_EQ(pluralForm("only", 5, kLangRussian), "only");
    // Placeholders are filled by their number and not by their order, and a percent sign without a
    // digit after it stays as it is.
    EXPECT_EQ(fillPlaceholders("%2 and %1, 100%", {"x", "y"}), "y and x, 100%");
}

TEST(UndoHistoryTexts, CountsAreGroupedAndTheLanguagesFormIsUsed) {
    resetToDefaults();
    // The count is given twice: grouped as text for display, and as a number to choose the form,
    // since "10 000" is only a string.
    StepText step{Msg::sbStepDeleteTrans, {groupedNumber(10000), "19.2E Astra"}, 10000};
    EXPECT_EQ(step.text(kLangEnglish), "delete 10 000 transponders of 19.2E Astra");
    // The callback is asked for each text by key; returning nothing means that it has no
    // translation for that one.
    applyStatusBarTexts([](std::string_view, std::string_view key) -> std::optional<std::string> {
        if (key == "sbStepDeleteTrans")
            return "smazat %1 transpondér z %2|smazat %1 transpondéry z %2|smazat %1 transpondérů z %2";
        return std::nullopt;
    });
    // In Czech 3 takes the second of the three forms. The translation was applied before this text
    // is asked for.
    step = StepText{Msg::sbStepDeleteTrans, {groupedNumber(3), "19.2E Astra"}, 3};
    EXPECT_EQ(step.text(kLangCzech), "smazat 3 transpondéry z 19.2E Astra");
    // Puts the shared texts back, so tests that run later see the English defaults.
    resetToDefaults();
}
