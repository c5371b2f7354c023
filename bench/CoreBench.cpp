// Reading and writing the large files in the process, side by side with the floor (libxml2's pull
// reader walking every node of the same bytes and keeping nothing), and the paste.
#include "BenchFiles.h"
#include "Measure.h"
#include "Targets.h"

#include "clipboard/TransponderLine.h"
#include "store/TuningTables.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <libxml/xmlreader.h>

namespace velmora::bench {
namespace {

// xmlTextReaderRead returns 1 for each node, 0 at the end and -1 on an error, so the loop ends in
// either case. XML_PARSE_NONET keeps the reader from fetching anything over the network.
void walk(const std::string& path) {
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    while (xmlTextReaderRead(r) == 1) {
    }
    xmlFreeTextReader(r);
}

void BM_FloorSatellites(benchmark::State& s) {
    for (auto _ : s)
        walk(satellitesPath());
}
void BM_ReadSatellites(benchmark::State& s) {
    // The same tables serve every iteration, so from the second one on a load also has to deal
    // with the content of the load before it.
    TuningTables dm;
    for (auto _ : s)
        dm.load(Kind::Satellite, satellitesPath());
}
void BM_WriteSatellites(benchmark::State& s) {
    TuningTables dm;
    // Loading stands outside the loop, which is the only part the library times, so the figure is
    // for save alone. The output has its own name and leaves the generated input untouched for the
    // other benchmarks.
    dm.load(Kind::Satellite, satellitesPath());
    for (auto _ : s)
        dm.save(Kind::Satellite, folder() + "/out-satellites.xml");
}
void BM_FloorCables(benchmark::State& s) {
    for (auto _ : s)
        walk(cablesPath());
}
void BM_ReadCables(benchmark::State& s) {
    TuningTables dm;
    for (auto _ : s)
        dm.load(Kind::Cable, cablesPath());
}
void BM_WriteCables(benchmark::State& s) {
    TuningTables dm;
    dm.load(Kind::Cable, cablesPath());
    for (auto _ : s)
        dm.save(Kind::Cable, folder() + "/out-cables.xml");
}

// Floor, read and write of a file are registered one after another, so their lines stand together
// in the output and can be compared directly.
BENCHMARK(BM_FloorSatellites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSatellites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSatellites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCables)->Unit(benchmark::kMillisecond);

} // namespace

void coreTargets() {
    // This text must stay the same as the one given to reportTarget below, since
    // VELMORA_BENCH_ONLY is matched here against what the closing table shows.
    if (!wanted("paste 10 000 lines into " + rowsText() + " rows / read them from a file"))
        return;
    std::puts("\npaste (in the process, without a window):");
    // Fetched before the rounds: the first call also writes paste-lines.xml, so neither building
    // that file nor formatting the text falls into a timed section.
    const std::string& text = pasteText();
    TuningTables dm, reader;
    const Pair p = interleave(
        rounds(),
        [&] {
            // Into the satellite as a file leaves it, every round.
            dm.load(Kind::Satellite, bigSatellitePath());
            // The clock starts only after the large satellite is loaded again; a paste into the
            // rows of the previous round would meet 10 000 more each time.
            const Clock::time_point t0 = Clock::now();
            const PasteResult r = pasteTransponders(dm, Kind::Satellite, 0, text);
            const double ms = msSince(t0);
            // A short paste is reported but its time still counts, so a printed line here means
            // the ratio below does not describe a full paste.
            if (r.added != kPasteLines)
                std::printf("  paste added %d of %d lines: %s\n", r.added, kPasteLines, r.error.c_str());
            return ms;
        },
        [&] {
            const Clock::time_point t0 = Clock::now();
            reader.load(Kind::Satellite, pasteLinesPath());
            return msSince(t0);
        });
    char detail[128];
    std::snprintf(detail, sizeof detail, "%.1f ms / %.1f ms", p.medianA(), p.medianB());
    reportTarget("paste 10 000 lines into " + rowsText() + " rows / read them from a file", p.ratio(), 2.0,
                 detail);
}

// Bytes the tables hold per transponder, comments aside.
void printTableMemory() {
    if (!wanted("table memory"))
        return;
    TuningTables dm;
    dm.load(Kind::Satellite, satellitesPath());
    const auto& entries = dm.data(Kind::Satellite).entries;
    // Capacity is counted instead of size, because reserved but unused room is memory too: a
    // vector holding 168 rows with room for 256 counts as 256.
    size_t bytes = entries.capacity() * sizeof(EntryRow), comments = 0, n = 0;
    for (const EntryRow& e : entries) {
        bytes += heapBytesOf(e.texts[0]) + heapBytesOf(e.texts[1]) + heapBytesOf(e.extra);
        comments += heapBytesOf(e.comment);
        bytes += e.transponders.capacity() * sizeof(TransponderRow);
        for (const TransponderRow& t : e.transponders) {
            bytes += t.extra.heapBytes();
            comments += t.comment.heapBytes();
        }
        // The total is divided by transponders only, so each one carries its share of its
        // satellite's own row and texts.
        n += e.transponders.size();
    }
    std::printf("\ntable memory: %.1f bytes per satellite transponder (comment text aside: %.1f more)\n",
                double(bytes) / double(n), double(comments) / double(n));
}

} // namespace velmora::bench
