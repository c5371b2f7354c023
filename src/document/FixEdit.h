#pragma once

#include "check/Finding.h"
#include "document/EntryExchange.h"
#include "document/TransponderExchange.h"

#include <string>
#include <vector>

namespace velmora {

// The fixes of findings of one kind as one step: values set, copies deleted. Entries' own values
// change through an entry exchange, transponders through one transponder exchange per entry, so
// undo and redo move the same rows back and forth. A fix whose row is gone is passed over; a fix
// that would make a satellite transponder equal another one of its entry is left (the row stays as
// it was). Nothing fixed: no step.
class FixEdit : public Edit {
public:
    explicit FixEdit(std::vector<Finding> findings) : m_findings(std::move(findings)) {}

    // How many fixes took, after perform.
    size_t fixed() const { return m_fixed; }

    bool perform(const EditContext& c) override;
    UndoPlace undo(const EditContext& c) override;
    UndoPlace redo(const EditContext& c) override;
    std::string describe(int language) const override;
    size_t bytes() const override;

private:
    bool fixEntry(const EditContext& c, int32_t entryId, const std::vector<const Finding*>& fixes);
    bool fixTransponders(const EditContext& c, int32_t entryId, const std::vector<const Finding*>& fixes);

    std::vector<Finding> m_findings;
    std::vector<EntryExchange> m_entries;
    std::vector<TransponderExchange> m_rows;
    size_t m_fixed = 0;
    std::string m_rule;  // of a single fix
    std::string m_entry; // its entry
};

} // namespace velmora
