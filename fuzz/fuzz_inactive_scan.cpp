// The text scan of inactive transponders, for every kind: any comment text in. A value that is
// not an integer is refused with ConversionError; every "<transponder" tag gives exactly one row.
#include "base/Errors.h"
#include "store/InactiveScan.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t tags = 0;
    for (size_t pos = text.find("<transponder"); pos != std::string_view::npos;
         pos = text.find("<transponder", pos + 1))
        ++tags;
    if (holdsTransponder(text) != (tags > 0))
        std::abort();
    for (Kind kind : kAllKinds) {
        try {
            const std::vector<TransponderRow> rows = scanInactiveComment(kindDesc(kind), text);
            if (rows.size() != tags) {
                std::fprintf(stderr, "velmora fuzz finding: %zu tags gave %zu rows\n", tags, rows.size());
                std::abort();
            }
        } catch (const ConversionError&) {
        }
    }
    return 0;
}
