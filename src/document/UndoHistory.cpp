/*
 * Applies user changes to the tuning tables and records each as a step that can be taken back. A
 * change method alters the store, fills an UndoStep with the rows that left the table and the
 * identities of those now in it, and gives it to push, which cuts the redo branch and enforces the
 * bounds. Undo and redo both run exchange on a step and then move the position by one. Steps hold
 * indexes and identities that fit the table only at their own point in the history, so they have
 * to be exchanged strictly in order.
 */
#include "document/UndoHistory.h"

#include "lang/Catalogue.h"
#include "lang/PluralForms.h"
#include "store/TuningTables.h"
#include "store/Values.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace velmora {
namespace {

// Counts only what the row holds outside itself; callers add the size of the row object through
// the capacity of the vector it sits in.
size_t bytesOf(const TransponderRow& row) {
    return row.comment.heapBytes() + row.extra.heapBytes();
}

size_t bytesOf(const EntryRow& row) {
    size_t n = sizeof(EntryRow) + heapBytesOf(row.comment) + heapBytesOf(row.extra);
    for (const std::string& t : row.texts)
        n += heapBytesOf(t);
    n += row.transponders.capacity() * sizeof(TransponderRow);
    for (const TransponderRow& t : row.transponders)
        n += bytesOf(t);
    return n;
}

// Vectors are counted by capacity, not size, because reserved room is memory held too.
size_t bytesOf(const UndoStep& step) {
    size_t n = sizeof(UndoStep) + heapBytesOf(step.entryName);
    n += step.awayTransponders.capacity() * sizeof(PlacedTransponder);
    for (const PlacedTransponder& t : step.awayTransponders)
        n += bytesOf(t.row);
    n += step.presentTransponders.capacity() * sizeof(int32_t);
    if (step.awayEntry)
        n += bytesOf(*step.awayEntry);
    for (const std::string& line : step.awayIntro)
        n += sizeof(std::string) + heapBytesOf(line);
    return n;
}

// The fields of an entry without its transponders.
EntryRow fieldsOf(const EntryRow& entry) {
    EntryRow row;
    row.id = entry.id;
    row.count = entry.count;
    row.ints = entry.ints;
    for (int i = 0; i < kMaxEntryTextSlots; ++i)
        row.texts[i] = entry.texts[i];
    row.comment = entry.comment;
    row.extra = entry.extra;
    return row;
}

// Clamps the cursor to the current entry's list: with 3 rows, 5 becomes 2 and -1 becomes 0.
// Without rows, or without a current entry, it is -1. Set currentEntry before calling this.
void setCurrentTransponder(KindData& data, int row) {
    const EntryRow* entry = data.current();
    const int size = entry ? static_cast<int>(entry->transponders.size()) : 0;
    data.currentTransponder = size == 0 ? -1 : std::clamp(row, 0, size - 1);
}

} // namespace

// A limit of 0 steps is raised to 1, in line with push, which keeps the newest step.
UndoHistory::UndoHistory(TuningTables& dm, size_t maxSteps, size_t maxBytes)
    : m_dm(dm), m_maxSteps(std::max<size_t>(maxSteps, 1)), m_maxBytes(maxBytes) {}

void UndoHistory::notify(Kind kind) {
    for (const Listener& l : m_listeners)
        l(kind);
}

// ---- changes --------------------------------------------------------------------------------

int UndoHistory::saveEntry(Kind kind, EntryRow row) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    UndoStep step;
    // Read before row is moved into the store. Exchange finds the entry by this identity, since
    // its index may differ by then.
    step.presentEntryId = row.id;
    const int at = m_dm.findEntry(kind, row.id);
    int placed = 0;
    if (at < 0) {
        step.action = StepAction::AddEntry;
        placed = m_dm.insertEntry(kind, std::move(row));
        data.currentEntry = placed;
        data.currentTransponder = -1;
    } else {
        step.action = StepAction::ChangeEntry;
        // Copied before updateEntry overwrites the fields. The transponders are left out because
        // they stay in the table, so editing an entry with a long list costs no copy of that list.
        step.awayEntry = fieldsOf(data.entries[at]);
        step.awayEntryIndex = at;
        step.keepTransponders = true;
        // The entry keeps its transponders and the transponder cursor stays where it was.
        placed = m_dm.updateEntry(kind, at, std::move(row));
        data.currentEntry = placed;
    }
    // Taken after the save, so a renamed entry is described by its new name.
    step.entryName = data.entries[placed].texts[kNameSlot];
    push(kind, std::move(step));
    return placed;
}

