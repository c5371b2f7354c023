#pragma once

#include "document/Edit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The intro comment lines, when they differ from the tables'. Typing into the intro comment box
// gives one of these per change of its text; those of one typing session (the same session
// number, given by the box) join into one step, which goes away when the text is typed back.
class IntroEdit : public Edit {
public:
    explicit IntroEdit(std::vector<std::string> lines, int64_t session = 0)
        : m_lines(std::move(lines)), m_session(session) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return exchange(c); }
    UndoPlace redo(const EditContext& c) override { return exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override;
    bool absorb(Edit& next) override;
    bool changesNothing(const EditContext& c) const override;
    bool movesRows() const override { return false; }

private:
    UndoPlace exchange(const EditContext& c);

    // The lines not in the tables now.
    std::vector<std::string> m_lines;
    int64_t m_session;
};

} // namespace velmora
