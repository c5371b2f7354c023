// Explanation.xml, bytes in, through the same loader the program runs at start: whatever the file
// holds, the loader reports problems through its message sink and never throws, every table row
// keeps a name within its column size, and looking codes up works on whatever was read.
#include "FuzzFolder.h"
#include "store/CodeTables.h"
#include "store/Values.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string path = folder.write("Explanation.xml", data, size);
    CodeTables tables;
    std::vector<std::string> reports;
    loadExplanation(
        path, tables, [&](const std::string& text) { reports.push_back(text); },
        [](const char* entry) { return std::string(entry); });
    // One message at most per section and per parameter table.
    if (reports.size() > 4 + static_cast<size_t>(codeTableCount())) {
        std::fprintf(stderr, "velmora fuzz finding: %zu reports\n", reports.size());
        std::abort();
    }
    for (int i = 0; i < codeTableCount(); ++i) {
        const auto id = static_cast<CodeTableId>(i);
        const CodeTable& table = tables[id];
        for (const CodeRow& row : table.rows) {
            if (charCount(row.name) > static_cast<size_t>(table.nameSize))
                std::abort();
            const std::string shown = tables.lookup(id, row.value, 8);
            if (charCount(shown) > 8)
                std::abort();
        }
    }
    return 0;
}