void UndoHistory::deleteEntry(Kind kind, int index) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    UndoStep step;
    step.action = StepAction::DeleteEntry;
    // The step now owns the whole entry, transponders included. presentEntryId stays 0, which
    // tells exchange that the first undo has nothing to take out.
    step.awayEntry = m_dm.takeEntry(kind, index);
    step.awayEntryIndex = index;
    step.entryName = step.awayEntry->texts[kNameSlot];
    step.count = static_cast<int32_t>(step.awayEntry->transponders.size());
    if (data.entries.empty()) {
        data.currentEntry = -1;
        data.currentTransponder = -1;
    } else {
        // The entry that moved into the gap becomes current. Deleting index 4 of 5 gives min(4, 3)
        // = 3, the new last entry.
        data.currentEntry = std::min(index, static_cast<int>(data.entries.size()) - 1);
        setCurrentTransponder(data, 0);
    }
    push(kind, std::move(step));
}

int UndoHistory::saveTransponder(Kind kind, int entryIndex, TransponderRow row) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    UndoStep step;
    // entryIndex is used unchecked, so the caller must pass the index of an existing entry.
    step.entryId = data.entries[entryIndex].id;
    step.frequency = row.ints.valueOrZero(kFrequencySlot);
    step.presentTransponders = {row.id};
    step.count = 1;
    const int at = m_dm.findTransponder(kind, entryIndex, row.id);
    int placed = 0;
    // The store refuses a duplicate with the list unchanged; then no step is kept either.
    if (at < 0) {
        step.action = StepAction::AddTransponder;
        placed = m_dm.insertTransponder(kind, entryIndex, std::move(row));
    } else {
        step.action = StepAction::ChangeTransponder;
        // Copies the old row with its old index before the update, which may move the row to
        // another place. The copy enters the step only after the update succeeds.
        PlacedTransponder old{static_cast<size_t>(at), data.entries[entryIndex].transponders[at]};
        placed = m_dm.updateTransponder(kind, entryIndex, at, std::move(row));
        step.awayTransponders.push_back(std::move(old));
    }
    // The entry's count field repeats the length of its list and has to be brought up to date
    // after an insert.
    EntryRow& entry = data.entries[entryIndex];
    entry.count = static_cast<int32_t>(entry.transponders.size());
    step.entryName = entry.texts[kNameSlot];
    data.currentEntry = entryIndex;
    data.currentTransponder = placed;
    push(kind, std::move(step));
    return placed;
}

size_t UndoHistory::deleteTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    std::vector<PlacedTransponder> taken = m_dm.takeTransponders(kind, entryIndex, ids);
    // Returning before push matters: a step for nothing would throw away the steps that can still
    // be redone.
    if (taken.empty())
        return 0;
    UndoStep step;
    step.action = StepAction::DeleteTransponders;
    step.entryId = data.entries[entryIndex].id;
    step.entryName = data.entries[entryIndex].texts[kNameSlot];
    step.count = static_cast<int32_t>(taken.size());
    step.frequency = taken.front().row.ints.valueOrZero(kFrequencySlot);
    // Read before taken is moved into the step. The cursor then lands on the row now at that
    // index, or on the last row when the index is past the end.
    const int first = static_cast<int>(taken.front().index);
    step.awayTransponders = std::move(taken);
    data.currentEntry = entryIndex;
    setCurrentTransponder(data, first);
    // Read before push, because the step is moved away there.
    const size_t gone = step.awayTransponders.size();
    push(kind, std::move(step));
    return gone;
}

