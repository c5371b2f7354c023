/*
 * Applies a list of findings' fixes to one kind's tables and keeps enough to swap the old rows
 * back. perform groups the fixes by entry; for each entry fixEntry sets its own fields and
 * fixTransponders then takes out, changes and puts back the affected rows. Both append an exchange
 * holding what left the tables and the identities of what is there now. undo and redo run those
 * exchanges again, and the count of fixes that took decides whether the step is kept.
 */
#include "document/FixEdit.h"

#include "base/Errors.h"
#include "check/Rules.h"
#include "document/RowBytes.h"

#include <map>
#include <unordered_map>

namespace velmora {

bool FixEdit::fixEntry(const EditContext& c, int32_t entryId, const std::vector<const Finding*>& fixes) {
    TuningTables& dm = c.tables;
    const int at = dm.findEntry(c.kind, entryId);
    if (at < 0)
        return false;
    EntryRow fields = entryFields(c.data().entries[at]);
    // Several fixes of one entry land in a single copy, so the tables see one update and undo
    // needs one exchange.
    for (const Finding* f : fixes)
        fields.ints.set(f->fix.slot, f->fix.value);
    EntryExchange exchange;
    exchange.away = entryFields(c.data().entries[at]);
    exchange.awayIndex = at;
    exchange.present = entryId;
    // Only the entry's fields are swapped; its rows belong to the transponder exchanges.
    exchange.keepTransponders = true;
    // A changed field can move the entry in the sort order, so the cursor goes to the returned
    // index and not to the old one.
    const int placed = dm.updateEntry(c.kind, at, std::move(fields));
    c.placeCursor(placed, c.cursor.transponder);
    m_entries.push_back(std::move(exchange));
    m_fixed += fixes.size();
    return true;
}

bool FixEdit::fixTransponders(const EditContext& c, int32_t entryId,
                              const std::vector<const Finding*>& fixes) {
    TuningTables& dm = c.tables;
    const int entryIndex = dm.findEntry(c.kind, entryId);
    if (entryIndex < 0)
        return false;
    std::unordered_map<int32_t, std::vector<const Finding*>> byRow;
    std::vector<int32_t> ids;
    // An identity goes into ids only with its first finding, so a row with three fixes is taken
    // out once and gets all three together.
    for (const Finding* f : fixes)
        if (byRow[f->transponderId].empty()) {
            ids.push_back(f->transponderId);
            byRow[f->transponderId].push_back(f);
        } else {
            byRow[f->transponderId].push_back(f);
        }
    std::vector<PlacedTransponder> taken = dm.takeTransponders(c.kind, entryIndex, ids);
    if (taken.empty())
        return false;
    TransponderExchange exchange;
    exchange.entryId = entryId;
    int first = -1;
    for (const PlacedTransponder& t : taken) {
        const std::vector<const Finding*>& rowFixes = byRow[t.row.id];
        bool deleted = false;
        // The change is made on a copy, because t.row must stay as it was both for the fallback
        // below and for undo.
        TransponderRow changed = t.row;
        for (const Finding* f : rowFixes) {
            if (f->fix.action == Fix::Action::DeleteTransponder)
                deleted = true;
            else
                changed.ints.set(f->fix.slot, f->fix.value);
        }
        // A deletion outweighs the row's other fixes: the row is not put back, its identity stays
        // out of present, and all its fixes count as done.
        if (deleted) {
            m_fixed += rowFixes.size();
            continue;
        }
        int placed = -1;
        try {
            placed = dm.insertTransponder(c.kind, entryIndex, std::move(changed));
            m_fixed += rowFixes.size();
        } catch (const DuplicateKeyError&) {
            // The changed row would equal another one, so the old values go back in and its fixes
            // are not counted.
            placed = dm.insertTransponder(c.kind, entryIndex, t.row);
        }
        exchange.present.push_back(t.row.id);
        if (first < 0)
            first = placed;
    }
    EntryRow& entry = c.data().entries[entryIndex];
    entry.count = static_cast<int32_t>(entry.transponders.size());
    exchange.away = std::move(taken);
    // With every taken row deleted there is no placed one, so the cursor goes to the index the
    // first of them had.
    c.placeCursor(entryIndex, first >= 0 ? first : static_cast<int>(exchange.away.front().index));
    m_rows.push_back(std::move(exchange));
    return true;
}

bool FixEdit::perform(const EditContext& c) {
    // By entry, in the order the findings name them; an entry's own fixes before its rows'.
    std::map<int32_t, std::vector<const Finding*>> own, rows;
    // The maps sort by identity, so the order in which the findings first name each entry is kept
    // separately.
    std::vector<int32_t> order;
    for (const Finding& f : m_findings) {
        if (!f.fix.any())
            continue;
        if (!own.count(f.entryId) && !rows.count(f.entryId))
            order.push_back(f.entryId);
        (f.onEntry ? own : rows)[f.entryId].push_back(&f);
    }
    for (const int32_t id : order) {
        if (own.count(id))
            fixEntry(c, id, own[id]);
        if (rows.count(id))
            fixTransponders(c, id, rows[id]);
    }
    if (m_findings.size() == 1) {
        m_rule = ruleInfo(m_findings.front().rule).id;
        if (const int at = c.tables.findEntry(c.kind, m_findings.front().entryId); at >= 0)
            m_entry = c.data().entries[at].texts[kNameSlot];
    }
    // The maps above hold pointers into m_findings, so it is emptied only after the last fix has
    // run.
    m_findings = {};
    if (m_fixed == 0) {
        // Every row it tried went back unchanged: undo what the exchanges hold, keep no step.
        undo(c);
        return false;
    }
    return true;
}

UndoPlace FixEdit::undo(const EditContext& c) {
    UndoPlace place = c.place(UndoPlace::Page::Transponders);
    // Runs backwards through perform's work: rows before entry fields, the last exchange first.
    // redo goes the other way round.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        place = it->exchange(c);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        place = it->exchange(c);
    return place;
}

UndoPlace FixEdit::redo(const EditContext& c) {
    UndoPlace place = c.place(UndoPlace::Page::Transponders);
    for (EntryExchange& e : m_entries)
        place = e.exchange(c);
    for (TransponderExchange& r : m_rows)
        place = r.exchange(c);
    return place;
}

std::string FixEdit::describe(int language) const {
    // m_rule is set only when the step was given exactly one finding; otherwise the text gives the
    // number of fixes.
    if (!m_rule.empty())
        return StepText{Msg::sbStepFix, {m_rule, m_entry}}.text(language);
    return StepText{Msg::sbStepFixAll, {std::to_string(m_fixed)}, static_cast<int32_t>(m_fixed)}.text(
        language);
}

size_t FixEdit::bytes() const {
    size_t total = sizeof(*this);
    for (const EntryExchange& e : m_entries)
        total += sizeof(e) + e.bytes();
    for (const TransponderExchange& r : m_rows)
        total += sizeof(r) + r.bytes();
    return total;
}

} // namespace velmora
