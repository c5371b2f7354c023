/*
 * Keeps each kind's steps in a deque, with position splitting those done from those that can be
 * redone. A push cuts the redoable tail, then either merges the edit into the newest step or
 * appends it and trims from the front. Undo and redo run the edit beside position and then move it
 * by one. Byte totals and savedAt have to follow each of these moves, since the bounds and
 * isChanged rest on them.
 */
#include "document/UndoHistory.h"

#include <algorithm>

namespace velmora {

UndoHistory::UndoHistory(size_t maxSteps, size_t maxBytes)
    : m_maxSteps(std::max<size_t>(maxSteps, 1)), m_maxBytes(maxBytes) {}

// Swaps the step's old share of the total for its current one; needed after an undo or redo too,
// as rows move in or out of the edit.
void UndoHistory::measure(KindHistory& h, Step& step) {
    h.bytes -= step.bytes;
    step.bytes = step.edit->bytes();
    h.bytes += step.bytes;
}

void UndoHistory::push(Kind kind, std::unique_ptr<Edit> edit, const EditContext& c) {
    KindHistory& h = at(kind);
    // A new change ends the branch that could have been redone.
    while (h.steps.size() > h.position) {
        h.bytes -= h.steps.back().bytes;
        h.steps.pop_back();
    }
    // A saved position beyond the current one lay in the branch just removed.
    if (h.savedAt > static_cast<long>(h.position))
        h.savedAt = -1;
    // The newest step takes the edit in when it may: not across the saved state.
    if (!h.steps.empty() && h.savedAt != static_cast<long>(h.position) &&
        h.steps.back().edit->absorb(*edit)) {
        Step& top = h.steps.back();
        // Merged edits that cancel out leave no step, and position falls back by one, so a kind
        // saved just before that step reads as unchanged again.
        if (top.edit->changesNothing(c)) {
            h.bytes -= top.bytes;
            h.steps.pop_back();
            --h.position;
        } else {
            measure(h, top);
        }
        return;
    }
    h.steps.push_back({std::move(edit), 0});
    measure(h, h.steps.back());
    ++h.position;
    // Dropping the oldest step shifts all positions down: savedAt 3 becomes 2, while 0 becomes -1.
    // A single step stays even when it alone exceeds m_maxBytes.
    while (h.steps.size() > 1 && (h.steps.size() > m_maxSteps || h.bytes > m_maxBytes)) {
        h.bytes -= h.steps.front().bytes;
        h.steps.pop_front();
        --h.position;
        // The state before the dropped step can no longer be reached.
        h.savedAt = h.savedAt <= 0 ? -1 : h.savedAt - 1;
    }
}

bool UndoHistory::canUndo(Kind kind) const {
    return at(kind).position > 0;
}

bool UndoHistory::canRedo(Kind kind) const {
    return at(kind).position < at(kind).steps.size();
}

std::string UndoHistory::undoDescription(Kind kind, int language) const {
    return canUndo(kind) ? at(kind).steps[at(kind).position - 1].edit->describe(language) : std::string();
}

std::string UndoHistory::redoDescription(Kind kind, int language) const {
    return canRedo(kind) ? at(kind).steps[at(kind).position].edit->describe(language) : std::string();
}

UndoPlace UndoHistory::undo(const EditContext& c) {
    KindHistory& h = at(c.kind);
    if (h.position == 0)
        return c.place(UndoPlace::Page::Entries);
    Step& step = h.steps[h.position - 1];
    const UndoPlace place = step.edit->undo(c);
    measure(h, step);
    --h.position;
    return place;
}

UndoPlace UndoHistory::redo(const EditContext& c) {
    KindHistory& h = at(c.kind);
    if (h.position >= h.steps.size())
        return c.place(UndoPlace::Page::Entries);
    Step& step = h.steps[h.position];
    const UndoPlace place = step.edit->redo(c);
    measure(h, step);
    ++h.position;
    return place;
}

void UndoHistory::markSaved(Kind kind) {
    at(kind).savedAt = static_cast<long>(at(kind).position);
}

void UndoHistory::clear(Kind kind) {
    at(kind) = KindHistory{};
}

bool UndoHistory::isChanged(Kind kind) const {
    return at(kind).savedAt != static_cast<long>(at(kind).position);
}

} // namespace velmora
