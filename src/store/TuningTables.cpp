#include "store/TuningTables.h"

#include "base/Errors.h"
#include "base/InParts.h"
#include "store/TuningReader.h"
#include "store/TuningWriter.h"
#include "store/Values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace velmora {

TuningTables::TuningTables() = default;

void TuningTables::loadCodeTables(const std::string& explanationPath, const MessageSink& report,
                                  const TextFn& text) {
    loadExplanation(explanationPath, m_codes, report, text);
}

// Brackets nest: a batch inside another batch (a delete inside a paste) leaves the views
// detached until the outer one ends. An attach without a detach does nothing.
void TuningTables::disconnectViews() {
    if (m_detachDepth++ > 0)
        return;
    for (const ViewListener& l : m_listeners)
        l(ViewEvent::Disconnect);
}

void TuningTables::connectViews() {
    if (m_detachDepth == 0 || --m_detachDepth > 0)
        return;
    for (const ViewListener& l : m_listeners)
        l(ViewEvent::Connect);
}

EntryRow TuningTables::newEntry(Kind kind) {
    EntryRow row;
    row.id = ++m_entryIds[kindIndex(kind)];
    applyColumnDefaults(kindDesc(kind).entry, row.ints);
    return row;
}

TransponderRow TuningTables::newTransponder(Kind kind) {
    TransponderRow row;
    row.id = ++m_transIds[kindIndex(kind)];
    applyColumnDefaults(kindDesc(kind).transponder, row.ints);
    return row;
}

void TuningTables::cutTexts(const KindDesc& desc, EntryRow& row, const EntryRow* old) const {
    // A name, country code or comment the file had longer than its column stays whole while
    // nobody changes it: the receiver reads it whole, only typing is limited.
    for (const ColumnDesc& c : desc.entry.columns)
        if (c.type == ColumnType::Text && (!old || row.texts[c.slot] != old->texts[c.slot]))
            row.texts[c.slot] = cutText(row.texts[c.slot], c.size);
    if (!old || row.comment != old->comment)
        row.comment = cutText(row.comment, desc.entry.commentSize);
}

void TuningTables::cutTexts(const KindDesc& desc, TransponderRow& row, const RareText* oldComment) const {
    if (!oldComment || row.comment != *oldComment)
        row.comment = cutText(row.comment, desc.transponder.commentSize);
}

int TuningTables::placeEntry(Kind kind, EntryRow row, int at) {
    const KindDesc& desc = kindDesc(kind);
    KindData& d = data(kind);
    auto& rows = d.entries;
    // A list in the kind's order stays in it; otherwise the row goes where it is put.
    size_t pos;
    if (entriesInOrder(desc, rows))
        pos = entryInsertPos(desc, rows, row);
    else
        pos = at < 0 ? rows.size() : static_cast<size_t>(std::min(at, static_cast<int>(rows.size())));
    const int32_t id = row.id;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(pos), std::move(row));
    touched(kind, id);
    return static_cast<int>(pos);
}

int TuningTables::insertEntry(Kind kind, EntryRow row, int at) {
    cutTexts(kindDesc(kind), row);
    return placeEntry(kind, std::move(row), at);
}

int TuningTables::updateEntry(Kind kind, int index, EntryRow row) {
    auto& rows = data(kind).entries;
    EntryRow& old = rows[index];
    cutTexts(kindDesc(kind), row, &old);
    // What the file had around and inside the entry is no field of it: it stays with the entry.
    row.transponders = std::move(old.transponders);
    row.before = std::move(old.before);
    row.inner = std::move(old.inner);
    row.source = std::move(old.source);
    // A changed row keeps its place, so that a save changes its line and nothing else.
    const int32_t id = row.id;
    rows[index] = std::move(row);
    touched(kind, id);
    return index;
}

int TuningTables::insertTransponder(Kind kind, int entryIndex, TransponderRow row, int at) {
    cutTexts(kindDesc(kind), row);
    const int32_t id = row.id;
    const int placed = placeTransponder(kind, entryIndex, std::move(row), at);
    touched(kind, data(kind).entries[entryIndex].id, {id});
    return placed;
}

