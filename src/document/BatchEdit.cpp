/*
 * Runs a list of edits as one, cut down by perform to those that took effect, which undo and redo
 * then replay.
 */
#include "document/BatchEdit.h"

namespace velmora {

bool BatchEdit::perform(const EditContext& c) {
    std::vector<std::unique_ptr<Edit>> done;
    // Reserved up front so that push_back cannot throw once an edit has changed the tables and
    // leave it out of the rollback.
    done.reserve(m_edits.size());
    try {
        for (std::unique_ptr<Edit>& edit : m_edits)
            if (edit->perform(c))
                done.push_back(std::move(edit));
    } catch (...) {
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            (*it)->undo(c);
        throw;
    }
    m_edits = std::move(done);
    return !m_edits.empty();
}

UndoPlace BatchEdit::undo(const EditContext& c) {
    // Returned as it is only for an empty batch; with edits A, B the result is A's place.
    UndoPlace place = c.place(UndoPlace::Page::Transponders);
    for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it)
        place = (*it)->undo(c);
    return place;
}

UndoPlace BatchEdit::redo(const EditContext& c) {
    UndoPlace place = c.place(UndoPlace::Page::Transponders);
    for (std::unique_ptr<Edit>& edit : m_edits)
        place = edit->redo(c);
    return place;
}

bool BatchEdit::movesRows() const {
    for (const std::unique_ptr<Edit>& edit : m_edits)
        if (edit->movesRows())
            return true;
    return false;
}

size_t BatchEdit::bytes() const {
    // Counts capacity, as the reserve in perform keeps room for dropped edits too.
    size_t n = sizeof(*this) + m_edits.capacity() * sizeof(std::unique_ptr<Edit>);
    for (const std::unique_ptr<Edit>& edit : m_edits)
        n += edit->bytes();
    return n;
}

} // namespace velmora
