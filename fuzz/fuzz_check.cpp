// The check on any file that loads: bytes in, the kind detected and read as velmora-tool check
// reads it, every rule run. No crash, no sanitizer report; every finding names an entry and (for a
// transponder) a row of the tables and a line of the file; every message can be made; the safe
// fixes apply, and the kept state after re-checking what they touched equals a check from nothing.
#include "FuzzFolder.h"
#include "base/Errors.h"
#include "check/CheckState.h"
#include "check/Checker.h"
#include "check/FindingText.h"
#include "check/Fixes.h"
#include "store/KindDetect.h"
#include "store/TuningReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

using namespace velmora;

namespace {

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what);
    std::abort();
}

size_t lineCount(const uint8_t* data, size_t size) {
    return static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string in = folder.write("in.xml", data, size);
    const Detection detection = detectKind(in);
    if (detection.status != Detection::Found)
        return 0;
    const KindDesc& kind = kindDesc(detection.kind);
    int32_t entryIds = 0, transIds = 0;
    ReadOutcome read;
    try {
        read = readTuningFile(kind, in, entryIds, transIds);
    } catch (const VelmoraError&) {
        return 0;
    }
    const std::vector<Finding> findings = checkAll(kind, read.data);
    std::unordered_set<int32_t> entries, transponders;
    for (const EntryRow& e : read.data.entries) {
        entries.insert(e.id);
        for (const TransponderRow& t : e.transponders)
            transponders.insert(t.id);
    }
    const size_t lines = lineCount(data, size);
    for (const Finding& f : findings) {
        if (!entries.count(f.entryId))
            finding("a finding names no entry of the tables");
        if (!f.onEntry && !transponders.count(f.transponderId))
            finding("a finding names no transponder of the tables");
        const uint32_t line = f.onEntry ? read.entryLine(f.entryId) : read.transponderLine(f.transponderId);
        if (line < 1 || line > lines)
            finding("a finding points outside the file");
        if (findingMessage(kind, f, read.data.entries).empty())
            finding("a finding without a message");
    }
    CheckState state;
    state.checkAll(kind, read.data);
    if (state.size() != findings.size())
        finding("the kept findings differ from the check");
    // The safe fixes, then the re-check of the rows they touched against a check from nothing.
    std::vector<CheckTouch> touches;
    for (const Finding& f : findings)
        if (f.fix.any() && f.fix.safe)
            touches.push_back({f.entryId, f.onEntry, false,
                               f.onEntry ? std::vector<int32_t>{} : std::vector<int32_t>{f.transponderId}});
    applyFixes(kind, read.data, findings, true);
    state.recheck(kind, read.data, touches);
    if (state.size() != checkAll(kind, read.data).size())
        finding("a re-check after the fixes differs from a check from nothing");
    return 0;
}
