/*
 * Plans how the differences between mine and theirs are taken over, and carries such a plan out.
 * The planners leave both tables as they are: they turn differences into takes that name rows of
 * mine by id and rows of theirs by index, and finish with countTakes. When a base is given,
 * ThreeWay decides attribute by attribute through pick and records a conflict where both sides
 * went different ways. filterPlan can thin a plan out, and applyMerge alone changes mine, finding
 * rows by id and drawing new ids from the caller's counters.
 */
#include "compare/Merge.h"

#include "base/InParts.h"
#include "compare/Matching.h"
#include "compare/Meaning.h"
#include "store/Values.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace velmora {
namespace {

// A row of theirs as a new row of mine: its values, comment and unknown attributes, nothing of where
// it stood in their file.
TransponderRow fromTheirs(const TransponderRow& theirs) {
    // Starts from an empty row, so their id doesn't come along; applyMerge gives the new row its
    // own.
    TransponderRow row;
    row.ints = theirs.ints;
    row.comment = theirs.comment;
    row.extra = theirs.extra;
    return row;
}

// Mine's row with everything theirs says of it (what stood around it in mine's file stays mine's).
TransponderRow wholly(const TransponderRow& mine, const TransponderRow& theirs) {
    // Starts from mine's row, so the id survives and applyMerge can find the row again.
    TransponderRow row = mine;
    row.ints = theirs.ints;
    row.comment = theirs.comment;
    row.extra = theirs.extra;
    return row;
}

// An entry of theirs as a new entry of mine, its transponders new rows.
EntryRow entryFromTheirs(const EntryRow& theirs) {
    EntryRow e = entryFields(theirs);
    e.inner = theirs.inner;
    e.transponders.reserve(theirs.transponders.size());
    for (const TransponderRow& t : theirs.transponders)
        e.transponders.push_back(fromTheirs(t));
    // Kept equal to the number of transponders actually copied.
    e.count = int32_t(e.transponders.size());
    return e;
}

// Copies the absence of a value as well. Writing the default instead would mean the same to the
// receiver but would add an attribute that theirs doesn't have.
void copySlot(TransponderRow& to, const TransponderRow& from, int slot) {
    if (from.ints.has(slot))
        to.ints.set(slot, from.ints.get(slot));
    else
        to.ints.clear(slot);
}

// The same for bare slots, as used for the integers of an entry.
template <typename Slots> void copySlot(Slots& to, const Slots& from, int slot) {
    if (from.has(slot))
        to.set(slot, from.get(slot));
    else
        to.clear(slot);
}

bool selected(Kind kind, const MergeOptions& options, const EntryRow& row) {
    // An empty list selects everything. Otherwise the key has to match as text, exactly as
    // entryKey writes it.
    if (options.entries.empty())
        return true;
    const std::string key = entryKey(kind, row);
    return std::find(options.entries.begin(), options.entries.end(), key) != options.entries.end();
}

const EntryRow& rowOf(const KindData& mine, const KindData& theirs, const EntryDifference& e) {
    // Mine's row comes first, so a renamed entry is selected by the name it has in mine. At least
    // one of the two indexes must be set.
    return e.mine >= 0 ? mine.entries[e.mine] : theirs.entries[e.theirs];
}

void countTakes(MergePlan& plan) {
    // Reset before counting, so this can run again on a plan whose takes have changed.
    plan.entriesAdded = plan.entriesRemoved = plan.entriesChanged = 0;
    plan.transpondersAdded = plan.transpondersRemoved = plan.transpondersChanged = 0;
    for (const EntryTake& e : plan.entries) {
        switch (e.op) {
        case EntryTake::Op::Add:
            ++plan.entriesAdded;
            // An added entry carries its transponders in fields, not as takes of their own, so
            // they are counted from there. Fields must be set for an Add.
            plan.transpondersAdded += e.fields->transponders.size();
            break;
        case EntryTake::Op::Remove:
            // The transponders that go with a removed entry aren't counted as removed.
            ++plan.entriesRemoved;
            break;
        case EntryTake::Op::Change:
            // Counts 1 only when the entry's own fields change; an entry that merely gets other
            // transponders adds nothing here.
            plan.entriesChanged += e.fields.has_value();
            break;
        }
        for (const TransponderTake& t : e.transponders) {
            plan.transpondersAdded += t.op == TransponderTake::Op::Add;
            plan.transpondersRemoved += t.op == TransponderTake::Op::Remove;
            plan.transpondersChanged += t.op == TransponderTake::Op::Replace;
        }
    }
}

EntryTake addEntry(const EntryRow& theirs, int index) {
    EntryTake take;
    take.op = EntryTake::Op::Add;
    take.theirs = index;
    // What stood before the entry in their file belongs to their layout, not to mine.
    take.fields = entryFromTheirs(theirs);
    return take;
}

EntryTake removeEntry(const EntryRow& mine) {
    EntryTake take;
    take.op = EntryTake::Op::Remove;
    // Named by id, since indexes into mine shift while a plan is being applied.
    take.mineId = mine.id;
    return take;
}

TransponderTake addTransponder(const TransponderRow& theirs, int index) {
    TransponderTake t;
    t.op = TransponderTake::Op::Add;
    t.theirs = index;
    t.row = fromTheirs(theirs);
    return t;
}

TransponderTake removeTransponder(const TransponderRow& mine) {
    TransponderTake t;
    t.op = TransponderTake::Op::Remove;
    t.mineId = mine.id;
    return t;
}

TransponderTake replaceTransponder(const TransponderRow& mine, TransponderRow row, int index) {
    TransponderTake t;
    t.op = TransponderTake::Op::Replace;
    t.theirs = index;
    t.mineId = mine.id;
    t.row = std::move(row);
    // Whatever row was handed in, it ends up under mine's id, by which applyMerge finds the row to
    // replace and tells replaced rows from untouched ones.
    t.row.id = mine.id;
    return t;
}

// Theirs' fields on mine's entry, mine's comment and unknown attributes kept unless wholly.
EntryRow theirFields(const EntryRow& mine, const EntryRow& theirs, bool wholly) {
    // Starts from mine, so what isn't overwritten below stays mine's.
    EntryRow f = entryFields(mine);
    f.ints = theirs.ints;
    for (int i = 0; i < kMaxEntryTextSlots; ++i)
        f.texts[i] = theirs.texts[i];
    if (wholly) {
        f.comment = theirs.comment;
        f.extra = theirs.extra;
    }
    return f;
}

bool sameEntryFields(Kind kind, const EntryRow& a, const EntryRow& b) {
    const KindDesc& desc = kindDesc(kind);
    // Integers compare as the receiver reads them, so an absent slot equals a written 0. Texts and
    // the comment have to be identical.
    for (int slot = 0; slot < desc.entry.intSlots; ++slot)
        if (effectiveValue(kind, a, slot) != effectiveValue(kind, b, slot))
            return false;
    for (int slot = 0; slot < desc.entry.textSlots; ++slot)
        if (a.texts[slot] != b.texts[slot])
            return false;
    return a.comment == b.comment && sameExtra(kind, a.extra, b.extra);
}

bool sameRow(Kind kind, const TransponderRow& a, const TransponderRow& b) {
    return !differenceOf(kind, a, b).any();
}

// Whether an entry is as the base had it, fields and transponders.
bool entryAsBase(Kind kind, const EntryRow& base, const EntryRow& row, int64_t tolerance) {
    // The cheap tests come first; with unequal transponder counts there is no need to align the
    // rows.
    if (!sameEntryFields(kind, base, row) || base.transponders.size() != row.transponders.size())
        return false;
    for (const TransponderDifference& d : alignTransponders(kind, &base, &row, tolerance))
        if (d.any())
            return false;
    return true;
}

std::string activeText(bool active) {
    return active ? "on" : "off";
}

// The three values of one attribute, and what the merge makes of them.
enum class Pick { Mine, Theirs, Conflict };
template <typename T> Pick pick(const T* base, const T& mine, const T& theirs) {
    // Equality is tested first, so both sides making the same change is no conflict, even without
    // a base. With base 5, mine 5 and theirs 7 the answer is Theirs; mine 6 and theirs 5 gives
    // Mine; mine 6 and theirs 7 gives Conflict.
    if (mine == theirs)
        return Pick::Mine;
    // Without a base nobody can tell which side changed, so a plain difference is a conflict.
    if (!base)
        return Pick::Conflict;
    if (mine == *base)
        return Pick::Theirs;
    if (theirs == *base)
        return Pick::Mine;
    return Pick::Conflict;
}

// Merges one kind against a common base. It keeps references to the tables and options, which must
// outlive it, and gives its plan away by moving it out, so an object serves for a single run.
class ThreeWay {
public:
    ThreeWay(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
             const MergeOptions& options)
        : m_kind(kind), m_desc(kindDesc(kind)), m_base(base), m_mine(mine), m_theirs(theirs),
          m_options(options) {}

