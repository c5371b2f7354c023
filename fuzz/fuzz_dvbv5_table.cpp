// A DVBv5 table, bytes in: it reads without harm, every transponder it keeps has what the receiver
// needs, and written out as a table again it reads back to the same transponders.
#include "exchange/DvbV5Reader.h"
#include "exchange/TableExport.h"
#include "exchange/TransponderAttributes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace velmora;

namespace {

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "velmora fuzz finding: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ImportedTable t = readDvbV5(text, "fuzz");
    const KindDesc& kind = kindDesc(t.kind);
    for (const ImportNote& n : t.notes)
        if (n.line < 1)
            finding("a note without its line");
    if (t.rows.empty())
        return 0;
    const char* needed = t.kind == Kind::Terrestrial ? "centre_frequency" : "frequency";
    EntryRow entry;
    entry.texts[kNameSlot] = "fuzz";
    for (const TransponderRow& row : t.rows) {
        if (!transponderAttribute(kind, row, needed))
            finding("a transponder without its frequency");
        entry.transponders.push_back(row);
    }
    ExportReport report;
    const ImportedTable back = readDvbV5(dvbv5TableText(kind, entry, report), "again");
    if (back.kind != t.kind || back.rows.size() != t.rows.size())
        finding("the written table reads back to other transponders");
    for (size_t i = 0; i < t.rows.size(); ++i)
        if (!sameTransponder(kind, back.rows[i], t.rows[i]))
            finding("transponder " + std::to_string(i) + " changed on the way out and in");
    return 0;
}