int TuningTables::placeTransponder(Kind kind, int entryIndex, TransponderRow row, int at) {
    const KindDesc& desc = kindDesc(kind);
    EntryRow& entry = data(kind).entries[entryIndex];
    auto& rows = entry.transponders;
    size_t pos;
    if (transpondersInOrder(desc, entry)) {
        pos = transponderInsertPos(desc, rows, row);
        if (desc.transponderKeyUnique && pos > 0 && compareTransponders(desc, rows[pos - 1], row) == 0)
            throw DuplicateKeyError(duplicateKeyMessage(desc, entry, row));
    } else {
        if (desc.transponderKeyUnique)
            for (const TransponderRow& t : rows)
                if (compareTransponders(desc, t, row) == 0)
                    throw DuplicateKeyError(duplicateKeyMessage(desc, entry, row));
        pos = at < 0 ? rows.size() : static_cast<size_t>(std::min(at, static_cast<int>(rows.size())));
        entry.forgetOrder();
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(pos), std::move(row));
    return static_cast<int>(pos);
}

namespace {

// A part of a merge moves at least this many of the entry's rows: below it, starting a thread
// costs more than it saves.
constexpr size_t kRowsPerPart = 16 * 1024;

// Where a merge of a sorted batch into an entry's sorted rows is cut into parts with about the same
// number of rows to move: for each part its first batch row (cuts[0] = 0, strictly rising) and that
// row's place among the entry's rows, where the part's rows of the entry start; returns the number
// of parts.
size_t mergeCuts(const KindDesc& desc, const std::vector<TransponderRow>& rows,
                 const std::vector<TransponderRow>& batch, std::array<size_t, kMaxParts>& cuts,
                 std::array<size_t, kMaxParts>& places) {
    cuts[0] = 0;
    places[0] = 0;
    if (rows.empty() || batch.size() < 2)
        return 1;
    // The rows that move are those from the first batch row's place on.
    const size_t first = transponderInsertPos(desc, rows, batch.front());
    const size_t wanted = partsFor(rows.size() - first, kRowsPerPart);
    size_t parts = 1;
    for (size_t p = 1; p < wanted; ++p) {
        const size_t middle = first + (rows.size() - first) * p / wanted;
        const size_t cut = transponderInsertPos(desc, batch, rows[middle]);
        if (cut <= cuts[parts - 1] || cut >= batch.size())
            continue;
        cuts[parts] = cut;
        places[parts] = transponderInsertPos(desc, rows, batch[cut]);
        ++parts;
    }
    return parts;
}

} // namespace

size_t TuningTables::insertBlock(Kind kind, int entryIndex, std::vector<TransponderRow> rows,
                                 std::string* refusal, const int* follow) {
    const KindDesc& desc = kindDesc(kind);
    EntryRow& entry = data(kind).entries[entryIndex];
    auto& old = entry.transponders;
    auto less = [&](const TransponderRow& x, const TransponderRow& y) {
        return compareTransponders(desc, x, y) < 0;
    };
    size_t stop = rows.size();
    if (desc.transponderKeyUnique) {
        // The first row, in the given order, whose key an earlier row or the entry already holds.
        std::vector<uint32_t> order(rows.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return less(rows[a], rows[b]); });
        for (size_t k = 1; k < order.size(); ++k)
            if (compareTransponders(desc, rows[order[k - 1]], rows[order[k]]) == 0)
                stop = std::min<size_t>(stop, order[k]);
        std::vector<uint32_t> held(old.size());
        std::iota(held.begin(), held.end(), 0u);
        std::sort(held.begin(), held.end(), [&](uint32_t a, uint32_t b) { return less(old[a], old[b]); });
        for (size_t i = 0; i < stop; ++i) {
            const auto it =
                std::lower_bound(held.begin(), held.end(), rows[i],
                                 [&](uint32_t h, const TransponderRow& r) { return less(old[h], r); });
            if (it != held.end() && compareTransponders(desc, old[*it], rows[i]) == 0) {
                stop = i;
                break;
            }
        }
    }
    int32_t& ids = m_transIds[kindIndex(kind)];
    for (size_t i = 0; i < stop; ++i) {
        rows[i].id = ids + 1 + static_cast<int32_t>(i);
        cutTexts(desc, rows[i]);
    }
    if (stop < rows.size() && refusal)
        *refusal = duplicateKeyMessage(desc, entry, rows[stop]);
    rows.resize(stop);
    // Behind the row the caller follows (its cursor), which keeps its index; at the end without one.
    const int size = static_cast<int>(old.size());
    const int at = follow && *follow >= 0 && *follow < size ? *follow + 1 : size;
    old.insert(old.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    entry.forgetOrder();
    if (m_rowListener && stop > 0) {
        std::vector<int32_t> added(stop);
        std::iota(added.begin(), added.end(), ids + 1);
        touched(kind, entry.id, added);
    }
    ids += static_cast<int32_t>(stop);
    return stop;
}

