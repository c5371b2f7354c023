#pragma once

#include "document/KindCursor.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Where the user finds what an edit, an undo or a redo changed: the page and the rows the cursor
// was put on.
struct UndoPlace {
    enum class Page { Entries, Transponders, Intro };
    Kind kind = Kind::Satellite;
    Page page = Page::Entries;
    int32_t entryId = 0;       // 0 when the kind has no entry left
    int32_t transponderId = 0; // 0 when no transponder is current
};

// What an edit runs on: the kind's tables and the kind's cursor, which it leaves on the rows it
// changed. Only the document makes one (Document::apply, undo, redo).
struct EditContext {
    TuningTables& tables;
    Kind kind;
    KindCursor& cursor;

    KindData& data() const { return tables.data(kind); }
    // The cursor on this entry and, clamped into its list, this transponder row (-1 when the entry
    // has none); an entry index out of the list puts the cursor nowhere.
    void placeCursor(int entry, int transponder) const;
    // The place the cursor names now, on the given page.
    UndoPlace place(UndoPlace::Page page) const;
};

// The text of a step in the Undo and Redo items ("delete 12 transponders of 19.2E Astra"): a
// catalogue message with its placeholders, in the plural form for count when the message has
// plural forms. Made in the language current when it is shown.
struct StepText {
    Msg message = Msg::sbStepIntro;
    std::vector<std::string> args;
    int32_t count = 1;

    std::string text(int language) const;
};

// One change of a kind's rows that the user can take back: the only way the rows change after a
// load (see Document::apply). An edit holds what it needs to undo and redo itself, and no more:
// rows it took out of the tables are moved into it, not copied.
//
// To add an edit: one class of its own in src/document (FooEdit.h/.cpp), derived from Edit, with
// perform (the first run: may refuse by throwing, with the tables as they were), undo and redo,
// its text and its memory. The rows usually change through TransponderExchange or EntryExchange,
// which do undo and redo as one exchange. CONTRIBUTING ("How to add an edit") has the details.
class Edit {
public:
    virtual ~Edit() = default;

    // Makes the change for the first time and puts the cursor on it. Returns false when there is
    // nothing to change: no step is kept then. Throws (VelmoraError) to refuse, and then leaves the
    // tables and the cursor as they were.
    virtual bool perform(const EditContext& c) = 0;
    // Takes the change back / makes it again after an undo; returns where the user finds it.
    virtual UndoPlace undo(const EditContext& c) = 0;
    virtual UndoPlace redo(const EditContext& c) = 0;
    // The step's text in the given language (the catalogue's current one; language picks plurals).
    virtual std::string describe(int language) const = 0;
    // Memory the edit holds, for the history's bound; asked after perform, undo and redo.
    virtual size_t bytes() const = 0;
    // The edit that follows this one right away, joined into this step instead of a step of its
    // own (typing into the intro comment box). The next edit has been performed already. Returns
    // whether it was joined; the default joins nothing.
    virtual bool absorb(Edit& next) {
        (void)next;
        return false;
    }
    // Whether the edit moves rows, so that the views detach while it runs (not for the intro
    // comment, which no grid shows).
    virtual bool movesRows() const { return true; }
    // After absorbing: whether the step as a whole now changes nothing (typed and taken back), so
    // the history drops it.
    virtual bool changesNothing(const EditContext& c) const {
        (void)c;
        return false;
    }
};

} // namespace velmora
