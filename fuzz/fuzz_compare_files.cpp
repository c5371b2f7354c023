// Two tuning files compared and merged, bytes in: the input is cut at its first line "=====" (or
// in the middle) into "mine" and "theirs", each read as the tool reads a file. Files that do not
// read, or are of two kinds, are fine. Anything else that goes wrong is a finding: a crash, a
// sanitizer report, an exception, a file that differs from itself, or a three-way merge whose base
// is mine itself (so only theirs changed anything) that still finds a conflict.
#include "FuzzFolder.h"
#include "base/Errors.h"
#include "compare/Comparison.h"
#include "compare/Meaning.h"
#include "compare/Merge.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace velmora;

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what);
    std::abort();
}

std::optional<Kind> load(const FuzzFolder& folder, const char* name, std::string_view bytes,
                         TuningTables& dm) {
    const std::string path = folder.write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const Detection d = detectKind(path);
    if (d.status != Detection::Found)
        return std::nullopt;
    try {
        dm.load(d.kind, path);
    } catch (const VelmoraError&) {
        return std::nullopt;
    }
    return d.kind;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view cut = "\n=====\n";
    const size_t at = in.find(cut);
    const std::string_view first = at == std::string_view::npos ? in.substr(0, size / 2) : in.substr(0, at);
    const std::string_view second =
        at == std::string_view::npos ? in.substr(size / 2) : in.substr(at + cut.size());
    TuningTables a, b;
    const std::optional<Kind> ka = load(folder, "mine.xml", first, a);
    const std::optional<Kind> kb = load(folder, "theirs.xml", second, b);
    if (!ka || !kb || *ka != *kb)
        return 0;
    const Kind kind = *ka;
    KindData& mine = a.data(kind);
    const KindData& theirs = b.data(kind);
    const int64_t tolerance = defaultTolerance(kind) + int64_t(size % 3) * 1000;

    if (!compareTables(kind, mine, mine, tolerance).summary.same())
        finding("a file differs from itself");
    const Comparison c = compareTables(kind, mine, theirs, tolerance);
    for (const EntryDifference& e : c.entries) {
        planTakeEntry(kind, mine, theirs, e);
        for (const TransponderDifference& t : e.transponders)
            planTakeTransponder(kind, mine, theirs, e, t);
    }
    MergeOptions options;
    options.tolerance = tolerance;
    if (!planMerge(kind, mine, mine, theirs, options).conflicts.empty())
        finding("a three-way merge on mine as its own base finds a conflict");
    options.takeRemovals = size % 2 == 0;
    const MergePlan plan = planMerge(kind, mine, theirs, options);
    applyMerge(kind, mine, plan, a.entryCounter(kind), a.transponderCounter(kind));
    return 0;
}
