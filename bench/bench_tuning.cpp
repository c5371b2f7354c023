// Reading and writing large tuning files, side by side with the floor: libxml2's pull reader
// walking every node of the same bytes and keeping nothing.
//
//   build/bench/velmora_bench            (all figures; ratios and memory printed at the end)
#include "store/TDM.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <libxml/xmlreader.h>
#include <map>
#include <string>

using namespace velmora;

namespace {

// Both generated files hold this many transponders: 1 000 satellites of 300, or 3 000 cables of
// 100. The inner loops test the total too, so a value that doesn't divide evenly just makes the
// last entry shorter.
constexpr int kTransponders = 300000;

// The initialiser of the static runs once, so the directory is created on the first call and later
// calls only return its name.
std::string folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "velmora-bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// 1 000 satellites of 300 transponders: every tenth a multistream sibling, every twentieth
// inactive, every seventh with a comment.
std::string makeSatellites() {
    const std::string path = folder() + "/satellites.xml";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--\n  generated for the benchmark\n-->\n<satellites>\n";
    // n numbers transponders across the whole file while t restarts with each satellite, so the
    // inactive and comment patterns drift against the satellite borders but the multistream one
    // doesn't.
    int n = 0;
    for (int s = 0; n < kTransponders; ++s) {
        out << "\t<sat name=\"Satellite " << s << "\" flags=\"1\" position=\"" << (s % 3600) - 1800 << "\">\n";
        for (int t = 0; t < 300 && n < kTransponders; ++t, ++n) {
            // Two neighbours share a frequency and differ in polarization: t = 0 and 1 both give
            // 10700000, t = 2 and 3 give 10705000.
            const int freq = 10700000 + (t / 2) * 5000;
            const bool inactive = n % 20 == 19;
            out << "\t\t" << (inactive ? "<!-- " : "") << "<transponder frequency=\"" << freq
                << "\" symbol_rate=\"27500000\" polarization=\"" << (t % 2) << "\" fec_inner=\"3\" system=\"1\" modulation=\"2\"";
            if (t % 10 == 3)
                out << " is_id=\"" << t << "\" pls_code=\"262141\" pls_mode=\"1\"";
            out << (inactive ? " /> -->" : " />");
            // The note follows the closed element or comment, so an inactive row can carry one as
            // well: n = 119 is both inactive (119 % 20 = 19) and noted (119 = 7 * 17).
            if (n % 7 == 0)
                out << " <!-- note " << n << " -->";
            out << "\n";
        }
        out << "\t</sat>\n";
    }
    out << "</satellites>\n";
    return path;
}

std::string makeCables() {
    const std::string path = folder() + "/cables.xml";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<cables>\n";
    int n = 0;
    for (int c = 0; n < kTransponders; ++c) {
        // \xF6 is a single ISO-8859-1 byte, matching the declared encoding, so this file also
        // exercises character conversion. It isn't valid UTF-8 here, so the declaration and the
        // byte must change together.
        out << "\t<cable name=\"Netz K\xF6ln " << c << "\" flags=\"9\" satfeed=\"false\" countrycode=\"DEU\">\n";
        for (int t = 0; t < 100 && n < kTransponders; ++t, ++n)
            out << "\t\t<transponder frequency=\"" << 114000 + t * 8000
                << "\" symbol_rate=\"6900000\" fec_inner=\"0\" modulation=\"5\" />\n";
        out << "\t</cable>\n";
    }
    out << "</cables>\n";
    return path;
}

// The file is generated on the first call and shared by every later one, so all satellite figures
// refer to the same bytes.
const std::string& satPath() { static const std::string p = makeSatellites(); return p; }
const std::string& cablePath() { static const std::string p = makeCables(); return p; }

void walk(const std::string& path) {
    xmlTextReaderPtr r = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET);
    // The empty body is the point: only parsing is paid for. The loop ends on 0 at the end of the
    // document and on -1 for a parse error.
    while (xmlTextReaderRead(r) == 1) {
    }
    xmlFreeTextReader(r);
}

std::map<std::string, double> g_ms;  // mean milliseconds per iteration, by name

// Assignment rather than adding: the library may call a benchmark function several times while it
// settles the iteration count, and the last run's mean replaces the earlier ones.
void record(benchmark::State& state, const std::string& name, std::chrono::nanoseconds total) {
    g_ms[name] = std::chrono::duration<double, std::milli>(total).count() / double(state.iterations());
}

