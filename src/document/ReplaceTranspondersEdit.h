#pragma once

#include "document/TransponderExchange.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The general change of one entry's transponders, as one step: the rows with the identities in
// remove go, and the given rows come in at their sorted places. A given row whose identity is in
// the entry replaces that row and keeps the identity; a row of identity 0 is new and gets the next
// one. So a check fix passes the changed rows, a merge the rows it takes (and those it drops), an
// import the rows it brings. A clash of keys (DuplicateKeyError, among the rows or with the entry)
// refuses the whole edit with the entry as it was. The cursor goes to the first row that came in
// (or to where the first one went). text is the step's text in the Undo and Redo items.
class ReplaceTranspondersEdit : public Edit {
public:
    ReplaceTranspondersEdit(int32_t entryId, std::vector<int32_t> remove, std::vector<TransponderRow> rows,
                            StepText text)
        : m_remove(std::move(remove)), m_rows(std::move(rows)), m_text(std::move(text)) {
        m_exchange.entryId = entryId;
    }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override { return m_exchange.exchange(c); }
    UndoPlace redo(const EditContext& c) override { return m_exchange.exchange(c); }
    std::string describe(int language) const override { return m_text.text(language); }
    size_t bytes() const override { return sizeof(*this) + m_exchange.bytes(); }

private:
    std::vector<int32_t> m_remove;
    std::vector<TransponderRow> m_rows;
    StepText m_text;
    TransponderExchange m_exchange;
};

} // namespace velmora
