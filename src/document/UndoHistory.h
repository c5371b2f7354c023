#pragma once

#include "document/Edit.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace velmora {

// The undo history of the four kinds: the edits done, one step each (see Edit), and the position
// between those done and those that can be redone. Each kind has its own history, bounded by a
// number of steps and by the memory its steps hold; the oldest steps go first, but the newest is
// always kept, so that what was just done can be undone.
//
// The history also knows the state the kind was last loaded or saved in: a kind is changed when it
// stands elsewhere, so undoing back to that state makes it unchanged again. Once the step that led
// there is gone (dropped by the bounds, or replaced by a new change after undoing it), the kind
// stays changed until the next save.
//
// The document runs the edits (Document::apply, undo, redo); the history keeps them.
class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 200;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    explicit UndoHistory(size_t maxSteps = kMaxSteps, size_t maxBytes = kMaxBytes);

    // ---- for the document --------------------------------------------------------------------
    // Keeps an edit that has just been performed as the newest step (or joins it into the newest
    // one, see Edit::absorb); the steps that could have been redone go.
    void push(Kind kind, std::unique_ptr<Edit> edit, const EditContext& c);
    // Takes the last step back / does the next one again; returns where it happened. Nothing
    // happens (and the place names the cursor's rows) when there is no such step.
    UndoPlace undo(const EditContext& c);
    UndoPlace redo(const EditContext& c);
    // The kind was just saved / loaded: this is its unchanged state.
    void markSaved(Kind kind);
    // A load replaced the kind's tables: its steps are gone and it is unchanged.
    void clear(Kind kind);

    // ---- for everyone ------------------------------------------------------------------------
    bool canUndo(Kind kind) const;
    bool canRedo(Kind kind) const;
    // What the next undo or redo does, in the catalogue's current language (language picks the
    // plural form); empty when there is none.
    std::string undoDescription(Kind kind, int language) const;
    std::string redoDescription(Kind kind, int language) const;
    bool isChanged(Kind kind) const;

    size_t stepCount(Kind kind) const { return at(kind).steps.size(); }
    size_t undoCount(Kind kind) const { return at(kind).position; }
    size_t bytes(Kind kind) const { return at(kind).bytes; }

    struct Step {
        std::unique_ptr<Edit> edit;
        size_t bytes = 0;
    };
    struct KindHistory {
        std::deque<Step> steps;
        size_t position = 0; // steps done; the ones after it can be redone
        long savedAt = 0;    // position of the saved state, -1 when no longer reachable
        size_t bytes = 0;
    };
    // The kind's steps, taken out whole (the kind is left without any) and put back: an open that
    // is cancelled gives a kind it already replaced its history back.
    KindHistory take(Kind kind) { return std::exchange(at(kind), KindHistory{}); }
    void putBack(Kind kind, KindHistory history) { at(kind) = std::move(history); }

private:
    KindHistory& at(Kind kind) { return m_kinds[kindIndex(kind)]; }
    const KindHistory& at(Kind kind) const { return m_kinds[kindIndex(kind)]; }
    void measure(KindHistory& h, Step& step);

    size_t m_maxSteps;
    size_t m_maxBytes;
    std::array<KindHistory, kKindCount> m_kinds;
};

} // namespace velmora
