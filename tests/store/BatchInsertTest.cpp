// Many transponders added to an entry at once must give exactly what adding them one after the
// other gives: the same rows in the same places, stopped by the same duplicate.
#include "ColumnSlots.h"
#include "PartsPlannedFor.h"
#include "base/Errors.h"
#include "store/TuningTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace velmora;
using test::transponderSlot;

namespace {

struct Sample {
    int freq;
    int pol;
    std::string comment;
};

TransponderRow makeRow(Kind kind, const Sample& s) {
    TransponderRow t;
    t.ints.set(kFrequencySlot, s.freq);
    if (kind == Kind::Satellite)
        t.ints.set(2, s.pol);
    t.comment = s.comment;
    return t;
}

// An entry holding the given rows in the kind's order, as inserting them one by one leaves them.
int entryWith(TuningTables& dm, Kind kind, const std::vector<Sample>& rows) {
    const int e = dm.insertEntry(kind, dm.newEntry(kind));
    EntryRow& entry = dm.data(kind).entries[e];
    for (const Sample& s : rows) {
        TransponderRow t = makeRow(kind, s);
        t.id = dm.newTransponder(kind).id;
        entry.transponders.push_back(std::move(t));
    }
    sortTransponders(kindDesc(kind), entry);
    return e;
}

// What adding the batch one row after the other leaves: the rows, and the error that stopped it.
std::pair<std::vector<TransponderRow>, std::string> oneByOne(Kind kind, const std::vector<Sample>& existing,
                                                             const std::vector<Sample>& batch) {
    TuningTables dm;
    const int e = entryWith(dm, kind, existing);
    std::string error;
    for (const Sample& s : batch) {
        try {
            dm.insertTransponder(kind, e, makeRow(kind, s));
        } catch (const DuplicateKeyError& x) {
            error = x.what();
            break;
        }
    }
    return {dm.data(kind).entries[e].transponders, error};
}

// The batch inserted at once gives `expected` (what oneByOne gives for it).
void expectBatchGives(Kind kind, const std::vector<Sample>& existing, const std::vector<Sample>& batch,
                      const std::pair<std::vector<TransponderRow>, std::string>& oneByOneResult) {
    const auto& [expected, expectedError] = oneByOneResult;
    TuningTables dm;
    const int e = entryWith(dm, kind, existing);
    const int32_t firstNewId = dm.lastTransponderId(kind) + 1;
    // A row in the middle to follow: it is found on that row wherever the row moves.
    KindData& d = dm.data(kind);
    int follow = static_cast<int>(existing.size() / 2);
    const int32_t cursorId = existing.empty() ? 0 : d.entries[e].transponders[existing.size() / 2].id;
    std::vector<TransponderRow> rows;
    for (const Sample& s : batch)
        rows.push_back(makeRow(kind, s));
    std::string refusal;
    const size_t added = dm.insertTransponders(kind, e, rows, &refusal, &follow);

    const auto& got = dm.data(kind).entries[e].transponders;
    EXPECT_EQ(refusal, expectedError);
    EXPECT_EQ(added, expected.size() - existing.size());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ints.present, expected[i].ints.present) << i;
        EXPECT_EQ(got[i].ints.get(kFrequencySlot), expected[i].ints.get(kFrequencySlot)) << i;
        EXPECT_EQ(got[i].ints.get(transponderSlot(Kind::Satellite, "polarization")),
                  expected[i].ints.get(transponderSlot(Kind::Satellite, "polarization")))
            << i;
        EXPECT_EQ(got[i].comment, expected[i].comment) << i;
        // New rows are numbered in the order they were given, after the rows already there.
        if (got[i].id >= firstNewId) {
            const size_t batchIndex = static_cast<size_t>(got[i].id - firstNewId);
            ASSERT_LT(batchIndex, batch.size());
            EXPECT_EQ(got[i].comment, batch[batchIndex].comment) << i;
        }
    }
    EXPECT_EQ(dm.lastTransponderId(kind), firstNewId - 1 + static_cast<int32_t>(added));
    if (!existing.empty()) {
        ASSERT_GE(follow, 0);
        ASSERT_LT(follow, static_cast<int>(got.size()));
        EXPECT_EQ(got[follow].id, cursorId);
    }
}

void expectSameAsOneByOne(Kind kind, const std::vector<Sample>& existing, const std::vector<Sample>& batch) {
    expectBatchGives(kind, existing, batch, oneByOne(kind, existing, batch));
}

} // namespace