size_t TuningTables::insertTransponders(Kind kind, int entryIndex, std::vector<TransponderRow> rows,
                                        std::string* refusal, int* follow) {
    const KindDesc& desc = kindDesc(kind);
    KindData& d = data(kind);
    EntryRow& entry = d.entries[entryIndex];
    auto& old = entry.transponders;
    if (!transpondersInOrder(desc, entry))
        return insertBlock(kind, entryIndex, std::move(rows), refusal, follow);
    auto compare = [&](const TransponderRow& x, const TransponderRow& y) {
        return compareTransponders(desc, x, y);
    };
    const bool unique = desc.transponderKeyUnique;

    // The batch in key order; a stable sort keeps rows of equal keys in the order they came. Lines
    // copied from a grid mostly come in order already, which one look at each row tells.
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    bool inOrder = true;
    for (size_t i = 1; i < rows.size() && inOrder; ++i)
        inOrder = compare(rows[i], rows[i - 1]) >= 0;
    if (!inOrder)
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return compare(rows[a], rows[b]) < 0; });

    // One after the other, a row is refused when its key is already in the entry or in an earlier
    // row of the batch, and the first refused row ends the batch: the batch stops at the smallest
    // index of such a row. Clashes inside the batch are equal neighbours in key order (the later
    // one refused); clashes with the entry show in the merge below, which compares every row it
    // passes anyway, while the row is at hand.
    size_t stop = rows.size();
    if (unique)
        for (size_t k = 1; k < order.size(); ++k)
            if (compare(rows[order[k - 1]], rows[order[k]]) == 0)
                stop = std::min(stop, order[k]);

    // The rows go in numbered in the order they came, so a row's number tells its place in the batch.
    int32_t& ids = m_transIds[kindIndex(kind)];
    const int32_t base = ids;
    for (size_t i = 0; i < stop; ++i) {
        rows[i].id = base + 1 + static_cast<int32_t>(i);
        cutTexts(desc, rows[i]);
    }
    if (stop < rows.size() && refusal)
        *refusal = duplicateKeyMessage(desc, entry, rows[stop]);
    // A batch in order is its own sorted list; otherwise the rows are moved into their order.
    std::vector<TransponderRow> added;
    if (inOrder) {
        rows.resize(stop);
        added = std::move(rows);
    } else {
        added.reserve(stop);
        for (size_t i : order)
            if (i < stop)
                added.push_back(std::move(rows[i]));
    }

    // The row to follow, to wherever the merge moves it.
    const int current = follow && *follow >= 0 && *follow < static_cast<int>(old.size()) ? *follow : -1;
    int moved = current;
    // Smallest batch index among the rows whose key the entry already holds.
    size_t clash = stop;
    auto clashes = [&](const TransponderRow& row) {
        if (unique)
            clash = std::min(clash, static_cast<size_t>(row.id - base - 1));
    };
    const size_t oldSize = old.size();
    const size_t total = oldSize + added.size();
    if (old.capacity() >= total) {
        // Merged from the back within the room the entry keeps: every row moves at most once and
        // no fresh memory is touched. On equal keys the new row goes behind the rows already
        // there, as a single insert puts it. A large entry is merged in parts at once, cut at batch
        // rows: a part takes the batch rows from its cut to the next and the entry's rows from its
        // cut's place to the next one's. The parts before a part write into its first rows, as
        // many as batch rows come before its cut, so those wait aside first; the writes never
        // reach further into any part's rows than that.
        std::array<size_t, kMaxParts> cuts{}, places{}, asideEnd{}, waitFrom{};
        const size_t parts = mergeCuts(desc, old, added, cuts, places);
        size_t asideRows = 0;
        for (size_t p = 1; p < parts; ++p) {
            const size_t end = p + 1 < parts ? places[p + 1] : oldSize;
            asideEnd[p] = std::min(places[p] + cuts[p], end);
            waitFrom[p] = asideRows;
            asideRows += asideEnd[p] - places[p];
            // The row before a cut's place is compared by neither of the parts beside the cut.
            if (places[p] > 0 && compare(added[cuts[p]], old[places[p] - 1]) == 0)
                clashes(added[cuts[p]]);
        }
        std::vector<TransponderRow> waiting;
        waiting.reserve(asideRows);
        old.resize(total);
        // Nothing below throws: rows move without allocating, keys compare without failing.
        for (size_t p = 1; p < parts; ++p)
            for (size_t i = places[p]; i < asideEnd[p]; ++i)
                waiting.push_back(std::move(old[i]));
        struct Found {
            int moved = -1;
            size_t clash = SIZE_MAX;
        };
        std::array<Found, kMaxParts> found;
        // Part p: the batch rows [jFrom, jTo) and the entry's rows [iFrom, iTo) into the places
        // [iFrom + jFrom, iTo + jTo).
        auto mergePart = [&](size_t p) {
            const size_t iFrom = places[p], iTo = p + 1 < parts ? places[p + 1] : oldSize;
            const size_t jFrom = cuts[p], jTo = p + 1 < parts ? cuts[p + 1] : added.size();
            auto source = [&](size_t i) -> TransponderRow& {
                return i < asideEnd[p] ? waiting[waitFrom[p] + i - iFrom] : old[i];
            };
            Found result{-1, stop};
            size_t i = iTo, j = jTo, k = iTo + jTo;
            while (j > jFrom) {
                if (i > iFrom) {
                    const int c = compare(added[j - 1], source(i - 1));
                    if (c < 0) {
                        if (static_cast<int>(--i) == current)
                            result.moved = static_cast<int>(k - 1);
                        old[--k] = std::move(source(i));
                        continue;
                    }
                    if (c == 0 && unique)
                        result.clash =
                            std::min(result.clash, static_cast<size_t>(added[j - 1].id - base - 1));
                }
                old[--k] = std::move(added[--j]);
            }
            found[p] = result;
        };
        runInParts(parts, mergePart);
        for (size_t p = 0; p < parts; ++p) {
            if (found[p].moved >= 0)
                moved = found[p].moved;
            clash = std::min(clash, found[p].clash);
        }
    } else {
        // One merge into fresh memory, with room for the next batch.
        std::vector<TransponderRow> merged;
        merged.reserve(transponderRoom(total));
        size_t i = 0;
        for (TransponderRow& row : added) {
            for (; i < oldSize; ++i) {
                const int c = compare(row, old[i]);
                if (c < 0)
                    break;
                if (c == 0)
                    clashes(row);
                if (static_cast<int>(i) == current)
                    moved = static_cast<int>(merged.size());
                merged.push_back(std::move(old[i]));
            }
            merged.push_back(std::move(row));
        }
        for (; i < oldSize; ++i) {
            if (static_cast<int>(i) == current)
                moved = static_cast<int>(merged.size());
            merged.push_back(std::move(old[i]));
        }
        old = std::move(merged);
    }

    if (clash < stop) {
        // A row clashed with the entry: it and the rows after it in the batch come out again, and
        // the first of them is the one refused.
        stop = clash;
        const int32_t lastKept = base + static_cast<int32_t>(stop);
        size_t kept = 0;
        for (size_t r = 0; r < old.size(); ++r) {
            if (old[r].id > lastKept) {
                if (old[r].id == lastKept + 1 && refusal)
                    *refusal = duplicateKeyMessage(desc, entry, old[r]);
                continue;
            }
            if (static_cast<int>(r) == moved)
                moved = static_cast<int>(kept);
            if (kept != r)
                old[kept] = std::move(old[r]);
            ++kept;
        }
        old.resize(kept);
    }
    ids = base + static_cast<int32_t>(stop);
    if (current >= 0)
        *follow = moved;
    if (m_rowListener && stop > 0) {
        std::vector<int32_t> added(stop);
        std::iota(added.begin(), added.end(), base + 1);
        touched(kind, entry.id, added);
    }
    return stop;
}