    MergePlan run() { return run(compareTables(m_kind, m_mine, m_theirs, m_options.tolerance)); }

    // The comparison must come from these same two tables, because its indexes are used on them
    // directly.
    MergePlan run(const Comparison& c) {
        m_plan.kind = m_kind;
        const EntryMatch bm = matchEntries(m_kind, m_base.entries, m_mine.entries);
        const EntryMatch bt = matchEntries(m_kind, m_base.entries, m_theirs.entries);
        for (const EntryDifference& e : c.entries) {
            // The base entry is sought through mine first, then through theirs. An entry that mine
            // removed is found only by the second way, and that is what tells a removal by mine
            // from an addition by theirs.
            int b = e.mine >= 0 ? bm.bToA[e.mine] : -1;
            if (b < 0 && e.theirs >= 0)
                b = bt.bToA[e.theirs];
            one(e, b >= 0 ? &m_base.entries[b] : nullptr);
        }
        countTakes(m_plan);
        return std::move(m_plan);
    }

    // One entry difference, its base entry the first of the base with the same key.
    MergePlan runEntry(const EntryDifference& e) {
        m_plan.kind = m_kind;
        // Compares keys directly instead of matching the whole tables. A base entry with another
        // key, such as the old name of a renamed one, isn't found, and the entry is then merged as
        // if it had no base.
        const std::string key = entryKey(m_kind, rowOf(m_mine, m_theirs, e));
        for (const EntryRow& b : m_base.entries)
            if (entryKey(m_kind, b) == key) {
                one(e, &b);
                countTakes(m_plan);
                return std::move(m_plan);
            }
        one(e, nullptr);
        countTakes(m_plan);
        return std::move(m_plan);
    }

private:
    void one(const EntryDifference& e, const EntryRow* base) {
        if (!selected(m_kind, m_options, rowOf(m_mine, m_theirs, e)))
            return;
        m_e = &e;
        // Cleared for each entry, so conflicts about its own fields don't point at a transponder
        // of the entry before.
        m_t = nullptr;
        if (e.entryAdded())
            theirsOnly(base, m_theirs.entries[e.theirs]);
        else if (e.entryRemoved())
            mineOnly(base, m_mine.entries[e.mine]);
        else
            both(base, m_mine.entries[e.mine], m_theirs.entries[e.theirs], e);
    }

