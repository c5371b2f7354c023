#pragma once

#include "store/TuningTables.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What a step of the undo history did, for its description.
enum class StepAction {
    AddEntry,
    ChangeEntry,
    DeleteEntry,
    AddTransponder,
    ChangeTransponder,
    DeleteTransponders,
    Paste,
    Switch,
    Intro,
};

// Where the user finds what an undo or redo changed: the page and the rows it put the cursor on.
struct UndoPlace {
    enum class Page { Entries, Transponders, Intro };
    Kind kind = Kind::Satellite;
    Page page = Page::Entries;
    int32_t entryId = 0;       // 0 when the kind has no entry left
    int32_t transponderId = 0; // 0 when no transponder is current
};

// One step of the history. A step is undone and redone by the same exchange: the rows it holds
// ("away") go back into the table and the rows of the step that are in the table ("present") come
// out into the step. So a step holds only what the table does not, and a delete hands its rows to
// the step by moving them, without a copy.
struct UndoStep {
    StepAction action = StepAction::Intro;
    // For the description: the entry's name when the step was made, the number of rows and the
    // frequency of a single transponder.
    std::string entryName;
    int32_t count = 0;
    int32_t frequency = 0;

    // Transponder steps: the entry they belong to, found by identity when the step is exchanged.
    int32_t entryId = 0;
    std::vector<PlacedTransponder> awayTransponders;
    std::vector<int32_t> presentTransponders;

    // Entry steps: at most one entry out of the table and one in it.
    std::optional<EntryRow> awayEntry;
    int awayEntryIndex = 0;
    int32_t presentEntryId = 0;
    // A changed entry keeps its transponders in the table: only its fields are exchanged.
    bool keepTransponders = false;

    // Intro comment steps: the lines that are not in the table now.
    std::vector<std::string> awayIntro;

    // Memory held by the step, counted when it is made and after every exchange.
    size_t bytes = 0;
};

} // namespace velmora
