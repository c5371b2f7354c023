// The undo history over a loaded satellite file: every kind of step taken back and done again to
// the exact table it left, chains with the saved state, the bounds, and the step texts.

#include "document/UndoHistory.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"
#include "lang/PluralForms.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace velmora;

namespace {

// Holds transponders with equal frequencies, which the ordering steps below depend on.
const std::string kSatellites = std::string(VELMORA_TEST_DATA) + "/editing-satellites.xml";
constexpr Kind kSat = Kind::Satellite;

// Everything of a kind a step may touch, rows in table order, identities included.
std::string snapshot(const TuningTables& dm, Kind kind) {
    // Two tables count as equal when their dumps are the same text, so a field left out here is
    // one that undo could lose without any test noticing.
    std::ostringstream out;
    const KindData& d = dm.data(kind);
    for (const std::string& line : d.intro)
        out << "intro " << line << "\n";
    for (const EntryRow& e : d.entries) {
        // The present part is written beside the values because an absent slot and a slot holding
        // 0 are different states, and undo must bring back the right one.
        out << "entry " << e.id << " n" << e.count << " " << e.texts[kNameSlot] << "|"
            << e.texts[kCountrySlot] << "|" << e.comment << " p" << e.ints.present;
        // Runs over the full slot array, not just the slots this kind uses, so a stray write shows
        // up as well.
        for (int s = 0; s < kMaxEntryIntSlots; ++s)
            out << " " << e.ints.v[s];
        out << "\n";
        for (const TransponderRow& t : e.transponders) {
            out << "  t " << t.id << " p" << t.ints.present;
            for (int s = 0; s < kMaxTransponderSlots; ++s)
                out << " " << t.ints.v[s];
            out << " " << t.comment << "\n";
        }
    }
    return out.str();
}

// Turns a position into the row's identity at the moment of the call. After a delete the same
// position names another row, so ids needed later must be taken first.
int32_t id(const TuningTables& dm, int entry, int transponder) {
    return dm.data(kSat).entries[entry].transponders[transponder].id;
}

class UndoHistoryTest : public ::testing::Test {
protected:
    // The texts are global and a test may have replaced them, so they are reset before
    // descriptions are compared. Marking the state as saved makes the freshly loaded table the one
    // that counts as unchanged.
    void SetUp() override {
        resetToDefaults();
        dm.load(kSat, kSatellites);
        history.markSaved(kSat);
    }
    // "Sat East" is entry 1 (sorted by position): 10744000 H, 10773000 H, 10773000 V, 11914500 H.
    static constexpr int kEast = 1;