TEST(BatchInsert, SameRowsAndStopAsOneByOne) {
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Sample> existing, batch;
    };
    const Case cases[] = {
        {"between and around the rows there",
         Kind::Satellite,
         {{20, 0, "a"}, {40, 1, "b"}},
         {{50, 0, "x"}, {10, 1, "y"}, {30, 0, "z"}, {20, 1, "w"}}},
        {"clash with a row there, in the middle",
         Kind::Satellite,
         {{20, 0, "a"}, {40, 1, "b"}},
         {{10, 0, "x"}, {30, 0, "y"}, {40, 1, "clash"}, {50, 0, "never"}}},
        {"clash inside the batch",
         Kind::Satellite,
         {{20, 0, "a"}},
         {{30, 0, "x"}, {10, 0, "y"}, {60, 0, "z"}, {10, 0, "clash"}, {5, 0, "never"}}},
        {"a later row that sorts first does not hide an earlier clash",
         Kind::Satellite,
         {{20, 0, "a"}},
         {{30, 0, "x"}, {20, 0, "clash"}, {30, 0, "also"}, {1, 0, "never"}}},
        {"the first row clashes", Kind::Satellite, {{20, 0, "a"}}, {{20, 0, "clash"}, {1, 0, "never"}}},
        {"equal frequencies keep their order behind the rows there",
         Kind::Cable,
         {{20, 0, "a"}, {20, 0, "b"}},
         {{20, 0, "x"}, {10, 0, "y"}, {20, 0, "z"}, {30, 0, "w"}, {10, 0, "v"}}},
        {"into an empty entry", Kind::Terrestrial, {}, {{3, 0, "x"}, {1, 0, "y"}, {3, 0, "z"}}},
        {"a batch already in order, before, between and after the rows there",
         Kind::Satellite,
         {{20, 0, "a"}, {40, 0, "b"}, {60, 0, "c"}},
         {{5, 0, "x"}, {10, 0, "y"}, {50, 0, "z"}, {70, 0, "w"}, {80, 1, "v"}}},
        {"a batch in order that clashes with the last row there",
         Kind::Satellite,
         {{20, 0, "a"}, {40, 0, "b"}},
         {{30, 0, "x"}, {40, 0, "clash"}, {50, 0, "never"}}},
        {"equal keys in order, behind the rows there",
         Kind::Cable,
         {{10, 0, "a"}, {20, 0, "b"}, {20, 0, "c"}},
         {{20, 0, "x"}, {20, 0, "y"}, {30, 0, "z"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameAsOneByOne(c.kind, c.existing, c.batch);
    }
}

// Rows far apart in a large entry, a batch in order and the same batch shuffled: the places are
// found by searching on from the last one, over gaps of every width up to the whole entry.
TEST(BatchInsert, SpreadOverALargeEntry) {
    std::vector<Sample> existing;
    for (int i = 0; i < 2000; ++i)
        existing.push_back({10 * i, 0, "e"});
    std::vector<Sample> batch;
    for (int f : {-5, 3, 7, 15, 995, 996, 1005, 8001, 19985, 19995, 25000, 30000})
        batch.push_back({f, 0, "b" + std::to_string(f)});
    expectSameAsOneByOne(Kind::Satellite, existing, batch);
    std::mt19937 random(7);
    std::shuffle(batch.begin(), batch.end(), random);
    expectSameAsOneByOne(Kind::Satellite, existing, batch);
    batch.push_back({8000, 0, "clash with a row there"});
    batch.push_back({1, 0, "never"});
    expectSameAsOneByOne(Kind::Satellite, existing, batch);
}

// Many rows with few keys, so that clashes with the entry and inside the batch both come up.
TEST(BatchInsert, ManyRowsMatchOneByOne) {
    for (Kind kind : {Kind::Satellite, Kind::Cable}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(seed);
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> freq(1, seed % 2 ? 400 : 4000), pol(0, 1);
            std::vector<Sample> existing, batch;
            for (int i = 0; i < 150; ++i)
                existing.push_back({freq(random), pol(random), "e" + std::to_string(i)});
            // The satellite table refuses clashes among the rows already there, as a file would.
            if (kind == Kind::Satellite) {
                std::sort(existing.begin(), existing.end(), [](auto& a, auto& b) {
                    return std::pair(a.freq, a.pol) < std::pair(b.freq, b.pol);
                });
                existing.erase(
                    std::unique(existing.begin(), existing.end(),
                                [](auto& a, auto& b) { return a.freq == b.freq && a.pol == b.pol; }),
                    existing.end());
            }
            for (int i = 0; i < 60; ++i)
                batch.push_back({freq(random), pol(random), "b" + std::to_string(i)});
            expectSameAsOneByOne(kind, existing, batch);
        }
    }
}

TEST(BatchInsert, CursorStaysOnItsRowAndTextsAreCut) {
    TuningTables dm;
    const int e = entryWith(dm, Kind::Satellite, {{20, 0, ""}, {40, 0, ""}});
    KindData& d = dm.data(Kind::Satellite);
    int follow = 1;
    const int32_t current = d.entries[e].transponders[1].id;
    std::vector<TransponderRow> rows{makeRow(Kind::Satellite, {10, 0, std::string(300, 'c')}),
                                     makeRow(Kind::Satellite, {30, 0, ""})};
    EXPECT_EQ(dm.insertTransponders(Kind::Satellite, e, rows, nullptr, &follow), 2u);
    const auto& got = d.entries[e].transponders;
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[follow].id, current);
    EXPECT_EQ(follow, 3);
    EXPECT_EQ(got[0].comment.size(), static_cast<size_t>(kindDesc(Kind::Satellite).transponder.commentSize));
}

