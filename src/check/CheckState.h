#pragma once

#include "check/Finding.h"
#include "store/Kind.h"
#include "store/KindData.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velmora {

// What an edit changed in one entry: the entry itself (its fields; added or removed), the
// transponders with these identities (changed, added or removed), or everything under it.
struct CheckTouch {
    int32_t entryId = 0;
    bool entry = false;
    bool whole = false;
    std::vector<int32_t> transponders;
};

// The findings of one kind's tables, kept up to date edit by edit: a re-check looks only at the
// rows an edit touched and at the rows of their frequencies, so that it stays instant in an entry
// of hundreds of thousands of transponders.
class CheckState {
public:
    // Checks every row anew.
    void checkAll(const KindDesc& kind, const KindData& data);
    // Checks what the touches name again; entries named that are gone lose their findings.
    void recheck(const KindDesc& kind, const KindData& data, const std::vector<CheckTouch>& touches);
    void clear();

    size_t errors() const { return m_errors; }
    size_t warnings() const { return m_warnings; }
    size_t size() const { return m_errors + m_warnings; }

    // Every finding in the order of the tables: entry by entry, each entry's own findings first, then
    // its transponders' by frequency; the findings between entries (duplicate position or name) with
    // the entry they are about.
    std::vector<Finding> list(const KindData& data) const;
    // The findings of one row (transponderId 0: the entry itself), most severe first; empty when it
    // has none.
    std::vector<const Finding*> findingsOf(int32_t entryId, int32_t transponderId) const;
    // Whether the row has a finding, and of which level at worst.
    bool hasFinding(int32_t entryId, int32_t transponderId, Level& worst) const;

private:
    struct EntryState {
        std::vector<Finding> own; // the entry's own values
        // Its transponders' findings by row, and for each row the rows whose findings between rows
        // name it (duplicates, same frequency), so that an edit reaches only the rows it concerns.
        std::unordered_map<int32_t, std::vector<Finding>> rows;
        std::unordered_map<int32_t, std::vector<int32_t>> namedBy;
        size_t errors = 0, warnings = 0;

        void add(const Finding& f);
        // Drops a row's findings; the rows they named are no longer named by it.
        void drop(int32_t id);
        // Drops the findings between rows of a row, keeping its own.
        void dropBetween(int32_t id);
    };
    void checkRows(const KindDesc& kind, const EntryRow& entry, EntryState& state);
    void recheckRows(const KindDesc& kind, const EntryRow& entry, EntryState& state,
                     const std::vector<int32_t>& ids);
    void recount();

    std::unordered_map<int32_t, EntryState> m_entries;
    std::vector<Finding> m_between;
    size_t m_errors = 0;
    size_t m_warnings = 0;
};

} // namespace velmora