    void conflict(const EntryRow& entry, const TransponderRow* row, std::string attribute, std::string base,
                  std::string mine, std::string theirs) {
        MergeConflict c{entryLabel(m_kind, entry), row ? transponderLabel(m_kind, *row) : "",
                        std::move(attribute),      std::move(base),
                        std::move(mine),           std::move(theirs)};
        // An id of 0 says that mine has no such row; on their side the index is passed on as it is
        // in the difference.
        c.mineEntryId = m_e->mine >= 0 ? m_mine.entries[m_e->mine].id : 0;
        c.theirsEntry = m_e->theirs;
        // The places are filled in only while a transponder difference is being merged; both()
        // sets m_t before it gets to those rows.
        if (row && m_t) {
            c.mineTransponderId = m_t->mine >= 0 ? m_mine.entries[m_e->mine].transponders[m_t->mine].id : 0;
            c.theirsTransponder = m_t->theirs;
        }
        m_plan.conflicts.push_back(std::move(c));
    }

    // Theirs has an entry mine has not: new in theirs, or removed by mine.
    void theirsOnly(const EntryRow* base, const EntryRow& theirs) {
        if (!base) {
            m_plan.entries.push_back(addEntry(theirs, m_e->theirs));
        } else if (!entryAsBase(m_kind, *base, theirs, m_options.tolerance)) {
            conflict(theirs, nullptr, "(entry)", "present", "removed", "changed");
        }
    }

    // Mine has an entry theirs has not: new in mine, or removed by theirs.
    void mineOnly(const EntryRow* base, const EntryRow& mine) {
        // No base entry means that mine added it, so it stays.
        if (!base)
            return;
        if (entryAsBase(m_kind, *base, mine, m_options.tolerance))
            m_plan.entries.push_back(removeEntry(mine));
        else
            conflict(mine, nullptr, "(entry)", "present", "changed", "removed");
    }