void UndoHistory::switchTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    EntryRow& entry = data.entries[entryIndex];
    const int slot = kindDesc(kind).transponder.activeSlot;
    // As a set, an identity listed twice still flips its row once, and the lookup for each row
    // stays fast on long lists.
    const std::unordered_set<int32_t> wanted(ids.begin(), ids.end());
    UndoStep step;
    step.action = StepAction::Switch;
    step.entryId = entry.id;
    step.entryName = entry.texts[kNameSlot];
    // The flag is no sort key: every row keeps its place, so the old rows go back where they were.
    for (size_t i = 0; i < entry.transponders.size(); ++i) {
        TransponderRow& row = entry.transponders[i];
        if (!wanted.count(row.id))
            continue;
        // The whole row is copied before the flip, so undo also restores an absent flag as absent.
        // An absent flag reads as 0 and becomes 1 in the table, while the copy still has none.
        step.awayTransponders.push_back({i, row});
        row.ints.set(slot, row.ints.valueOrZero(slot) != 0 ? 0 : 1);
        step.presentTransponders.push_back(row.id);
    }
    if (step.presentTransponders.empty())
        return;
    step.count = static_cast<int32_t>(step.presentTransponders.size());
    step.frequency = step.awayTransponders.front().row.ints.valueOrZero(kFrequencySlot);
    push(kind, std::move(step));
}

PasteResult UndoHistory::paste(Kind kind, int entryIndex, std::string_view text) {
    ViewBatch batch(m_dm);
    // Must be read before the paste, which moves this number on.
    const int32_t lastBefore = m_dm.lastTransponderId(kind);
    PasteResult result = pasteTransponders(m_dm, kind, entryIndex, text);
    if (result.added == 0)
        return result;
    // The pasted rows took the next identities in turn, so they are the numbers after the last one
    // before the paste: no need to look through the entry's rows for them.
    const EntryRow& entry = m_dm.data(kind).entries[entryIndex];
    UndoStep step;
    step.action = StepAction::Paste;
    step.entryId = entry.id;
    step.entryName = entry.texts[kNameSlot];
    step.presentTransponders.resize(static_cast<size_t>(result.added));
    // With 40 as the last identity and 3 rows added, this fills in 41, 42, 43. No rows are held
    // yet; the first undo moves the pasted rows into the step.
    std::iota(step.presentTransponders.begin(), step.presentTransponders.end(), lastBefore + 1);
    step.count = static_cast<int32_t>(step.presentTransponders.size());
    push(kind, std::move(step));
    return result;
}

bool UndoHistory::setIntro(Kind kind, std::vector<std::string> lines) {
    std::vector<std::string>& intro = m_dm.data(kind).intro;
    // Saving identical lines adds no step, so it leaves the redo branch intact.
    if (intro == lines)
        return false;
    UndoStep step;
    step.action = StepAction::Intro;
    // The old lines move into the step before the new ones take their place, so neither set is
    // copied.
    step.awayIntro = std::move(intro);
    intro = std::move(lines);
    push(kind, std::move(step));
    return true;
}

// ---- history --------------------------------------------------------------------------------

void UndoHistory::push(Kind kind, UndoStep step) {
    // Call this after the store has been changed: the step counts as done as soon as it is added.
    KindHistory& h = at(kind);
    // A new change ends the branch that could have been redone.
    while (h.steps.size() > h.position) {
        h.bytes -= h.steps.back().bytes;
        h.steps.pop_back();
    }
    // The saved state lay in the branch just cut. If saved at 5, undone to 3 and then changed,
    // position 5 could be reached again with other contents and would wrongly pass as unchanged.
    if (h.savedAt > static_cast<long>(h.position))
        h.savedAt = -1;
    // The same stored figure is subtracted when the step is dropped, so the total stays in
    // balance.
    step.bytes = bytesOf(step);
    h.bytes += step.bytes;
    h.steps.push_back(std::move(step));
    ++h.position;
    // The redo branch is gone, so the front step is a done one and position shrinks with the
    // deque. Both position and savedAt count from the front: dropping one step turns a savedAt of
    // 3 into 2, and 0 into -1. A single step larger than the byte limit stays.
    while (h.steps.size() > 1 && (h.steps.size() > m_maxSteps || h.bytes > m_maxBytes)) {
        h.bytes -= h.steps.front().bytes;
        h.steps.pop_front();
        --h.position;
        // The state before the dropped step can no longer be reached.
        h.savedAt = h.savedAt <= 0 ? -1 : h.savedAt - 1;
    }
    // Comes last, so listeners that ask for the position or the changed state see the finished
    // history.
    notify(kind);
}

