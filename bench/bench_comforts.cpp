// Undo and find at scale: one satellite with 300 000 transponders.
//
//   build/bench/velmora_bench_comforts     (figures and ratios printed at the end)
//
// Undo: 10 000 scattered transponders deleted through the history, then the undo; the undo is to
// take no longer than the delete. Find: a keystroke in the find box of that grid, through the
// grid's own FindSortModel (the find index scan plus the new mapping and the model reset); the
// target is 50 ms. The index is built on the first keystroke after the table changed; that one
// is shown on its own.
#include "document/DeleteTranspondersEdit.h"
#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/FindSortModel.h"
#include "ui/editor/GridColumns.h"
#include "ui/editor/TuningTableModel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace velmora;

namespace {

constexpr int kTransponders = 300000;
constexpr int kDeleted = 10000;
constexpr Kind kSat = Kind::Satellite;

std::map<std::string, double> g_ms; // mean milliseconds per iteration, by name

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One satellite holding every transponder, in the store's order, with codes the grid names.
void fill(TuningTables& dm) {
    EntryRow sat = dm.newEntry(kSat);
    sat.texts[kNameSlot] = "19.2E Astra 1KR/1L/1M/1N";
    sat.ints.set(1, 192);
    sat.transponders.reserve(kTransponders);
    for (int i = 0; i < kTransponders; ++i) {
        TransponderRow t = dm.newTransponder(kSat);
        t.ints.set(kFrequencySlot, 10700000 + i * 7);
        t.ints.set(1, 22000000 + (i % 5) * 500000);
        t.ints.set(2, i % 2);
        t.ints.set(3, 1 + i % 5);
        t.ints.set(4, i % 2);
        t.ints.set(5, 1 + i % 2);
        t.ints.set(16, i % 20 == 19 ? 0 : 1);
        if (i % 7 == 0)
            t.comment = "note " + std::to_string(i);
        sat.transponders.push_back(std::move(t));
    }
    sat.count = kTransponders;
    dm.data(kSat).entries.push_back(std::move(sat));
}

void BM_DeleteAndUndo(benchmark::State& state) {
    TuningTables dm;
    fill(dm);
    Document document(dm);
    document.setCursor(kSat, {0, 0});
    // Every thirtieth row, spread over the whole list; the identities are taken anew
    // after each refill, since new rows get new ones.
    auto scattered = [&dm] {
        std::vector<int32_t> ids;
        const auto& rows = dm.data(kSat).entries[0].transponders;
        for (int i = 0; i < kDeleted; ++i)
            ids.push_back(rows[static_cast<size_t>(i) * (kTransponders / kDeleted) + 3].id);
        return ids;
    };
    std::vector<int32_t> ids = scattered();
    size_t deletedRows = 0, restoredRows = 0;
    Clock::duration deleting{}, undoing{}, redoing{}, plain{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto edit = std::make_unique<DeleteTranspondersEdit>(0, ids);
        const DeleteTranspondersEdit& deleted = *edit;
        document.apply(kSat, std::move(edit));
        deletedRows = deleted.deleted();
        const auto t1 = Clock::now();
        document.undo(kSat);
        const auto t2 = Clock::now();
        restoredRows = dm.data(kSat).entries[0].transponders.size();
        document.redo(kSat);
        const auto t3 = Clock::now();
        document.undo(kSat);
        // The store's plain delete, for comparison (and back through the history's row moves).
        const auto t4 = Clock::now();
        dm.deleteTransponders(kSat, 0, ids);
        const auto t5 = Clock::now();
        // The next delete drops the step that could be redone, made on these rows.
        dm.data(kSat).entries.clear();
        dm.data(kSat).entries.shrink_to_fit();
        state.PauseTiming();
        fill(dm);
        ids = scattered();
        state.ResumeTiming();
        deleting += t1 - t0;
        undoing += t2 - t1;
        redoing += t3 - t2;
        plain += t5 - t4;
    }
    const double n = double(state.iterations());
    g_ms["delete 10 000 (history)"] = ms(deleting) / n;
    g_ms["undo of it"] = ms(undoing) / n;
    g_ms["redo of it"] = ms(redoing) / n;
    g_ms["delete 10 000 (store)"] = ms(plain) / n;
    if (deletedRows != size_t(kDeleted) || restoredRows != size_t(kTransponders))
        state.SkipWithError("the delete or the undo did not move every row");
}

void BM_FindKeystroke(benchmark::State& state) {
    TuningTables dm;
    fill(dm);
    Document document(dm);
    document.setCursor(kSat, {0, 0});
    TuningTableModel table(document, gridLayout(kSat, true));
    FindSortModel model(&table);
    Clock::duration opening{}, first{}, typing{}, widening{};
    int shown = 0;
    for (auto _ : state) {
        table.refresh(); // the table changed: the index is built anew
        const auto tOpen = Clock::now();
        model.prepareFind(); // what opening the find box does
        const auto t0 = Clock::now();
        model.setFindText("1");
        const auto t1 = Clock::now();
        model.setFindText("11");
        model.setFindText("114");
        const auto t2 = Clock::now();
        model.setFindText("1149");
        const auto t3 = Clock::now();
        // Backspace: no narrowing, a scan of every row.
        model.setFindText("114");
        const auto t4 = Clock::now();
        shown = model.rowCount();
        model.setFindText("");
        opening += t0 - tOpen;
        first += t1 - t0;
        typing += t3 - t2;
        widening += t4 - t3;
    }
    const double n = double(state.iterations());
    g_ms["find: opening the box (builds index)"] = ms(opening) / n;
    g_ms["find: first keystroke"] = ms(first) / n;
    g_ms["find: keystroke typing on"] = ms(typing) / n;
    g_ms["find: keystroke, full scan"] = ms(widening) / n;
    state.counters["rows shown for 114"] = shown;
}

BENCHMARK(BM_DeleteAndUndo)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::puts("\nundo and find over 300 000 transponders of one satellite:");
    for (const auto& [name, value] : g_ms)
        std::printf("  %-38s %8.2f ms\n", name.c_str(), value);
    if (g_ms.count("undo of it") && g_ms.count("delete 10 000 (history)"))
        std::printf("undo / delete of 10 000 rows            = %.2f  (target <= 1)\n",
                    g_ms["undo of it"] / g_ms["delete 10 000 (history)"]);
    for (const char* k : {"find: first keystroke", "find: keystroke typing on", "find: keystroke, full scan"})
        if (g_ms.count(k))
            std::printf("%-40s = %.2f  (ms / 50 ms target)\n", k, g_ms[k] / 50.0);
    return 0;
}