int TuningTables::updateTransponder(Kind kind, int entryIndex, int transIndex, TransponderRow row) {
    auto& rows = data(kind).entries[entryIndex].transponders;
    // A changed row keeps its place, so that a save changes its line and nothing else.
    const KindDesc& desc = kindDesc(kind);
    cutTexts(desc, row, &rows[transIndex].comment);
    if (desc.transponderKeyUnique)
        for (size_t i = 0; i < rows.size(); ++i)
            if (static_cast<int>(i) != transIndex && compareTransponders(desc, rows[i], row) == 0)
                throw DuplicateKeyError(duplicateKeyMessage(desc, data(kind).entries[entryIndex], row));
    const std::vector<int32_t> ids = rows[transIndex].id == row.id
                                         ? std::vector<int32_t>{row.id}
                                         : std::vector<int32_t>{rows[transIndex].id, row.id};
    rows[transIndex] = std::move(row);
    data(kind).entries[entryIndex].forgetOrder();
    touched(kind, data(kind).entries[entryIndex].id, ids);
    return transIndex;
}

size_t TuningTables::deleteTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids) {
    auto& rows = data(kind).entries[entryIndex].transponders;
    const std::unordered_set<int32_t> doomed(ids.begin(), ids.end());
    const size_t before = rows.size();
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](const TransponderRow& t) { return doomed.count(t.id); }),
        rows.end());
    touched(kind, data(kind).entries[entryIndex].id, ids);
    return before - rows.size();
}

