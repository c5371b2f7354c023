#pragma once

#include "clipboard/TransponderLine.h"
#include "document/TransponderExchange.h"

#include <string>
#include <string_view>

namespace velmora {

// Pastes clipboard text into the entry at an index (as pasteTransponders does): the rows added are
// one step, and nothing is kept when none was added. The cursor stays on its row, wherever the
// paste moved it. What the paste found (lines, rows added, the error that ended it) goes to result.
class PasteEdit : public Edit {
public:
    PasteEdit(int entryIndex, std::string_view text, PasteResult& result)
        : m_entryIndex(entryIndex), m_text(text), m_result(&result) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_rows.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_rows.exchange(c); }
    std::string describe(int language) const override;
    size_t bytes() const override { return sizeof(*this) + m_rows.bytes(); }

private:
    int m_entryIndex;
    std::string_view m_text; // only while perform runs
    PasteResult* m_result;   // only while perform runs
    TransponderExchange m_rows;
    int32_t m_count = 0;
    std::string m_name;
};

} // namespace velmora