    TuningTables dm;
    UndoHistory history{dm};
};

// One step to take back: the change itself, the English text it must carry, and the page that undo
// must lead to.
struct StepCase {
    const char* name;
    std::function<void(TuningTables&, UndoHistory&)> change;
    const char* description;
    UndoPlace::Page page;
};

TEST_F(UndoHistoryTest, EveryStepIsUndoneAndRedoneToTheExactTable) {
    const StepCase cases[] = {
        {"new entry",
         [](TuningTables& dm, UndoHistory& h) {
             EntryRow row = dm.newEntry(kSat);
             // The row still has the fresh id from newEntry, which the table does not hold yet, so
             // saving it is an addition. A row copied from the table keeps its id and becomes a
             // change.
             row.texts[kNameSlot] = "28.2E Astra 2";
             row.ints.set(1, 282);
             h.saveEntry(kSat, row);
         },
         "add 28.2E Astra 2", UndoPlace::Page::Entries},
        {"changed entry moves and keeps its transponders",
         [](TuningTables& dm, UndoHistory& h) {
             EntryRow row = dm.data(kSat).entries[kEast];
             // The saved row carries no transponders, yet the entry must keep the ones it has:
             // saving an entry is about its own fields.
             row.transponders.clear();
             row.texts[kNameSlot] = "Sat Far West";
             // The new value sorts the entry to another place, so undo has to restore its position
             // as well as its fields.
             row.ints.set(1, -900);
             h.saveEntry(kSat, row);
         },
         "change Sat Far West", UndoPlace::Page::Entries},
        {"entry deleted with its transponders",
         [](TuningTables&, UndoHistory& h) { h.deleteEntry(kSat, kEast); },
         "delete Sat East with its transponders", UndoPlace::Page::Entries},
        {"new transponder",
         [](TuningTables& dm, UndoHistory& h) {
             TransponderRow row = dm.newTransponder(kSat);
             row.ints.set(kFrequencySlot, 11494000);
             row.ints.set(2, 1);
             h.saveTransponder(kSat, kEast, row);
         },
         "add transponder 11 494 000 to Sat East", UndoPlace::Page::Transponders},
        {"changed transponder moves between equal keys",
         [](TuningTables& dm, UndoHistory& h) {
             TransponderRow row = dm.data(kSat).entries[kEast].transponders[0];
             // 10744000 becomes 10773000, a frequency two other rows already have. Undo must pick
             // out this very row and put it back in front of them.
             row.ints.set(kFrequencySlot, 10773000);
             h.saveTransponder(kSat, kEast, row);
         },
         "change transponder 10 773 000 of Sat East", UndoPlace::Page::Transponders},
        {"scattered transponders deleted",
         [](TuningTables& dm, UndoHistory& h) {
             // Rows 0 and 2 with row 1 kept between them: undo must return each to its own place
             // and cannot insert them as one block.
             h.deleteTransponders(kSat, kEast, {id(dm, kEast, 0), id(dm, kEast, 2)});
         },
         "delete 2 transponders of Sat East", UndoPlace::Page::Transponders},
        {"one transponder deleted",
         [](TuningTables& dm, UndoHistory& h) { h.deleteTransponders(kSat, kEast, {id(dm, kEast, 3)}); },
         "delete 1 transponder of Sat East", UndoPlace::Page::Transponders},
        {"paste",
         [](TuningTables&, UndoHistory& h) {
             // One pasted frequency lies above the entry's highest, 11914500, and the other below
             // its lowest, 10744000, so the added rows do not form one run at the end.
             const PasteResult r = h.paste(kSat, kEast,
                                           "<transponder frequency=\"12000000\" polarization=\"1\" />\r\n"
                                           "<transponder frequency=\"10700000\" polarization=\"0\" />\r\n");
             // A failed ASSERT returns from this lambda only; the loop below goes on and checks
             // the step all the same.
             ASSERT_EQ(r.added, 2);
         },
         "paste 2 transponders into Sat East", UndoPlace::Page::Transponders},
        {"switch on and off",
         [](TuningTables& dm, UndoHistory& h) {
             h.switchTransponders(kSat, kEast, {id(dm, kEast, 1), id(dm, kEast, 2), id(dm, kEast, 3)});
         },
         "switch 3 transponders on or off in Sat East", UndoPlace::Page::Transponders},
        {"intro comment",
         [](TuningTables&, UndoHistory& h) {
             // The empty line in the middle is part of the text and must survive undo and redo.
             ASSERT_TRUE(h.setIntro(kSat, {"edited", "", "lines"}));
         },
         "edit the intro comment", UndoPlace::Page::Intro},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading does not go through the history, so the steps of the case before are cleared
        // separately. After both calls the case starts from the file's rows with nothing to undo
        // and nothing changed.
        dm.load(kSat, kSatellites);
        history.clear(kSat);
        const std::string before = snapshot(dm, kSat);
        c.change(dm, history);
        const std::string after = snapshot(dm, kSat);
        // Without this a change that did nothing would pass, since undoing it trivially gives the
        // same table.
        ASSERT_NE(after, before);
        EXPECT_TRUE(history.isChanged(kSat));
        EXPECT_EQ(history.undoDescription(kSat, kLangEnglish), c.description);
        EXPECT_FALSE(history.canRedo(kSat));

        const UndoPlace undone = history.undo(kSat);
        EXPECT_EQ(snapshot(dm, kSat), before);
        EXPECT_EQ(undone.page, c.page);
        // With its one step taken back the history stands at the saved state again, so the marker
        // goes out although a redo is waiting.
        EXPECT_FALSE(history.isChanged(kSat));
        EXPECT_EQ(history.redoDescription(kSat, kLangEnglish), c.description);
        EXPECT_FALSE(history.canUndo(kSat));

        history.redo(kSat);
        EXPECT_EQ(snapshot(dm, kSat), after);
        EXPECT_TRUE(history.isChanged(kSat));
        // A second undo after the redo: the redo must leave the step fit to be taken back again,
        // not just put the table right once.
        history.undo(kSat);
        EXPECT_EQ(snapshot(dm, kSat), before);
    }
}

TEST_F(UndoHistoryTest, UndoPutsTheCurrentRowsOnWhatChanged) {
    // The ids are taken before the delete, while positions 1 and 2 still name these rows.
    const int32_t second = id(dm, kEast, 1), third = id(dm, kEast, 2);
    history.deleteTransponders(kSat, kEast, {second, third});
    // Moves the cursor to other rows, so that the undo has to bring it back.
    dm.data(kSat).currentEntry = 0;
    dm.data(kSat).currentTransponder = 0;
    const UndoPlace place = history.undo(kSat);
    EXPECT_EQ(place.entryId, dm.data(kSat).entries[kEast].id);
    // Two rows return, and the place names the first of them.
    EXPECT_EQ(place.transponderId, second);
    EXPECT_EQ(dm.data(kSat).currentEntry, kEast);
    EXPECT_EQ(dm.data(kSat).currentTransponder, 1);
    EXPECT_EQ(dm.data(kSat).entries[kEast].count, 4);

    // Redoing the delete leaves the cursor where the rows were.
    history.redo(kSat);
    EXPECT_EQ(dm.data(kSat).entries[kEast].count, 2);
    // Rows 0 and 3 remain after the redo. Index 1 was the first deleted row and now holds the old
    // row 3.
    EXPECT_EQ(dm.data(kSat).currentTransponder, 1);
}

TEST_F(UndoHistoryTest, ChainsFollowTheSavedStateAndANewChangeEndsTheRedoBranch) {
    const std::string loaded = snapshot(dm, kSat);
    history.deleteTransponders(kSat, kEast, {id(dm, kEast, 0)});
    const std::string one = snapshot(dm, kSat);
    // Position 0 is now the row that was second, because the step before removed the first.
    history.switchTransponders(kSat, kEast, {id(dm, kEast, 0)});
    history.setIntro(kSat, {"x"});
    history.markSaved(kSat);
    const std::string saved = snapshot(dm, kSat);
    EXPECT_FALSE(history.isChanged(kSat));

    // The save was made after step 3. Two undos go back to step 1, which is the table kept in one,
    // and two redos return to the save.
    history.undo(kSat);
    history.undo(kSat);
    EXPECT_TRUE(history.isChanged(kSat));
    EXPECT_EQ(snapshot(dm, kSat), one);
    history.redo(kSat);
    history.redo(kSat);
    EXPECT_FALSE(history.isChanged(kSat));
    EXPECT_EQ(snapshot(dm, kSat), saved);
    EXPECT_FALSE(history.canRedo(kSat));

    // Back past the save and a different change: the saved state can no longer be reached.
    history.undo(kSat);
    history.undo(kSat);
    // Step 1 is still in place, so this delete becomes step 2 and drops the old steps 2 and 3 from
    // the redo branch. The save belonged to step 3 and goes with them.
    history.deleteEntry(kSat, 0);
    EXPECT_FALSE(history.canRedo(kSat));
    EXPECT_EQ(history.undoCount(kSat), 2u);
    EXPECT_TRUE(history.isChanged(kSat));
    history.undo(kSat);
    // The history stands after step 1 again, but that was never the saved state, so the marker
    // stays on.
    EXPECT_TRUE(history.isChanged(kSat));
    history.undo(kSat);
    EXPECT_EQ(snapshot(dm, kSat), loaded);
    // The file on disk now holds the saved state, so the loaded one counts as changed.
    EXPECT_TRUE(history.isChanged(kSat));
}

TEST_F(UndoHistoryTest, LoadingClearsTheKindsHistoryAndLeavesTheOthers) {
    history.deleteEntry(kSat, 0);
    // Steps are kept by kind: this one belongs to cables and must outlive the satellites' clear.
    history.setIntro(Kind::Cable, {"cable intro"});
    dm.load(kSat, kSatellites);
    history.clear(kSat);
    EXPECT_FALSE(history.canUndo(kSat));
    EXPECT_FALSE(history.isChanged(kSat));
    EXPECT_TRUE(history.canUndo(Kind::Cable));
    EXPECT_TRUE(history.isChanged(Kind::Cable));
}

TEST_F(UndoHistoryTest, ARefusedDuplicateLeavesTableAndHistoryAlone) {
    const std::string before = snapshot(dm, kSat);
    TransponderRow copy = dm.data(kSat).entries[kEast].transponders[1];
    // A new id makes the copy an added row that clashes with the original; under the old id it
    // would be a change of the row itself.
    copy.id = dm.newTransponder(kSat).id;
    EXPECT_THROW(history.saveTransponder(kSat, kEast, copy), DuplicateKeyError);
    EXPECT_EQ(snapshot(dm, kSat), before);
    // The refused row must leave no step behind, or the next undo would take back something that
    // never happened.
    EXPECT_FALSE(history.canUndo(kSat));
    EXPECT_FALSE(history.isChanged(kSat));
}

TEST(UndoHistoryBounds, TheOldestStepsGoFirstAndTheNewestStays) {
    TuningTables dm;
    dm.load(kSat, kSatellites);
    // Three steps at most, with the usual memory limit, so the count alone decides what is dropped
    // here.
    UndoHistory history(dm, 3, UndoHistory::kMaxBytes);
    history.markSaved(kSat);
    std::vector<std::string> states{snapshot(dm, kSat)};
    for (int i = 0; i < 5; ++i) {
        history.setIntro(kSat, {"version " + std::to_string(i)});
        // states[0] is the loaded table and states[i + 1] the one after version i.
        states.push_back(snapshot(dm, kSat));
    }
    EXPECT_EQ(history.stepCount(kSat), 3u);
    while (history.canUndo(kSat))
        history.undo(kSat);
    // Five changes with room for three leave versions 2, 3 and 4 to undo. Taking them back ends at
    // version 1, which is states[2].
    EXPECT_EQ(snapshot(dm, kSat), states[2]);
    // The loaded state went with the dropped steps.
    EXPECT_TRUE(history.isChanged(kSat));

    // By memory: each delete holds more than the limit, so only the newest is kept.
    UndoHistory small(dm, UndoHistory::kMaxSteps, 64);
    small.deleteTransponders(kSat, 1, {id(dm, 1, 0)});
    small.deleteTransponders(kSat, 1, {id(dm, 1, 0)});
    EXPECT_EQ(small.stepCount(kSat), 1u);
    // The newest step stays although it alone is over the limit; otherwise a large change could
    // not be undone at all.
    EXPECT_GT(small.bytes(kSat), 64u);
    const std::string now = snapshot(dm, kSat);
    small.undo(kSat);
    // Four transponders less two deletes leaves two, and the one step kept gives back one of them.
    EXPECT_EQ(dm.data(kSat).entries[1].transponders.size(), 3u);
    small.redo(kSat);
    EXPECT_EQ(snapshot(dm, kSat), now);
}

TEST(UndoHistoryTexts, PluralFormsFollowEachLanguagesRule) {
    // The form is the index into the texts between the bars, counted from 0.
    struct Case {
        int language;
        long long n;
        int form;
    };
    // Czech looks at the whole number, so 22 takes the last form. Russian and Serbian look at the
    // last digits: 21 and 101 end in 1 and take form 0, 23 takes form 1, but 11, 13 and 112 end in
    // 11 to 14 and take form 2.
    const Case cases[] = {{kLangEnglish, 1, 0},  {kLangEnglish, 0, 1},    {kLangEnglish, 12, 1},
                          {kLangGerman, 1, 0},   {kLangGerman, 2, 1},     {kLangCzech, 1, 0},
                          {kLangCzech, 3, 1},    {kLangCzech, 5, 2},      {kLangCzech, 22, 2},
                          {kLangRussian, 21, 0}, {kLangRussian, 11, 2},   {kLangRussian, 23, 1},
                          {kLangRussian, 13, 2}, {kLangRussian, 112, 2},  {kLangSerbian, 101, 0},
                          {kLangSerbian, 4, 1},  {kLangSerbian, 10000, 2}};
    // The forms are single letters, so the result names its own index: form 1 must give "b".
    for (const Case& c : cases)
        EXPECT_EQ(pluralForm("a|b|c", c.n, c.language), std::string(1, char('a' + c.form)))
            << c.language << " " << c.n;
    // Fewer forms than the rule: the last one serves.
    EXPECT_EQ(pluralForm("one|other", 5, kLangCzech), "other");
    EXPECT_EQ(pluralForm("only", 5, kLangRussian), "only");
    // Placeholders go by their number, not by their order in the text, and a percent sign without
    // a digit after it stays as it is.
    EXPECT_EQ(fillPlaceholders("%2 and %1, 100%", {"x", "y"}), "y and x, 100%");
}

TEST(UndoHistoryTexts, CountsAreGroupedAndTheLanguagesFormIsUsed) {
    resetToDefaults();
    UndoStep step;
    step.action = StepAction::DeleteTransponders;
    step.count = 10000;
    step.entryName = "19.2E Astra";
    EXPECT_EQ(UndoHistory::describe(step, kLangEnglish), "delete 10 000 transponders of 19.2E Astra");
    // Replaces one text and returns nothing for other keys. Its three forms are parted by bars,
    // and the placeholders are filled after the form is chosen.
    applyStatusBarTexts([](std::string_view, std::string_view key) -> std::optional<std::string> {
        if (key == "sbStepDeleteTrans")
            return "smazat %1 transpondér z %2|smazat %1 transpondéry z %2|smazat %1 transpondérů z %2";
        return std::nullopt;
    });
    // 3 takes the second Czech form, whose ending differs from both its neighbours, so a wrong
    // choice would show.
    step.count = 3;
    EXPECT_EQ(UndoHistory::describe(step, kLangCzech), "smazat 3 transpondéry z 19.2E Astra");
    // The texts outlive this test, so without the reset later tests would read the Czech wording.
    resetToDefaults();
}

} // namespace