    void both(const EntryRow* base, const EntryRow& mine, const EntryRow& theirs, const EntryDifference& e) {
        EntryTake take;
        take.op = EntryTake::Op::Change;
        take.mineId = mine.id;
        take.theirs = e.theirs;
        // Begins as mine's fields; only what pick gives to theirs is written over them. An entry
        // can thus take some attributes and report conflicts on others.
        EntryRow fields = entryFields(mine);
        bool fieldsChanged = false;
        for (int slot = 0; slot < m_desc.entry.intSlots; ++slot) {
            const int32_t vm = effectiveValue(m_kind, mine, slot), vt = effectiveValue(m_kind, theirs, slot);
            const int32_t vb = base ? effectiveValue(m_kind, *base, slot) : 0;
            // The base goes in as null when there is none; the 0 that then stands in vb is never
            // read.
            const Pick p = pick(base ? &vb : nullptr, vm, vt);
            if (p == Pick::Theirs) {
                copySlot(fields.ints, theirs.ints, slot);
                fieldsChanged = true;
            } else if (p == Pick::Conflict) {
                conflict(mine, nullptr, entryIntSlotName(m_kind, slot), base ? std::to_string(vb) : "",
                         std::to_string(vm), std::to_string(vt));
            }
        }
        for (int slot = 0; slot < m_desc.entry.textSlots; ++slot) {
            const Pick p = pick(base ? &base->texts[slot] : nullptr, mine.texts[slot], theirs.texts[slot]);
            if (p == Pick::Theirs) {
                fields.texts[slot] = theirs.texts[slot];
                fieldsChanged = true;
            } else if (p == Pick::Conflict) {
                conflict(mine, nullptr, entryTextSlotName(m_kind, slot), base ? base->texts[slot] : "",
                         mine.texts[slot], theirs.texts[slot]);
            }
        }
        {
            const Pick p = pick(base ? &base->comment : nullptr, mine.comment, theirs.comment);
            if (p == Pick::Theirs) {
                fields.comment = theirs.comment;
                fieldsChanged = true;
            } else if (p == Pick::Conflict) {
                conflict(mine, nullptr, "comment", base ? base->comment : "", mine.comment, theirs.comment);
            }
        }
        // Merged as one whole, not name by name. sameExtra is used because a different order or a
        // spelled-out default is no change.
        if (e.extra) {
            const bool mineAsBase = base && sameExtra(m_kind, mine.extra, base->extra);
            const bool theirsAsBase = base && sameExtra(m_kind, theirs.extra, base->extra);
            if (mineAsBase) {
                fields.extra = theirs.extra;
                fieldsChanged = true;
            } else if (!theirsAsBase) {
                // Reached only if mine changed too. When theirs is as the base had it, mine's text
                // simply stays.
                conflict(mine, nullptr, "(other attributes)", base ? base->extra : "", mine.extra,
                         theirs.extra);
            }
        }
        // Left empty when nothing was taken, which countTakes and applyMerge read as "fields
        // unchanged".
        if (fieldsChanged)
            take.fields = std::move(fields);

        // An empty list that lives on, so that baseRows can be a plain reference in either case
        // and no list of base rows is copied.
        static const std::vector<TransponderRow> none;
        const std::vector<TransponderRow>& baseRows = base ? base->transponders : none;
        // The base against either side: two matchings of large lists are made at once.
        constexpr size_t kRowsMatchedApart = 100000;
        RowMatch bm, bt;
        const size_t parts = partsFor(baseRows.size(), kRowsMatchedApart) > 1 ? 2 : 1;
        // With two parts each does one matching and writes only its own result; with a single
        // part, part 0 does both.
        runInParts(parts, [&](size_t p) {
            if (p == 0)
                bm = matchTransponders(m_kind, baseRows, mine.transponders, m_options.tolerance);
            if (p == 1 || parts == 1)
                bt = matchTransponders(m_kind, baseRows, theirs.transponders, m_options.tolerance);
        });
        for (const TransponderDifference& d : e.transponders) {
            m_t = &d;
            if (d.added()) {
                const TransponderRow& t = theirs.transponders[d.theirs];
                // A row only theirs has: unknown to the base, it is new and comes over. Known to
                // the base, it was removed by mine, and that stands unless theirs has changed it
                // since.
                const int b = bt.bToA[d.theirs];
                if (b < 0)
                    take.transponders.push_back(addTransponder(t, d.theirs));
                else if (!sameRow(m_kind, baseRows[b], t))
                    conflict(mine, &t, "(transponder)", "present", "removed", "changed");
            } else if (d.removed()) {
                const TransponderRow& m = mine.transponders[d.mine];
                // The mirror case: a row only mine has. Unknown to the base, it is mine's own
                // addition and stays. Known to the base, it goes if mine left it untouched.
                const int b = bm.bToA[d.mine];
                if (b < 0)
                    continue;
                if (sameRow(m_kind, baseRows[b], m))
                    take.transponders.push_back(removeTransponder(m));
                else
                    conflict(mine, &m, "(transponder)", "present", "changed", "removed");
            } else {
                const TransponderRow& m = mine.transponders[d.mine];
                const TransponderRow& t = theirs.transponders[d.theirs];
                // Mine's match with the base is preferred. Theirs serves as a fallback, for
                // instance when mine moved the frequency beyond the tolerance but theirs didn't.
                int b = bm.bToA[d.mine];
                if (b < 0)
                    b = bt.bToA[d.theirs];
                const TransponderRow* br = b >= 0 ? &baseRows[b] : nullptr;
                pair(mine, m, t, br, d, take);
            }
        }
        // An entry with nothing but conflicts, or with nothing to take at all, adds no take to the
        // plan.
        if (take.fields || !take.transponders.empty())
            m_plan.entries.push_back(std::move(take));
    }