bool UndoHistory::canUndo(Kind kind) const {
    return at(kind).position > 0;
}

bool UndoHistory::canRedo(Kind kind) const {
    return at(kind).position < at(kind).steps.size();
}

std::string UndoHistory::undoDescription(Kind kind, int language) const {
    // The last step done sits just below position, the next one to redo at position itself.
    return canUndo(kind) ? describe(at(kind).steps[at(kind).position - 1], language) : std::string();
}

std::string UndoHistory::redoDescription(Kind kind, int language) const {
    return canRedo(kind) ? describe(at(kind).steps[at(kind).position], language) : std::string();
}

UndoPlace UndoHistory::undo(Kind kind) {
    KindHistory& h = at(kind);
    if (h.position == 0)
        return currentPlace(kind);
    UndoStep& step = h.steps[h.position - 1];
    // Exchange changes the step's size, so its old size leaves the total first and the new one is
    // added afterwards. Undoing a paste, for example, makes the step grow by the pasted rows. The
    // bounds are not applied here, only in push.
    h.bytes -= step.bytes;
    const UndoPlace place = exchange(kind, step);
    h.bytes += step.bytes;
    // The step stays in the deque, now holding the other side of the change, ready for redo.
    --h.position;
    notify(kind);
    return place;
}

UndoPlace UndoHistory::redo(Kind kind) {
    KindHistory& h = at(kind);
    if (h.position >= h.steps.size())
        return currentPlace(kind);
    UndoStep& step = h.steps[h.position];
    h.bytes -= step.bytes;
    const UndoPlace place = exchange(kind, step);
    h.bytes += step.bytes;
    ++h.position;
    notify(kind);
    return place;
}

void UndoHistory::markSaved(Kind kind) {
    at(kind).savedAt = static_cast<long>(at(kind).position);
    notify(kind);
}

void UndoHistory::clear(Kind kind) {
    // A fresh history has both position and savedAt at 0, which isChanged reads as unchanged.
    at(kind) = KindHistory{};
    notify(kind);
}

bool UndoHistory::isChanged(Kind kind) const {
    // A savedAt of -1 equals no position, so the kind stays changed until markSaved or clear.
    return at(kind).savedAt != static_cast<long>(at(kind).position);
}

UndoPlace UndoHistory::currentPlace(Kind kind) const {
    const KindData& data = m_dm.data(kind);
    UndoPlace place;
    place.kind = kind;
    // Without a current entry or transponder the identities keep their default 0. The page is left
    // at its default too; exchange sets it afterwards.
    if (const EntryRow* entry = data.current()) {
        place.entryId = entry->id;
        if (data.currentTransponder >= 0 &&
            data.currentTransponder < static_cast<int>(entry->transponders.size()))
            place.transponderId = entry->transponders[data.currentTransponder].id;
    }
    return place;
}

