#pragma once

#include "document/EntryExchange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The general change of a kind's entries, as one step: the entries with the identities in remove
// go with their transponders, and the given entries come in whole (with their transponders) at
// their sorted places. A given entry whose identity is in the table replaces that entry; identity
// 0 (of an entry or of a transponder in it) is new and gets the next one. An entry's transponders
// are put into their order first, and a duplicate among them refuses the whole edit
// (DuplicateKeyError) before anything changes. The cursor goes to the last entry that came in.
class ReplaceEntriesEdit : public Edit {
public:
    ReplaceEntriesEdit(std::vector<int32_t> remove, std::vector<EntryRow> rows, StepText text)
        : m_remove(std::move(remove)), m_rows(std::move(rows)), m_text(std::move(text)) {}

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override;
    UndoPlace redo(const EditContext& c) override;
    std::string describe(int language) const override { return m_text.text(language); }
    size_t bytes() const override;

private:
    std::vector<int32_t> m_remove;
    std::vector<EntryRow> m_rows;
    StepText m_text;
    // One exchange per entry taken out or put in, in the order they happened.
    std::vector<EntryExchange> m_exchanges;
};

} // namespace velmora