    void pair(const EntryRow& entry, const TransponderRow& m, const TransponderRow& t,
              const TransponderRow* b, const TransponderDifference& d, EntryTake& take) {
        // Begins as mine's row and collects the values taken from theirs, so a single Replace
        // carries them all. Attributes in conflict keep mine's value in it.
        TransponderRow row = m;
        bool changed = false;
        for (int slot = 0; slot < m_desc.transponder.intSlots; ++slot) {
            // The shift binds before the mask: with changedSlots 5, only slots 0 and 2 are looked
            // at. The others mean the same on both sides and keep mine's spelling.
            if (!(d.changedSlots >> slot & 1u))
                continue;
            const int32_t vm = effectiveValue(m_kind, m, slot), vt = effectiveValue(m_kind, t, slot);
            const int32_t vb = b ? effectiveValue(m_kind, *b, slot) : 0;
            const Pick p = pick(b ? &vb : nullptr, vm, vt);
            if (p == Pick::Theirs) {
                copySlot(row, t, slot);
                changed = true;
            } else if (p == Pick::Conflict) {
                // The values are compared as the receiver reads them but shown as written, so an
                // attribute that is missing appears as "(absent)".
                conflict(entry, &m, transponderSlotName(m_kind, slot),
                         b ? slotValueText(m_kind, *b, slot) : "", slotValueText(m_kind, m, slot),
                         slotValueText(m_kind, t, slot));
            }
        }
        if (d.switched) {
            // False without a base too, but then pick gets null and never reads it.
            const bool vb = b && isActive(m_kind, *b);
            const Pick p = pick(b ? &vb : nullptr, isActive(m_kind, m), isActive(m_kind, t));
            if (p == Pick::Theirs) {
                copySlot(row, t, m_desc.transponder.activeSlot);
                changed = true;
            } else if (p == Pick::Conflict) {
                conflict(entry, &m, "active", b ? activeText(vb) : "", activeText(isActive(m_kind, m)),
                         activeText(isActive(m_kind, t)));
            }
        }
        if (d.comment) {
            const std::string vb = b ? b->comment.str() : std::string();
            const Pick p = pick(b ? &vb : nullptr, m.comment.str(), t.comment.str());
            if (p == Pick::Theirs) {
                row.comment = t.comment;
                changed = true;
            } else if (p == Pick::Conflict) {
                conflict(entry, &m, "comment", vb, m.comment.str(), t.comment.str());
            }
        }
        if (d.extra) {
            // The same rule as for the extra text of an entry: taken whole if mine left it alone,
            // mine's if theirs did, otherwise a conflict.
            const bool mineAsBase = b && sameExtra(m_kind, m.extra.view(), b->extra.view());
            const bool theirsAsBase = b && sameExtra(m_kind, t.extra.view(), b->extra.view());
            if (mineAsBase) {
                row.extra = t.extra;
                changed = true;
            } else if (!theirsAsBase) {
                conflict(entry, &m, "(other attributes)", b ? b->extra.str() : "", m.extra.str(),
                         t.extra.str());
            }
        }
        if (changed)
            take.transponders.push_back(replaceTransponder(m, std::move(row), d.theirs));
    }

    Kind m_kind;
    const KindDesc& m_desc;
    const KindData& m_base;
    const KindData& m_mine;
    const KindData& m_theirs;
    const MergeOptions& m_options;
    MergePlan m_plan;
    // The difference being merged, for the places of its conflicts.
    const EntryDifference* m_e = nullptr;
    const TransponderDifference* m_t = nullptr;
};

} // namespace

// Merges without a base: additions and changed values come from theirs, and what only mine has
// goes only if takeRemovals is set. Nothing is reported as a conflict.
MergePlan planMerge(Kind kind, const KindData& mine, const KindData& theirs, const MergeOptions& options) {
    MergePlan plan;
    plan.kind = kind;
    const KindDesc& desc = kindDesc(kind);
    const Comparison c = compareTables(kind, mine, theirs, options.tolerance);
    for (const EntryDifference& e : c.entries) {
        if (!selected(kind, options, rowOf(mine, theirs, e)))
            continue;
        if (e.entryAdded()) {
            plan.entries.push_back(addEntry(theirs.entries[e.theirs], e.theirs));
            continue;
        }
        const EntryRow& m = mine.entries[e.mine];
        if (e.entryRemoved()) {
            if (options.takeRemovals)
                plan.entries.push_back(removeEntry(m));
            continue;
        }
        const EntryRow& t = theirs.entries[e.theirs];
        EntryTake take;
        take.op = EntryTake::Op::Change;
        take.mineId = m.id;
        take.theirs = e.theirs;
        // The new fields take integers and texts from theirs but keep mine's comment.
        if (e.renamed || e.attributesChanged()) {
            EntryRow f = theirFields(m, t, false);
            // Mine's unknown attributes stay as they are.
            f.extra = m.extra;
            // If mine and theirs differ only in what was kept from mine, there is nothing to take.
            if (!sameEntryFields(kind, f, m))
                take.fields = std::move(f);
        }
        for (const TransponderDifference& d : e.transponders) {
            if (d.added()) {
                take.transponders.push_back(addTransponder(t.transponders[d.theirs], d.theirs));
            } else if (d.removed()) {
                if (options.takeRemovals)
                    take.transponders.push_back(removeTransponder(m.transponders[d.mine]));
            } else if (d.changedSlots != 0) {
                const TransponderRow& mr = m.transponders[d.mine];
                // Only the differing slots are copied, so the comment and the unknown attributes
                // of mine's row survive, unlike in planTakeTransponder, which takes the row whole.
                TransponderRow row = mr;
                for (int slot = 0; slot < desc.transponder.intSlots; ++slot)
                    if (d.changedSlots >> slot & 1u)
                        copySlot(row, t.transponders[d.theirs], slot);
                take.transponders.push_back(replaceTransponder(mr, std::move(row), d.theirs));
            }
        }
        if (take.fields || !take.transponders.empty())
            plan.entries.push_back(std::move(take));
    }
    countTakes(plan);
    return plan;
}

MergePlan planMerge(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                    const MergeOptions& options) {
    return ThreeWay(kind, base, mine, theirs, options).run();
}

// Spares the comparison when the caller already has it. It must have been made from these same
// tables; the tolerance in options still governs the matching against the base.
MergePlan planMerge(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                    const MergeOptions& options, const Comparison& twoWay) {
    return ThreeWay(kind, base, mine, theirs, options).run(twoWay);
}

