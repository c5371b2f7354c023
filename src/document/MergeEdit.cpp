/*
 * Translates a merge plan into a batch of edits; nothing changes until the batch is performed.
 * Changes inside an entry become edits of their own as the takes are read, while whole entries
 * added or removed are gathered and go in as one edit after them.
 */
#include "document/MergeEdit.h"

#include "document/BatchEdit.h"
#include "document/ReplaceEntriesEdit.h"
#include "document/ReplaceTranspondersEdit.h"
#include "document/SaveEntryEdit.h"

namespace velmora {

std::unique_ptr<Edit> mergeEdit(const MergePlan& plan, StepText text) {
    if (plan.empty())
        return nullptr;
    auto batch = std::make_unique<BatchEdit>(text);
    std::vector<int32_t> removedEntries;
    std::vector<EntryRow> addedEntries;
    for (const EntryTake& take : plan.entries) {
        switch (take.op) {
        case EntryTake::Op::Add: {
            // New rows: the edit gives them identities of this document.
            EntryRow row = *take.fields;
            row.id = 0;
            for (TransponderRow& t : row.transponders)
                t.id = 0;
            addedEntries.push_back(std::move(row));
            break;
        }
        case EntryTake::Op::Remove:
            removedEntries.push_back(take.mineId);
            break;
        // Removing row 7, replacing row 9 and adding one row gives remove = {7} and rows with the
        // identities 9 and 0: a replacement keeps this document's number, an added row gets a new
        // one.
        case EntryTake::Op::Change: {
            std::vector<int32_t> remove;
            std::vector<TransponderRow> rows;
            for (const TransponderTake& t : take.transponders) {
                if (t.op == TransponderTake::Op::Remove) {
                    remove.push_back(t.mineId);
                } else {
                    rows.push_back(t.row);
                    rows.back().id = t.op == TransponderTake::Op::Replace ? t.mineId : 0;
                }
            }
            if (!remove.empty() || !rows.empty())
                batch->add(std::make_unique<ReplaceTranspondersEdit>(take.mineId, std::move(remove),
                                                                     std::move(rows), text));
            if (take.fields) {
                EntryRow fields = *take.fields;
                // The fields come with their own identity; mineId makes the edit address this
                // document's entry.
                fields.id = take.mineId;
                batch->add(std::make_unique<SaveEntryEdit>(std::move(fields)));
            }
            break;
        }
        }
    }
    if (!removedEntries.empty() || !addedEntries.empty())
        batch->add(
            std::make_unique<ReplaceEntriesEdit>(std::move(removedEntries), std::move(addedEntries), text));
    return batch;
}

} // namespace velmora
