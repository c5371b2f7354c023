/*
 * Turns an import plan into a batch of edits without touching the tables itself. Rows for an entry
 * already there become one edit for that entry, while new entries are collected and added as a
 * single edit at the end.
 */
#include "document/ImportEdit.h"

#include "document/BatchEdit.h"
#include "document/ReplaceEntriesEdit.h"
#include "document/ReplaceTranspondersEdit.h"

#include <string>

namespace velmora {

std::unique_ptr<Edit> makeImportEdit(const ImportPlan& plan) {
    const int32_t count = static_cast<int32_t>(plan.transponders());
    const StepText text{Msg::sbStepImport, {std::to_string(count)}, count};
    auto batch = std::make_unique<BatchEdit>(text);
    std::vector<EntryRow> fresh;
    for (const ImportPlan::Part& part : plan.parts) {
        // A new entry comes in even without rows; an existing one with no rows has nothing to
        // change.
        if (part.rows.empty() && part.entryIndex >= 0)
            continue;
        std::vector<TransponderRow> rows = part.rows;
        // Identity 0 marks a row as new, so a number carried in the plan cannot hit a row already
        // in the tables.
        for (TransponderRow& row : rows)
            row.id = 0;
        if (part.entryIndex >= 0) {
            batch->add(std::make_unique<ReplaceTranspondersEdit>(part.entryId, std::vector<int32_t>{},
                                                                 std::move(rows), text));
            continue;
        }
        EntryRow entry = part.entry;
        entry.id = 0;
        entry.transponders = std::move(rows);
        fresh.push_back(std::move(entry));
    }
    if (!fresh.empty())
        batch->add(std::make_unique<ReplaceEntriesEdit>(std::vector<int32_t>{}, std::move(fresh), text));
    if (batch->empty())
        return nullptr;
    return batch;
}

} // namespace velmora