MergePlan planMergeEntry(Kind kind, const KindData& base, const KindData& mine, const KindData& theirs,
                         const EntryDifference& entry, const MergeOptions& options) {
    return ThreeWay(kind, base, mine, theirs, options).runEntry(entry);
}

// Takes a single transponder difference as theirs has it, without asking a base. d must belong to
// entry, since its indexes are used on the transponder lists of that entry.
MergePlan planTakeTransponder(Kind kind, const KindData& mine, const KindData& theirs,
                              const EntryDifference& entry, const TransponderDifference& d) {
    MergePlan plan;
    plan.kind = kind;
    if (entry.entryAdded()) {
        // A transponder of an entry mine lacks comes with its entry, holding that transponder alone.
        EntryTake take = addEntry(entryFields(theirs.entries[entry.theirs]), entry.theirs);
        // The count in fields isn't raised here; applyMerge sets it from the rows when it adds the
        // entry.
        take.fields->transponders.push_back(fromTheirs(theirs.entries[entry.theirs].transponders[d.theirs]));
        plan.entries.push_back(std::move(take));
        countTakes(plan);
        return plan;
    }
    const EntryRow& m = mine.entries[entry.mine];
    EntryTake take;
    take.op = EntryTake::Op::Change;
    take.mineId = m.id;
    take.theirs = entry.theirs;
    if (d.added())
        take.transponders.push_back(
            addTransponder(theirs.entries[entry.theirs].transponders[d.theirs], d.theirs));
    else if (d.removed())
        take.transponders.push_back(removeTransponder(m.transponders[d.mine]));
    else if (d.any())
        take.transponders.push_back(replaceTransponder(
            m.transponders[d.mine],
            wholly(m.transponders[d.mine], theirs.entries[entry.theirs].transponders[d.theirs]), d.theirs));
    if (!take.transponders.empty())
        plan.entries.push_back(std::move(take));
    countTakes(plan);
    return plan;
}

// Makes one entry like theirs in full, removals included and without asking takeRemovals: an entry
// only mine has is removed.
MergePlan planTakeEntry(Kind kind, const KindData& mine, const KindData& theirs,
                        const EntryDifference& entry) {
    MergePlan plan;
    plan.kind = kind;
    if (entry.entryAdded()) {
        plan.entries.push_back(addEntry(theirs.entries[entry.theirs], entry.theirs));
    } else if (entry.entryRemoved()) {
        plan.entries.push_back(removeEntry(mine.entries[entry.mine]));
    } else {
        const EntryRow& m = mine.entries[entry.mine];
        const EntryRow& t = theirs.entries[entry.theirs];
        EntryTake take;
        take.op = EntryTake::Op::Change;
        take.mineId = m.id;
        take.theirs = entry.theirs;
        if (!sameEntryFields(kind, m, t))
            take.fields = theirFields(m, t, true);
        for (const TransponderDifference& d : entry.transponders) {
            if (d.added())
                take.transponders.push_back(addTransponder(t.transponders[d.theirs], d.theirs));
            else if (d.removed())
                take.transponders.push_back(removeTransponder(m.transponders[d.mine]));
            else
                take.transponders.push_back(
                    replaceTransponder(m.transponders[d.mine],
                                       wholly(m.transponders[d.mine], t.transponders[d.theirs]), d.theirs));
        }
        if (take.fields || !take.transponders.empty())
            plan.entries.push_back(std::move(take));
    }
    countTakes(plan);
    return plan;
}

// Copies the takes whose sort of change is switched on in f and which f.keep doesn't hold back.
// The plan passed in stays as it is.
MergePlan filterPlan(const MergePlan& plan, const PlanFilter& f) {
    MergePlan out;
    out.kind = plan.kind;
    // Conflicts are carried over whole, whatever the filter leaves out.
    out.conflicts = plan.conflicts;
    auto kept = [&](int32_t entryId, int theirsEntry, int32_t transId, int theirsTrans) {
        // An empty keep function holds nothing back; calling it without this test would throw.
        // True means that mine stays as it is, so the take is dropped. Ids are 0 and indexes -1
        // where a side has no row.
        return f.keep && f.keep(entryId, theirsEntry, transId, theirsTrans);
    };
    for (const EntryTake& e : plan.entries) {
        switch (e.op) {
        case EntryTake::Op::Add:
            if (f.additions && !kept(0, e.theirs, 0, -1))
                out.entries.push_back(e);
            break;
        case EntryTake::Op::Remove:
            if (f.removals && !kept(e.mineId, -1, 0, -1))
                out.entries.push_back(e);
            break;
        case EntryTake::Op::Change: {
            EntryTake take;
            take.op = e.op;
            take.mineId = e.mineId;
            take.theirs = e.theirs;
            // The fields are asked about on their own, with no transponder named, so they can be
            // held back while transponders of the same entry go through, and the other way round.
            if (e.fields && f.changes && !kept(e.mineId, e.theirs, 0, -1))
                take.fields = e.fields;
            for (const TransponderTake& t : e.transponders) {
                const bool wanted = t.op == TransponderTake::Op::Add      ? f.additions
                                    : t.op == TransponderTake::Op::Remove ? f.removals
                                                                          : f.changes;
                if (wanted && !kept(e.mineId, e.theirs, t.mineId, t.theirs))
                    take.transponders.push_back(t);
            }
            // An entry whose fields and transponders were all filtered out drops out of the plan.
            if (take.fields || !take.transponders.empty())
                out.entries.push_back(std::move(take));
            break;
        }
        }
    }
    // The totals of the original plan no longer fit.
    countTakes(out);
    return out;
}

