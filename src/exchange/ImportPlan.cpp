/*
 * Turns imported tables into a plan of additions and carries that plan out on the store.
 * planImport only reads the store: it finds each table's entry, gathers the tables for one entry
 * in one part and drops the rows already present. applyImport then inserts the new entries and the
 * remaining rows. The plan holds both index and identity of an existing entry, because indexes
 * shift while it is applied.
 */
#include "exchange/ImportPlan.h"

#include "base/Errors.h"
#include "exchange/TransponderAttributes.h"
#include "lang/Catalogue.h"

namespace velmora {

namespace {

// Equality by sameTransponder is enough for a duplicate; where the kind demands unique keys, a row
// that merely compares equal to another counts too.
bool duplicateOf(const KindDesc& desc, const TransponderRow& row, const std::vector<TransponderRow>& rows) {
    for (const TransponderRow& other : rows)
        if (sameTransponder(desc, row, other) ||
            (desc.transponderKeyUnique && compareTransponders(desc, row, other) == 0))
            return true;
    return false;
}

int findMatch(const KindDesc& desc, const KindData& data, const ImportedTable& table) {
    for (size_t i = 0; i < data.entries.size(); ++i) {
        const EntryRow& e = data.entries[i];
        // With a position given, the name is not consulted at all: a table at 192 passes over an
        // entry of the same name at 130 or without a position. The first match wins.
        if (desc.kind == Kind::Satellite && table.position) {
            if (e.ints.has(1) && e.ints.get(1) == *table.position)
                return int(i);
        } else if (e.texts[kNameSlot] == table.name) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

// A new entry counts even if its table gave no rows, since applyImport inserts it all the same.
size_t ImportPlan::newEntries() const {
    size_t n = 0;
    for (const Part& p : parts)
        n += p.entryIndex < 0 ? 1 : 0;
    return n;
}

size_t ImportPlan::transponders() const {
    size_t n = 0;
    for (const Part& p : parts)
        n += p.rows.size();
    return n;
}

size_t ImportPlan::duplicates() const {
    size_t n = 0;
    for (const Part& p : parts)
        n += p.duplicates;
    return n;
}

ImportPlan planImport(const TuningTables& dm, Kind kind, const std::vector<ImportedTable>& tables,
                      int intoEntry) {
    const KindDesc& desc = kindDesc(kind);
    const KindData& data = dm.data(kind);
    ImportPlan plan;
    plan.kind = kind;
    for (const ImportedTable& table : tables) {
        if (table.kind != kind)
            throw VelmoraError(
                formatText(Msg::msgImpKindDiffers, {table.source, kindDesc(table.kind).name, desc.name}));
        const int target = intoEntry >= 0 ? intoEntry : findMatch(desc, data, table);
        // Two tables for one entry share a part, so that the second's duplicates of the first count.
        ImportPlan::Part* part = nullptr;
        for (ImportPlan::Part& p : plan.parts) {
            // Entries still to be made are not in the store, so findMatch cannot see them; its
            // rule is repeated here on the planned ones. Without this, two files for one new
            // satellite would create it twice.
            const bool same =
                target >= 0
                    ? p.entryIndex == target
                    : p.entryIndex < 0 && (kind == Kind::Satellite && table.position
                                               ? p.entry.ints.has(1) && p.entry.ints.get(1) == *table.position
                                               : p.entry.texts[kNameSlot] == table.name);
            if (same)
                part = &p;
        }
        if (!part) {
            plan.parts.emplace_back();
            // Taken after emplace_back, which may move the parts; the pointer is used in this
            // round of the loop only.
            part = &plan.parts.back();
            part->entryIndex = target;
            if (target >= 0)
                part->entryId = data.entries.at(size_t(target)).id;
            if (target < 0) {
                // The defaults come first so that the values set below replace them.
                applyColumnDefaults(desc.entry, part->entry.ints);
                part->entry.texts[kNameSlot] = table.name;
                if (kind == Kind::Satellite)
                    part->entry.ints.set(1, table.position.value_or(0));
                if (desc.entryHasCountry)
                    part->entry.texts[kCountrySlot] = table.countryCode;
                part->entry.ints.set(kFlagsSlot, 0);
            }
        }
        const std::vector<TransponderRow>* existing =
            target >= 0 ? &data.entries.at(size_t(target)).transponders : nullptr;
        for (const TransponderRow& row : table.rows) {
            // Checking the part's own rows as well catches repeats within the import: of two equal
            // rows unknown to the store, the first is added and the second counted.
            if ((existing && duplicateOf(desc, row, *existing)) || duplicateOf(desc, row, part->rows)) {
                ++part->duplicates;
                continue;
            }
            part->rows.push_back(row);
        }
    }
    return plan;
}

size_t applyImport(TuningTables& dm, const ImportPlan& plan) {
    size_t added = 0;
    ViewBatch batch(dm);
    for (const ImportPlan::Part& part : plan.parts) {
        // Earlier new entries move the existing ones: they are found by identity.
        int index = part.entryIndex < 0 ? -1 : dm.findEntry(plan.kind, part.entryId);
        // An entry gone since planning is passed over with its rows; going on would make index -1
        // look like a new entry.
        if (part.entryIndex >= 0 && index < 0)
            continue;
        if (index < 0) {
            // Only name, country and numbers are copied over the store's own fresh row, so
            // whatever else newEntry set in it stays.
            EntryRow entry = dm.newEntry(plan.kind);
            entry.texts[kNameSlot] = part.entry.texts[kNameSlot];
            entry.texts[kCountrySlot] = part.entry.texts[kCountrySlot];
            entry.ints = part.entry.ints;
            index = dm.insertEntry(plan.kind, std::move(entry));
        }
        added += dm.insertTransponders(plan.kind, index, part.rows);
    }
    return added;
}

std::string importSummary(const ImportPlan& plan) {
    return formatText(Msg::msgImpSummary,
                      {std::to_string(plan.transponders()), std::to_string(plan.newEntries()),
                       std::to_string(plan.duplicates())});
}

} // namespace velmora
