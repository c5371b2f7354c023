/*
 * Puts an incremental checker through 400 random edits of three satellite entries and compares it
 * with a full check of the same data after each one. The state is filled once by checkAll; from
 * then on recheck is told of an edit only through a CheckTouch, so each edit must record exactly
 * what it changed. Both lists pass through keys() before they are compared, which leaves their
 * order out of the result.
 */
#include "check/CheckState.h"
#include "check/Checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

using namespace velmora;

namespace {

// A finding as a comparable tuple, whatever order a list has.
using Key = std::tuple<int32_t, int32_t, int, int, int32_t, int32_t>;
// Sorts but drops no duplicates, so a finding reported twice on one side only still makes the
// lists differ.
std::vector<Key> keys(const std::vector<Finding>& findings) {
    std::vector<Key> out;
    for (const Finding& f : findings)
        out.emplace_back(f.entryId, f.transponderId, static_cast<int>(f.rule), f.variant, f.otherId, f.value);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// After every edit the kept findings are those of a check from nothing: rows changed, added and
// deleted at random in entries with frequencies that repeat, the entries' positions too.
// Rows kept in frequency order (as the store keeps them) and in any order (as a file may have them).
class CheckStateOrder : public ::testing::TestWithParam<bool> {};

TEST_P(CheckStateOrder, EachRecheckEqualsACheckFromNothing) {
    const bool keepOrder = GetParam();
    const KindDesc& kind = kindDesc(Kind::Satellite);
    const CheckSlots& s = checkSlots(Kind::Satellite);
    // The fixed seed makes a build repeat the same edits, so a failing step number can be reached
    // again.
    std::mt19937 random(7);
    KindData data;
    int32_t nextId = 1;
    const auto newRow = [&] {
        TransponderRow row;
        row.id = nextId++;
        row.ints.set(s.active, random() % 10 != 0 ? 1 : 0);
        // Six values, 11000000 to 11005000, for 40 rows: every entry starts with repeated
        // frequencies.
        row.ints.set(s.frequency, 11000000 + static_cast<int32_t>(random() % 6) * 1000);
        row.ints.set(s.symbolRate, random() % 5 == 0 ? 27500 : 27500000);
        row.ints.set(s.polarization, static_cast<int32_t>(random() % 2));
        // Left unset in about two rows of three, so absent, 0 and 1 all occur.
        if (random() % 3 == 0)
            row.ints.set(s.isId, static_cast<int32_t>(random() % 2));
        if (random() % 4 == 0)
            row.ints.set(s.system, 0), row.ints.set(s.modulation, 2);
        return row;
    };
    for (int e = 0; e < 3; ++e) {
        EntryRow entry;
        entry.id = 1000 + e;
        entry.texts[kNameSlot] = "e" + std::to_string(e);
        entry.ints.set(s.position, 100 * e);
        for (int t = 0; t < 40; ++t)
            entry.transponders.push_back(newRow());
        data.entries.push_back(std::move(entry));
    }
    CheckState state;
    state.checkAll(kind, data);
    EXPECT_EQ(keys(state.list(data)), keys(checkAll(kind, data)));
    for (int step = 0; step < 400; ++step) {
        EntryRow& entry = data.entries[random() % data.entries.size()];
        auto& rows = entry.transponders;
        CheckTouch touch;
        touch.entryId = entry.id;
        switch (random() % 5) {
        case 0: // a new row
            // The + 1 allows a place after the last row and keeps the modulo valid when there are
            // no rows.
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(random() % (rows.size() + 1)), newRow());
            touch.transponders.push_back(nextId - 1);
            break;
        case 1: // a row deleted
            if (!rows.empty()) {
                const size_t at = random() % rows.size();
                // The id has to be read before the erase, which destroys the row.
                touch.transponders.push_back(rows[at].id);
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        case 2: // the position of the entry
            entry.ints.set(s.position, static_cast<int32_t>(random() % 3) * 100);
            touch.entry = true;
            break;
        default: // a row changed, keeping its identity
            if (!rows.empty()) {
                TransponderRow& row = rows[random() % rows.size()];
                const int32_t id = row.id;
                row = newRow();
                // Gives back the id newRow() took: with nextId at 121 it becomes 122, then 121
                // again.
                --nextId;
                row.id = id;
                touch.transponders.push_back(id);
            }
            break;
        }
        // Sorting after the touch is recorded does no harm, as the touch holds ids and not
        // positions. An entry keeps its random starting order until its first edit.
        if (keepOrder)
            std::stable_sort(rows.begin(), rows.end(), [&](const TransponderRow& a, const TransponderRow& b) {
                return std::pair(a.ints.get(s.frequency), a.ints.get(s.polarization)) <
                       std::pair(b.ints.get(s.frequency), b.ints.get(s.polarization));
            });
        state.recheck(kind, data, {touch});
        ASSERT_EQ(keys(state.list(data)), keys(checkAll(kind, data))) << "step " << step;
    }
    Level worst = Level::Warning;
    size_t marked = 0;
    for (const EntryRow& entry : data.entries)
        for (const TransponderRow& row : entry.transponders)
            marked += state.hasFinding(entry.id, row.id, worst) ? 1 : 0;
    // Without findings every comparison above would pass on two empty lists.
    EXPECT_GT(marked, 0u);
    EXPECT_EQ(state.errors() + state.warnings(), checkAll(kind, data).size());
}

INSTANTIATE_TEST_SUITE_P(CheckState, CheckStateOrder, ::testing::Values(false, true));
