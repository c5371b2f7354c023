/*
 * Applies fixes entry by entry: findings are grouped by entry id, values are set and deletions
 * noted, and then the rows are erased and sorted. Moving rows and entries waits until no index or
 * loop depends on their places. Findings are tracked by address, so the caller's vector must stay
 * unchanged during the call.
 */
#include "check/Fixes.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace velmora {

std::vector<Finding> applyFixes(const KindDesc& kind, KindData& data, const std::vector<Finding>& findings,
                                bool safeOnly) {
    std::vector<Finding> applied;
    std::unordered_map<int32_t, std::vector<const Finding*>> byEntry;
    for (const Finding& f : findings)
        if (f.fix.any() && (f.fix.safe || !safeOnly))
            byEntry[f.entryId].push_back(&f);
    if (byEntry.empty())
        return applied;
    std::unordered_set<const Finding*> took;
    bool entriesMoved = false;
    for (EntryRow& entry : data.entries) {
        const auto it = byEntry.find(entry.id);
        if (it == byEntry.end())
            continue;
        // These indices hold throughout the loop below because rows are erased and sorted after
        // it.
        std::unordered_map<int32_t, size_t> place;
        place.reserve(entry.transponders.size());
        for (size_t i = 0; i < entry.transponders.size(); ++i)
            place.emplace(entry.transponders[i].id, i);
        std::unordered_set<int32_t> gone;
        bool rowsMoved = false;
        for (const Finding* f : it->second) {
            if (f->onEntry) {
                if (f->fix.action == Fix::Action::SetValue) {
                    entry.ints.set(f->fix.slot, f->fix.value);
                    entriesMoved = true;
                    took.insert(f);
                }
                continue;
            }
            const auto at = place.find(f->transponderId);
            // A second deletion of one row, or a value set after its deletion, is skipped and not
            // reported as applied.
            if (at == place.end() || gone.count(f->transponderId))
                continue;
            TransponderRow& row = entry.transponders[at->second];
            if (f->fix.action == Fix::Action::DeleteTransponder) {
                gone.insert(row.id);
            } else {
                row.ints.set(f->fix.slot, f->fix.value);
                rowsMoved = true;
            }
            took.insert(f);
        }
        if (!gone.empty())
            std::erase_if(entry.transponders, [&](const TransponderRow& r) { return gone.count(r.id) != 0; });
        // Deleting keeps the remaining rows in order, so only changed values call for a sort.
        if (rowsMoved)
            std::stable_sort(entry.transponders.begin(), entry.transponders.end(),
                             [&](const TransponderRow& a, const TransponderRow& b) {
                                 return compareTransponders(kind, a, b) < 0;
                             });
        entry.count = static_cast<int32_t>(entry.transponders.size());
    }
    // Sorting inside the loop would move entries under its iterator.
    if (entriesMoved)
        sortEntries(kind, data.entries);
    // Walking the input again restores its order, which grouping by entry lost.
    for (const Finding& f : findings)
        if (took.count(&f))
            applied.push_back(f);
    return applied;
}

} // namespace velmora