// The text by which entries are selected in MergeOptions and by which runEntry finds the base
// entry. Kinds sorted by an integer use that number, the others the name; an absent number reads
// as 0.
std::string entryKey(Kind kind, const EntryRow& entry) {
    const KindDesc& desc = kindDesc(kind);
    if (desc.sortByInteger)
        return std::to_string(entry.ints.valueOrZero(desc.sortSlot));
    return entry.texts[kNameSlot];
}

std::string entryLabel(Kind kind, const EntryRow& entry) {
    const KindDesc& desc = kindDesc(kind);
    // The number alone says little to a reader, so the name follows it: 130 and East become "130
    // East".
    if (desc.sortByInteger)
        return std::to_string(entry.ints.valueOrZero(desc.sortSlot)) + " " + entry.texts[kNameSlot];
    return entry.texts[kNameSlot];
}

std::string transponderLabel(Kind kind, const TransponderRow& row) {
    // The frequency is shown as stored. The cutting of long cable values done by effectiveValue
    // isn't applied here.
    std::string out = groupedNumber(row.ints.valueOrZero(kFrequencySlot));
    if (kind == Kind::Satellite) {
        static const char* const kPolar[] = {"H", "V", "L", "R"};
        // An absent polarization reads as 0 and shows as H. Values outside 0 to 3 are printed as
        // numbers, which also keeps the table access in bounds.
        const int32_t pol = row.ints.valueOrZero(2);
        out += " ";
        out += pol >= 0 && pol < 4 ? kPolar[pol] : std::to_string(pol);
        // The identity fields that are written are added, since transponders on one frequency may
        // differ in nothing else.
        for (int slot : {8, 9, 10, 11})
            if (row.ints.has(slot))
                out += " " + std::string(transponderSlotName(kind, slot)) + " " +
                       std::to_string(row.ints.get(slot));
    } else if (kind == Kind::Terrestrial &&
               row.ints.has(findColumnByAttribute(kindDesc(kind).transponder, "plp_id")->slot)) {
        out += " plp_id " + std::to_string(transponderPlp(kind, row));
    }
    return out;
}

std::string slotValueText(Kind kind, const TransponderRow& row, int slot) {
    // Tells a missing attribute from one written with the receiver's default, which effectiveValue
    // makes look alike.
    if (!row.ints.has(slot))
        return "(absent)";
    for (const ColumnDesc& c : kindDesc(kind).transponder.columns)
        if (c.type == ColumnType::Integer && c.slot == slot && c.grouped)
            return groupedNumber(row.ints.get(slot));
    return std::to_string(row.ints.get(slot));
}

