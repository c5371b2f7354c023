// The check of a kind's tables against velmora-tool info of the same file, whole processes and in
// the process, and the re-check of one edit in an entry of 300 000 transponders.
#include "BenchFiles.h"
#include "Measure.h"
#include "Targets.h"

#include "check/CheckState.h"
#include "check/Checker.h"
#include "store/TuningTables.h"

#include <algorithm>
#include <cstdio>

namespace velmora::bench {
namespace {

// Takes a copy because it sorts: {3, 1, 2} gives 2, {4, 1, 3, 2} gives 2.5, no samples give 0.
// Inside this unnamed namespace it hides the median of Measure.h; a call from outside it, such as
// in checkTargets(), would be ambiguous.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void againstInfo(const char* file, Kind kind, const std::string& path) {
    TuningTables dm;
    dm.load(kind, path);
    size_t findings = 0;
    // The tables are loaded before the rounds, so the first side times the check alone, while the
    // other side pays for a whole process including its start and its reading. The limit of 0.5
    // lets the check take half of that time.
    const Pair inProcess = interleave(
        rounds(),
        [&] {
            const Clock::time_point start = Clock::now();
            findings = checkAll(kindDesc(kind), dm.data(kind)).size();
            return msSince(start);
        },
        [&] {
            return runChild({VELMORA_TOOL, "info", path}).ms;
        });
    char detail[160];
    std::snprintf(detail, sizeof detail, "%.1f ms / %.0f ms, %zu findings", inProcess.medianA(),
                  inProcess.medianB(), findings);
    reportTarget(std::string("check / velmora-tool info, same file (") + file + ")", inProcess.ratio(), 0.5,
                 detail);

    // Here both sides are whole processes that read the same file, so what check costs beyond info
    // shows in the ratio; 1.5 allows it half as much again.
    const Pair tools = interleave(
        rounds(),
        [&] {
            return runChild({VELMORA_TOOL, "check", "--quiet", path}).ms;
        },
        [&] {
            return runChild({VELMORA_TOOL, "info", path}).ms;
        });
    std::snprintf(detail, sizeof detail, "%.0f ms / %.0f ms", tools.medianA(), tools.medianB());
    reportTarget(std::string("velmora-tool check / info, whole process (") + file + ")", tools.ratio(), 1.5,
                 detail);
}

// One transponder changed (its symbol rate typed in kS/s and back), re-checked as the window does.
void oneEdit() {
    TuningTables dm;
    dm.load(Kind::Satellite, bigSatellitePath());
    KindData& data = dm.data(Kind::Satellite);
    EntryRow& entry = data.entries.front();
    const CheckSlots& s = checkSlots(Kind::Satellite);
    CheckState state;
    // One full check fills the state before the clock starts; the timed calls below then pass only
    // the ids of the rows that changed.
    state.checkAll(kindDesc(Kind::Satellite), data);
    std::vector<double> ms;
    for (int i = 0; i < 50 * rounds(); ++i) {
        // Steps through the entry by sevenths, so that successive edits lie far apart. With 300
        // 000 rows the step is 42857: i = 1 edits row 42857, i = 7 row 299999, and i = 8 wraps to
        // row 42856 instead of meeting an earlier row again.
        TransponderRow& row = entry.transponders[(entry.transponders.size() / 7 * static_cast<size_t>(i)) %
                                                 entry.transponders.size()];
        row.ints.set(s.symbolRate, i % 2 ? 27500 : 27500000);
        const Clock::time_point start = Clock::now();
        state.recheck(kindDesc(Kind::Satellite), data, {{entry.id, false, false, {row.id}}});
        ms.push_back(msSince(start));
    }
    char detail[160];
    std::snprintf(detail, sizeof detail, "ms, %zu transponders in the entry, %zu findings",
                  entry.transponders.size(), state.size());
    // The value compared with the limit is the median itself in milliseconds, not a ratio, so 5.0
    // means 5 ms.
    reportTarget("check: one edit's re-check, 300 000 in one entry (ms)", median(ms), 5.0, detail);

    // A paste of 10 000 rows, which the window re-checks once it has shown them: reported, no target.
    std::vector<double> paste;
    for (int r = 0; r < rounds(); ++r) {
        std::vector<TransponderRow> rows(10000);
        std::vector<int32_t> ids;
        int32_t next = dm.lastTransponderId(Kind::Satellite);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The factor 29 spreads the copies over the entry: the last one is taken from row
            // 289971 of 300 000. The copy brings the id of its source along, so the new id has to
            // be set after it.
            rows[i] = entry.transponders[i * 29 % entry.transponders.size()];
            rows[i].id = ++next;
            // The generated frequencies are even and 2 apart, so adding 1 puts each copy between
            // two existing rows: 10000000 becomes 10000001.
            rows[i].ints.set(s.frequency, rows[i].ints.get(s.frequency) + 1);
            ids.push_back(rows[i].id);
        }
        std::vector<TransponderRow> saved = entry.transponders;
        entry.transponders.insert(entry.transponders.end(), rows.begin(), rows.end());
        // The rows must be in table order before the re-check. Sorting happens ahead of the clock,
        // and being stable it leaves existing rows in front of pasted ones that compare equal.
        std::stable_sort(entry.transponders.begin(), entry.transponders.end(),
                         [&](const TransponderRow& a, const TransponderRow& b) {
                             return compareTransponders(kindDesc(Kind::Satellite), a, b) < 0;
                         });
        const Clock::time_point start = Clock::now();
        state.recheck(kindDesc(Kind::Satellite), data, {{entry.id, false, false, ids}});
        paste.push_back(msSince(start));
        // Puts the unpasted rows back, and the full check after it brings the state in line with
        // them. Without both, the next round would start from a larger entry and leftover
        // findings.
        entry.transponders = std::move(saved);
        state.checkAll(kindDesc(Kind::Satellite), data);
    }
    std::printf("  check: the re-check of a 10 000-row paste into 300 000 rows, after the repaint: %.1f ms\n",
                median(paste));
}

} // namespace

void checkTargets() {
    if (!wanted("check"))
        return;
    std::puts("\ncheck:");
    againstInfo("satellites", Kind::Satellite, satellitesPath());
    againstInfo("cables", Kind::Cable, cablesPath());
    oneEdit();
}

} // namespace velmora::bench