void TuningTables::deleteEntry(Kind kind, int index) {
    ViewBatch batch(*this);
    KindData& d = data(kind);
    const int32_t id = d.entries[index].id;
    d.entries.erase(d.entries.begin() + index);
    touched(kind, id);
}

void TuningTables::deleteAll(Kind kind) {
    ViewBatch batch(*this);
    KindData& d = data(kind);
    d.entries.clear();
    d.entries.shrink_to_fit();
}

std::vector<PlacedTransponder> TuningTables::takeTransponders(Kind kind, int entryIndex,
                                                              const std::vector<int32_t>& ids) {
    auto& rows = data(kind).entries[entryIndex].transponders;
    std::vector<PlacedTransponder> taken;
    if (ids.empty())
        return taken;
    const std::unordered_set<int32_t> wanted(ids.begin(), ids.end());
    taken.reserve(ids.size());
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (wanted.count(rows[i].id))
            taken.push_back({i, std::move(rows[i])});
        else if (kept != i)
            rows[kept++] = std::move(rows[i]);
        else
            ++kept;
    }
    rows.resize(kept);
    data(kind).entries[entryIndex].count = static_cast<int32_t>(kept);
    touched(kind, data(kind).entries[entryIndex].id, ids);
    return taken;
}

void TuningTables::putBackTransponders(Kind kind, int entryIndex, std::vector<PlacedTransponder> back) {
    EntryRow& entry = data(kind).entries[entryIndex];
    entry.forgetOrder();
    auto& rows = entry.transponders;
    const size_t oldSize = rows.size();
    const size_t total = oldSize + back.size();
    // Merged from the back within the same vector: the rows after the last returning one move once,
    // and the vector keeps the capacity it had before they were taken.
    std::vector<int32_t> ids;
    if (m_rowListener) {
        ids.reserve(back.size());
        for (const PlacedTransponder& t : back)
            ids.push_back(t.row.id);
    }
    rows.resize(total);
    size_t from = oldSize;
    size_t to = total;
    for (size_t b = back.size(); b-- > 0;) {
        const size_t place = std::min(back[b].index, to - 1);
        while (to - 1 > place && from > 0)
            rows[--to] = std::move(rows[--from]);
        rows[--to] = std::move(back[b].row);
    }
    entry.count = static_cast<int32_t>(total);
    touched(kind, entry.id, ids);
}