// Carries out the plan on mine and returns the number of changes made. An added or removed entry
// counts 1 whatever it holds; in a changed entry each transponder and the set of fields count 1
// each. New fields, two added rows and one removed give 4, or 3 if one addition is refused. Both
// counters hold the last id used and are raised before each use.
size_t applyMerge(Kind kind, KindData& mine, const MergePlan& plan, int32_t& entryIds, int32_t& transIds,
                  std::vector<std::string>* refused) {
    const KindDesc& desc = kindDesc(kind);
    // Searched again for each take, because adding and removing entries shifts the indexes.
    auto indexOf = [&](int32_t id) {
        for (size_t i = 0; i < mine.entries.size(); ++i)
            if (mine.entries[i].id == id)
                return int(i);
        return -1;
    };
    auto place = [&](EntryRow row) {
        const size_t pos = entryInsertPos(desc, mine.entries, row);
        mine.entries.insert(mine.entries.begin() + std::ptrdiff_t(pos), std::move(row));
    };
    size_t applied = 0;
    for (const EntryTake& take : plan.entries) {
        if (take.op == EntryTake::Op::Add) {
            // A copy, since the plan is const and the row is about to receive ids.
            EntryRow row = *take.fields;
            row.id = ++entryIds;
            for (TransponderRow& t : row.transponders)
                t.id = ++transIds;
            // An entry of the other file may repeat a transponder exactly, as that file does (it
            // opens with them): it comes over as it is, and the merge never stops half done.
            sortTransponders(desc, row, false);
            row.count = int32_t(row.transponders.size());
            place(std::move(row));
            ++applied;
            continue;
        }
        const int index = indexOf(take.mineId);
        // The entry is no longer in mine: the take is passed over and not counted.
        if (index < 0)
            continue;
        if (take.op == EntryTake::Op::Remove) {
            mine.entries.erase(mine.entries.begin() + index);
            ++applied;
            continue;
        }
        // Stays valid to the end of this take, as nothing below inserts or erases entries.
        EntryRow& entry = mine.entries[index];
        // The transponders: removals and replacements in one pass, additions behind, then one sort.
        std::unordered_set<int32_t> removed;
        // Points into the plan, which outlives the loop, so the rows are copied only once they are
        // used.
        std::unordered_map<int32_t, const TransponderRow*> replaced;
        for (const TransponderTake& t : take.transponders) {
            if (t.op == TransponderTake::Op::Remove)
                removed.insert(t.mineId);
            else if (t.op == TransponderTake::Op::Replace)
                replaced.emplace(t.mineId, &t.row);
        }
        // The old values of replaced rows, by id, in case a replacement is refused further down.
        std::unordered_map<int32_t, TransponderRow> originals;
        std::unordered_set<int32_t> added;
        std::vector<TransponderRow> rows;
        rows.reserve(entry.transponders.size() + take.transponders.size());
        // Rows are moved out of the entry one by one; its list is unusable until the new one is
        // put in place below. Takes whose row id no longer exists match nothing here and aren't
        // counted.
        for (TransponderRow& r : entry.transponders) {
            if (removed.count(r.id)) {
                ++applied;
                continue;
            }
            auto it = replaced.find(r.id);
            if (it != replaced.end()) {
                originals.emplace(r.id, std::move(r));
                // The row from the plan carries mine's id, so it can still be told as replaced
                // after the sort.
                rows.push_back(*it->second);
                ++applied;
            } else {
                rows.push_back(std::move(r));
            }
        }
        for (const TransponderTake& t : take.transponders)
            if (t.op == TransponderTake::Op::Add) {
                rows.push_back(t.row);
                // The new id comes before the insert into added, because the check for repeated
                // rows tells the rows apart by id.
                rows.back().id = ++transIds;
                added.insert(rows.back().id);
                ++applied;
            }
        auto less = [&](const TransponderRow& x, const TransponderRow& y) {
            return compareTransponders(desc, x, y) < 0;
        };
        // Stable, so of rows with equal keys the existing one stands before an added one, which
        // was appended last.
        std::stable_sort(rows.begin(), rows.end(), less);
        // Skipped when rows were only removed, since that can't create a repeated key.
        if (desc.transponderKeyUnique && (!added.empty() || !replaced.empty())) {
            // A take that would give the entry the same transponder twice stays out.
            std::vector<TransponderRow> kept;
            kept.reserve(rows.size());
            bool putBack = false;
            auto isNew = [&](const TransponderRow& x) { return added.count(x.id) || originals.count(x.id); };
            for (TransponderRow& r : rows) {
                // After the sort, equal keys stand next to each other, so comparing with the last
                // row kept is enough.
                if (kept.empty() || compareTransponders(desc, kept.back(), r) != 0) {
                    kept.push_back(std::move(r));
                    continue;
                }
                // Of the two, the row the merge brought stays out; a replaced row gets its old values back.
                const bool dropLater = isNew(r) || !isNew(kept.back());
                const TransponderRow& doomed = dropLater ? r : kept.back();
                // The label is made before doomed is overwritten below, and with the entry's old
                // name, as its new fields aren't set yet. Callers that don't want the list pass
                // null.
                if (refused)
                    refused->push_back(entryLabel(kind, entry) + " / " + transponderLabel(kind, doomed));
                // The row was counted when it was collected above.
                --applied;
                auto original = originals.find(doomed.id);
                if (original != originals.end()) {
                    TransponderRow back = std::move(original->second);
                    // Without its saved values the id no longer counts as new, so the restored row
                    // is treated as one of mine's own from here on.
                    originals.erase(original);
                    if (dropLater) {
                        kept.push_back(std::move(back));
                    } else {
                        // The restored row takes the place of the refused one, and the current
                        // row, which was the reason for the refusal, follows it.
                        kept.back() = std::move(back);
                        kept.push_back(std::move(r));
                    }
                    putBack = true;
                } else if (!dropLater) {
                    // The refused row was an addition with nothing to restore, so the current row
                    // simply takes its place.
                    kept.back() = std::move(r);
                }
            }
            rows = std::move(kept);
            if (putBack)
                std::stable_sort(rows.begin(), rows.end(), less);
        }
        entry.transponders = std::move(rows);
        entry.count = int32_t(entry.transponders.size());
        if (take.fields) {
            // The entry itself takes the new fields, so that whatever else it holds stays with it.
            const EntryRow& f = *take.fields;
            // Copied field by field rather than assigning the whole row, which would also
            // overwrite the id and the transponders just built.
            entry.ints = f.ints;
            for (int i = 0; i < kMaxEntryTextSlots; ++i)
                entry.texts[i] = f.texts[i];
            entry.comment = f.comment;
            entry.extra = f.extra;
            // It keeps its place in the file: the receiver offers cable networks and terrestrial
            // regions in file order and scans the first one unless told otherwise.
            ++applied;
        }
    }
    return applied;
}

} // namespace velmora