// Keeps its own clock around body alone, so that main can form ratios from g_ms after the library
// has printed its table. Setup done by the caller before this call isn't counted.
template <typename F>
void timed(benchmark::State& state, const std::string& name, F&& body) {
    std::chrono::nanoseconds total{0};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        total += std::chrono::steady_clock::now() - t0;
    }
    record(state, name, total);
}

void BM_FloorSatellites(benchmark::State& s) { timed(s, "floor/sat", [] { walk(satPath()); }); }
void BM_FloorCables(benchmark::State& s) { timed(s, "floor/cable", [] { walk(cablePath()); }); }

void BM_ReadSatellites(benchmark::State& s) {
    TDM dm;
    timed(s, "read/sat", [&] { dm.load(Kind::Satellite, satPath()); });
}
void BM_ReadCables(benchmark::State& s) {
    TDM dm;
    timed(s, "read/cable", [&] { dm.load(Kind::Cable, cablePath()); });
}
void BM_WriteSatellites(benchmark::State& s) {
    TDM dm;
    dm.load(Kind::Satellite, satPath());
    // The output has its own name because satPath() is still the input of other benchmarks.
    timed(s, "write/sat", [&] { dm.save(Kind::Satellite, folder() + "/out-satellites.xml"); });
}
void BM_WriteCables(benchmark::State& s) {
    TDM dm;
    dm.load(Kind::Cable, cablePath());
    timed(s, "write/cable", [&] { dm.save(Kind::Cable, folder() + "/out-cables.xml"); });
}
// Times a whole process, so starting the shell and the tool counts along with reading and writing.
// A non-zero exit status marks the run as failed.
void BM_ToolResaveSatellites(benchmark::State& s) {
    const std::string cmd = std::string(VELMORA_TOOL) + " resave " + satPath() + " " + folder() + "/tool-out.xml";
    timed(s, "tool-resave/sat", [&] {
        if (std::system(cmd.c_str()) != 0)
            s.SkipWithError("velmora-tool resave failed");
    });
}

BENCHMARK(BM_FloorSatellites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadSatellites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteSatellites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ToolResaveSatellites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FloorCables)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadCables)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteCables)->Unit(benchmark::kMillisecond)->MinTime(2);

// Assumes a string that keeps up to 15 characters inside the object, as libstdc++ does: capacity
// 15 costs nothing extra, capacity 30 costs 31 bytes with the terminator.
size_t heapBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// Bytes the tables hold per transponder, comments aside.
void printMemory() {
    TDM dm;
    dm.load(Kind::Satellite, satPath());
    const auto& entries = dm.data(Kind::Satellite).entries;
    // Capacity instead of size, so reserved but unused rows count too. The string objects
    // themselves are already within sizeof, which is why heapBytes adds only their outside
    // storage.
    size_t bytes = entries.capacity() * sizeof(EntryRow), comments = 0, n = 0;
    for (const EntryRow& e : entries) {
        bytes += heapBytes(e.texts[0]) + heapBytes(e.texts[1]) + heapBytes(e.extra);
        comments += heapBytes(e.comment);
        bytes += e.transponders.capacity() * sizeof(TransponderRow);
        for (const TransponderRow& t : e.transponders) {
            bytes += heapBytes(t.extra);
            comments += heapBytes(t.comment);
        }
        n += e.transponders.size();
    }
    // The satellite rows are spread over their transponders, so the first figure is more than the
    // cost of a bare TransponderRow.
    std::printf("table memory: %.1f bytes per satellite transponder (comment text aside: %.1f more)\n",
                double(bytes) / double(n), double(comments) / double(n));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Prints nothing unless both sides ran, as when a benchmark filter leaves one out. The count
    // checks come first because operator[] would insert a zero for a missing name. 150 ms against
    // 100 ms prints 1.50.
    auto ratio = [](const char* a, const char* b) {
        if (g_ms.count(a) && g_ms.count(b))
            std::printf("%-16s / %-12s = %.2f  (%.1f ms / %.1f ms)\n", a, b, g_ms[a] / g_ms[b], g_ms[a], g_ms[b]);
    };
    std::puts("\nratios to the pull-reader floor (targets: read <= 2, write <= 1, tool resave <= 3):");
    ratio("read/sat", "floor/sat");
    ratio("write/sat", "floor/sat");
    ratio("tool-resave/sat", "floor/sat");
    ratio("read/cable", "floor/cable");
    ratio("write/cable", "floor/cable");
    printMemory();
    return 0;
}
