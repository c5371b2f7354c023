#pragma once

#include "clipboard/TransponderLine.h"
#include "document/UndoStep.h"

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TuningTables;

// The undo history of the four kinds. Every change of the tables that the user can take back runs
// through it: it changes the store with the store's own operations and keeps one step per change,
// holding only the rows the step needs (see UndoStep). Each kind has its own history, bounded by a
// number of steps and by the memory its steps hold; the oldest steps go first, but the newest is
// always kept, so that what was just done can be undone.
//
// The history also knows the state the kind was last loaded or saved in: a kind is changed when it
// stands elsewhere, so undoing back to that state makes it unchanged again. Once the step that led
// there is gone (dropped by the bounds, or replaced by a new change after undoing it), the kind
// stays changed until the next save.
//
// Every operation leaves the store's current entry and transponder on the rows it changed, runs in
// one view batch, and tells the listeners which kind changed.
class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 200;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    using Listener = std::function<void(Kind)>;

    explicit UndoHistory(TuningTables& dm, size_t maxSteps = kMaxSteps, size_t maxBytes = kMaxBytes);

    void addListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

    // ---- changes ----------------------------------------------------------------------------
    // A detail-panel save of an entry: a row whose identity is in the table replaces it (its
    // transponders stay), any other is added. Returns the entry's index.
    int saveEntry(Kind kind, EntryRow row);
    void deleteEntry(Kind kind, int index);
    // A detail-panel save of a transponder under the entry at entryIndex, new or changed. A
    // duplicate throws DuplicateKeyError with the table and the history as they were.
    int saveTransponder(Kind kind, int entryIndex, TransponderRow row);
    // Deletes these transponders of the entry; returns how many went. Nothing is kept for none.
    size_t deleteTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids);
    // Turns the active flag of each of these transponders over (an absent flag counts as off),
    // all in one step.
    void switchTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids);
    // Pastes clipboard text into the entry (as pasteTransponders does); the rows added are one step.
    PasteResult paste(Kind kind, int entryIndex, std::string_view text);
    // The intro comment lines, when they differ from the store's. Returns whether anything changed.
    bool setIntro(Kind kind, std::vector<std::string> lines);

    // ---- history ----------------------------------------------------------------------------
    bool canUndo(Kind kind) const;
    bool canRedo(Kind kind) const;
    // What the next undo or redo does, in the catalogue's current language (language picks the
    // plural form); empty when there is none.
    std::string undoDescription(Kind kind, int language) const;
    std::string redoDescription(Kind kind, int language) const;
    // Takes the last step back / does the next one again; returns where it happened. Nothing
    // happens (and the place names the kind's current rows) when there is no such step.
    UndoPlace undo(Kind kind);
    UndoPlace redo(Kind kind);

    // The kind was just saved / loaded: this is its unchanged state.
    void markSaved(Kind kind);
    // A load replaced the kind's tables: its steps are gone and it is unchanged.
    void clear(Kind kind);
    bool isChanged(Kind kind) const;

    size_t stepCount(Kind kind) const { return at(kind).steps.size(); }
    size_t undoCount(Kind kind) const { return at(kind).position; }
    size_t bytes(Kind kind) const { return at(kind).bytes; }

    // The description of a step (public for the tests of the texts).
    static std::string describe(const UndoStep& step, int language);

private:
    struct KindHistory {
        std::deque<UndoStep> steps;
        size_t position = 0; // steps done; the ones after it can be redone
        long savedAt = 0;    // position of the saved state, -1 when no longer reachable
        size_t bytes = 0;
    };

    KindHistory& at(Kind kind) { return m_kinds[kindIndex(kind)]; }
    const KindHistory& at(Kind kind) const { return m_kinds[kindIndex(kind)]; }
    void push(Kind kind, UndoStep step);
    UndoPlace exchange(Kind kind, UndoStep& step);
    UndoPlace currentPlace(Kind kind) const;
    void notify(Kind kind);

    TuningTables& m_dm;
    size_t m_maxSteps;
    size_t m_maxBytes;
    std::array<KindHistory, 4> m_kinds;
    std::vector<Listener> m_listeners;
};

} // namespace velmora