EntryRow TuningTables::takeEntry(Kind kind, int index) {
    auto& rows = data(kind).entries;
    EntryRow row = std::move(rows[index]);
    rows.erase(rows.begin() + index);
    touched(kind, row.id);
    return row;
}

void TuningTables::putBackEntry(Kind kind, int index, EntryRow row) {
    auto& rows = data(kind).entries;
    const auto at = std::min(static_cast<size_t>(std::max(index, 0)), rows.size());
    const int32_t id = row.id;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    touched(kind, id);
}

namespace {

// The rows in the order of the identities; rows not named follow in their order.
template <typename Row> void putInOrder(std::vector<Row>& rows, const std::vector<int32_t>& ids) {
    std::unordered_map<int32_t, size_t> rank;
    rank.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        rank.emplace(ids[i], i);
    auto rankOf = [&](const Row& r) {
        const auto it = rank.find(r.id);
        return it == rank.end() ? ids.size() : it->second;
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return rankOf(a) < rankOf(b); });
}

template <typename Row> std::vector<int32_t> idsOf(const std::vector<Row>& rows) {
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const Row& r : rows)
        ids.push_back(r.id);
    return ids;
}

} // namespace

std::vector<int32_t> TuningTables::sortEntries(Kind kind) {
    ViewBatch batch(*this);
    KindData& d = data(kind);
    std::vector<int32_t> before = idsOf(d.entries);
    velmora::sortEntries(kindDesc(kind), d.entries);
    return before;
}

void TuningTables::orderEntries(Kind kind, const std::vector<int32_t>& ids) {
    ViewBatch batch(*this);
    putInOrder(data(kind).entries, ids);
}

std::vector<int32_t> TuningTables::sortTransponders(Kind kind, int entryIndex) {
    ViewBatch batch(*this);
    auto& rows = data(kind).entries[entryIndex].transponders;
    std::vector<int32_t> before = idsOf(rows);
    const KindDesc& desc = kindDesc(kind);
    std::stable_sort(rows.begin(), rows.end(), [&](const TransponderRow& x, const TransponderRow& y) {
        return compareTransponders(desc, x, y) < 0;
    });
    data(kind).entries[entryIndex].transponderOrder = 1;
    return before;
}

void TuningTables::orderTransponders(Kind kind, int entryIndex, const std::vector<int32_t>& ids) {
    ViewBatch batch(*this);
    putInOrder(data(kind).entries[entryIndex].transponders, ids);
    data(kind).entries[entryIndex].forgetOrder();
}

int TuningTables::findEntry(Kind kind, int32_t id) const {
    const auto& rows = data(kind).entries;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int TuningTables::findTransponder(Kind kind, int entryIndex, int32_t id) const {
    const auto& entries = data(kind).entries;
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries.size()))
        return -1;
    const auto& rows = entries[entryIndex].transponders;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::vector<DuplicateRow> TuningTables::load(Kind kind, const std::string& path, const ProgressFn& progress) {
    // Views stay detached while the file is read and are attached again whatever happens; the
    // tables themselves change only when the whole file has been read.
    ViewBatch batch(*this);
    ReadOutcome outcome = readTuningFile(kindDesc(kind), path, m_entryIds[kindIndex(kind)],
                                         m_transIds[kindIndex(kind)], progress, keepFileText);
    data(kind) = std::move(outcome.data);
    defaultEncoding = std::move(outcome.encoding);
    return std::move(outcome.duplicates);
}

std::string TuningTables::encodingOf(Kind kind) const {
    const std::string& own = data(kind).encoding;
    return own.empty() ? defaultEncoding : own;
}

void TuningTables::setEncoding(Kind kind, const std::string& encoding) {
    KindData& d = data(kind);
    if (d.encoding != encoding)
        d.bigEndian = false;
    d.encoding = encoding;
}

void TuningTables::save(Kind kind, const std::string& path, const ProgressFn& progress) {
    ViewBatch batch(*this);
    KindData& d = data(kind);
    writeTuningFile(kindDesc(kind), d, encodingOf(kind), path, progress, d.bigEndian && !d.encoding.empty());
}

} // namespace velmora