// A large entry is merged in parts at once, one per processor: the result is the same as one by one,
// with the batch in order or shuffled, and a clash with a row at or around any cut between parts is
// found and stops the batch where one by one stops it.
TEST(BatchInsert, ALargeEntryMergedInParts) {
    constexpr int kRows = 70000;
    const unsigned processorCounts[] = {2, 3, 4};
    std::vector<Sample> existing;
    for (int i = 0; i < kRows; ++i)
        existing.push_back({10 * i, 0, ""});
    std::vector<Sample> spread{{-5, 0, "before every row"}};
    for (int i = 0; i < kRows; i += 499)
        spread.push_back({10 * i + 5, 0, "b" + std::to_string(i)});
    spread.push_back({10 * kRows + 5, 1, "behind every row"});
    std::mt19937 random(11);
    std::vector<Sample> shuffled = spread;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Every batch checked with the parts for every processor count.
    for (const auto* batch : {&spread, &shuffled}) {
        const auto expected = oneByOne(Kind::Satellite, existing, *batch);
        for (unsigned processors : processorCounts) {
            SCOPED_TRACE((batch == &spread ? "in order" : "shuffled") + std::string(", parts for ") +
                         std::to_string(processors) + " processors");
            PartsPlannedFor planned(processors);
            expectBatchGives(Kind::Satellite, existing, *batch, expected);
        }
    }
    // More batch rows before the entry's rows than a part holds of the entry's rows: the first part
    // writes over the first rows of every other part. Without clashes, one by one gives the
    // two lists merged, the entry's rows first among equal keys.
    std::vector<Sample> crowded;
    for (int i = 0; i < 30000; ++i)
        crowded.push_back({-30000 + i, 1, "front " + std::to_string(i)});
    for (const Sample& s : spread)
        if (s.freq >= 0)
            crowded.push_back(s);
    std::vector<Sample> merged = existing;
    merged.insert(merged.end(), crowded.begin(), crowded.end());
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Sample& a, const Sample& b) { return a.freq < b.freq; });
    std::pair<std::vector<TransponderRow>, std::string> mergedRows;
    for (const Sample& s : merged)
        mergedRows.first.push_back(makeRow(Kind::Satellite, s));
    for (unsigned processors : processorCounts) {
        SCOPED_TRACE("crowded front, parts for " + std::to_string(processors) + " processors");
        PartsPlannedFor planned(processors);
        expectBatchGives(Kind::Satellite, existing, crowded, mergedRows);
    }
    // The rows that move are cut evenly; around the row at each cut, the batch's rows are replaced by
    // one that clashes with a row there.
    for (unsigned processors : processorCounts) {
        PartsPlannedFor planned(processors);
        for (unsigned cut = 1; cut < processors; ++cut) {
            const int cutFrequency = 10 * (kRows * static_cast<int>(cut) / static_cast<int>(processors));
            for (int clashAt : {cutFrequency - 10, cutFrequency, cutFrequency + 10}) {
                SCOPED_TRACE("clash at " + std::to_string(clashAt) + ", parts for " +
                             std::to_string(processors) + " processors");
                std::vector<Sample> batch;
                for (const Sample& s : spread)
                    if (s.freq < cutFrequency - 1000 || s.freq > cutFrequency + 1000)
                        batch.push_back(s);
                batch.insert(batch.begin() + static_cast<std::ptrdiff_t>(batch.size() / 3),
                             {clashAt, 0, "clash"});
                expectSameAsOneByOne(Kind::Satellite, existing, batch);
            }
        }
    }
}