// Undo and redo alike: the rows the step holds go back, the step's rows in the table come out.
UndoPlace UndoHistory::exchange(Kind kind, UndoStep& step) {
    ViewBatch batch(m_dm);
    KindData& data = m_dm.data(kind);
    UndoPlace::Page page = UndoPlace::Page::Transponders;
    if (step.action == StepAction::Intro) {
        std::swap(data.intro, step.awayIntro);
        page = UndoPlace::Page::Intro;
    } else if (step.action == StepAction::AddEntry || step.action == StepAction::ChangeEntry ||
               step.action == StepAction::DeleteEntry) {
        page = UndoPlace::Page::Entries;
        std::optional<EntryRow> taken;
        int takenIndex = 0;
        // An identity of 0 means the step has no entry in the table, as when a delete is undone or
        // an add is redone.
        if (step.presentEntryId != 0) {
            takenIndex = m_dm.findEntry(kind, step.presentEntryId);
            if (takenIndex >= 0)
                taken = m_dm.takeEntry(kind, takenIndex);
        }
        int32_t nowPresent = 0;
        if (step.awayEntry) {
            EntryRow back = std::move(*step.awayEntry);
            // The held row of a changed entry has fields but no transponders. They are moved over
            // from the row just taken out; without this the entry would come back with an empty
            // list.
            if (step.keepTransponders && taken) {
                back.transponders = std::move(taken->transponders);
                back.count = static_cast<int32_t>(back.transponders.size());
                taken->transponders.clear();
            }
            nowPresent = back.id;
            // The index was noted with this entry in its place, so its other version must be out
            // of the table before it goes back.
            m_dm.putBackEntry(kind, step.awayEntryIndex, std::move(back));
            data.currentEntry = m_dm.findEntry(kind, nowPresent);
        } else {
            // Nothing goes back, so a neighbour becomes current: taking out index 2 of 3 gives
            // min(2, 1) = 1. The inner max covers an entry that was not found, where takenIndex is
            // -1.
            data.currentEntry = data.entries.empty() ? -1
                                                     : std::min(std::max(takenIndex, 0),
                                                                static_cast<int>(data.entries.size()) - 1);
        }
        // The two sides trade roles here, so a second exchange reverses the first. After undoing
        // an add, the step holds the entry and presentEntryId is 0.
        step.awayEntry = std::move(taken);
        step.awayEntryIndex = takenIndex;
        step.presentEntryId = nowPresent;
        if (step.keepTransponders)
            setCurrentTransponder(data, data.currentTransponder);
        else
            setCurrentTransponder(data, 0);
    } else {
        const int entryIndex = m_dm.findEntry(kind, step.entryId);
        // Entries leave the table only through steps of this history, which are undone first.
        if (entryIndex < 0)
            return currentPlace(kind);
        // The rows in the table come out first, because the held rows' indexes count a list
        // without them. A changed transponder also has the same identity on both sides.
        std::vector<PlacedTransponder> taken =
            m_dm.takeTransponders(kind, entryIndex, step.presentTransponders);
        std::vector<int32_t> nowPresent;
        nowPresent.reserve(step.awayTransponders.size());
        // The identities and the first index are collected now, since the rows are moved into the
        // store below.
        for (const PlacedTransponder& t : step.awayTransponders)
            nowPresent.push_back(t.row.id);
        const int firstBack =
            step.awayTransponders.empty() ? -1 : static_cast<int>(step.awayTransponders.front().index);
        const int firstTaken = taken.empty() ? 0 : static_cast<int>(taken.front().index);
        m_dm.putBackTransponders(kind, entryIndex, std::move(step.awayTransponders));
        step.awayTransponders = std::move(taken);
        step.presentTransponders = std::move(nowPresent);
        data.currentEntry = entryIndex;
        // The cursor prefers the first row put back. If none was, it goes to where the first
        // removed row stood, clamped to the remaining list.
        setCurrentTransponder(data, firstBack >= 0 ? firstBack : firstTaken);
    }
    // The recount lets undo and redo add the step's new size to the total.
    step.bytes = bytesOf(step);
    UndoPlace place = currentPlace(kind);
    place.page = page;
    return place;
}

// ---- texts ----------------------------------------------------------------------------------

std::string UndoHistory::describe(const UndoStep& step, int language) {
    const std::string count = groupedNumber(step.count);
    const std::string frequency = groupedNumber(step.frequency);
    const std::string& name = step.entryName;
    // The count first picks the plural form and is then filled in ahead of the entry name.
    auto plural = [&](Msg m) {
        return fillPlaceholders(pluralForm(text(m), step.count, language), {count, name});
    };
    switch (step.action) {
    case StepAction::AddEntry:
        return fillPlaceholders(text(Msg::sbStepAddEntry), {name});
    case StepAction::ChangeEntry:
        return fillPlaceholders(text(Msg::sbStepChangeEntry), {name});
    case StepAction::DeleteEntry:
        return fillPlaceholders(text(Msg::sbStepDeleteEntry), {name});
    case StepAction::AddTransponder:
        return fillPlaceholders(text(Msg::sbStepAddTrans), {frequency, name});
    case StepAction::ChangeTransponder:
        return fillPlaceholders(text(Msg::sbStepChangeTrans), {frequency, name});
    case StepAction::DeleteTransponders:
        return plural(Msg::sbStepDeleteTrans);
    case StepAction::Paste:
        return plural(Msg::sbStepPaste);
    case StepAction::Switch:
        return plural(Msg::sbStepSwitch);
    case StepAction::Intro:
        return text(Msg::sbStepIntro);
    }
    return {};
}

} // namespace velmora
