#pragma once

#include "document/Edit.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// Several edits as one step, with one text ("fix 12 transponders", "merge 3 satellites"): they are
// performed in the order added and undone in the reverse order. An edit that changes nothing is
// left out; when one refuses (throws), those before it are taken back and the batch refuses with
// the tables as they were. The place is the one of the last edit done (or the first undone).
class BatchEdit : public Edit {
public:
    explicit BatchEdit(StepText text) : m_text(std::move(text)) {}

    void add(std::unique_ptr<Edit> edit) { m_edits.push_back(std::move(edit)); }
    bool empty() const { return m_edits.empty(); }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override;
    UndoPlace redo(const EditContext& c) override;
    std::string describe(int language) const override { return m_text.text(language); }
    size_t bytes() const override;
    bool movesRows() const override;

private:
    StepText m_text;
    std::vector<std::unique_ptr<Edit>> m_edits;
};

} // namespace velmora
