// A tuning file of any kind, bytes in, through the path `velmora-tool info` takes: the bytes
// become a file, its kind is detected from the root and the kind's reader loads it. Refusing the
// file with the program's own error is fine; anything else (a crash, a sanitizer report, another
// exception) is a finding. A file that loads is saved in its own encoding and must load again
// with the same entries and transponders, names and values: the editor must read back what it
// wrote. (Comments are not compared: a "--" in one is written as "- -" by design.)
#include "FuzzFolder.h"
#include "base/Errors.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace velmora;

namespace {

size_t transponderCount(const KindData& data) {
    size_t n = 0;
    for (const EntryRow& e : data.entries)
        n += e.transponders.size();
    return n;
}

// The tables as sorted text, one line per entry with its transponders' values sorted too. A column
// the writer always writes reads back as 0 where it was absent, so absent counts as 0 here; that
// also moves an entry without a position among those at 0, so the entries are compared as a set.
std::vector<std::string> canonical(Kind kind, const KindData& data) {
    const KindDesc& desc = kindDesc(kind);
    std::vector<std::string> lines;
    for (const EntryRow& e : data.entries) {
        std::string line;
        for (int i = 0; i < desc.entry.textSlots; ++i)
            line += e.texts[i] + '\x01';
        for (int i = 0; i < desc.entry.intSlots; ++i)
            line += std::to_string(e.ints.valueOrZero(i)) + ',';
        std::vector<std::string> transponders;
        for (const TransponderRow& t : e.transponders) {
            std::string values;
            for (int i = 0; i < desc.transponder.intSlots; ++i)
                values += std::to_string(t.ints.valueOrZero(i)) + ',';
            transponders.push_back(values);
        }
        std::sort(transponders.begin(), transponders.end());
        for (const std::string& t : transponders)
            line += '|' + t;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string in = folder.write("in.xml", data, size);
    const Detection detection = detectKind(in);
    if (detection.status != Detection::Found)
        return 0;
    TuningTables dm;
    try {
        dm.load(detection.kind, in);
    } catch (const VelmoraError&) {
        return 0;
    }
    const std::string out = folder.file("out.xml");
    try {
        dm.save(detection.kind, out);
    } catch (const EncodingError&) {
        // A declared encoding the reader understood but the encoder cannot write: refused, fine.
        return 0;
    }
    if (detectKind(out).status != Detection::Found || detectKind(out).kind != detection.kind)
        finding("a saved file is not detected as its own kind");
    TuningTables again;
    try {
        again.load(detection.kind, out);
    } catch (const VelmoraError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        finding("a saved file does not load again");
    }
    const KindData& before = dm.data(detection.kind);
    const KindData& after = again.data(detection.kind);
    if (before.entries.size() != after.entries.size())
        finding("entries differ after save and load");
    if (transponderCount(before) != transponderCount(after))
        finding("transponders differ after save and load");
    if (canonical(detection.kind, before) != canonical(detection.kind, after))
        finding("names or values differ after save and load");
    return 0;
}
