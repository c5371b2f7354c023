// An ".ini" satellite list, bytes in: it reads without harm, each transponder it keeps has a
// frequency, polarization and symbol rate, and the entry name starts with its position.
#include "exchange/IniListReader.h"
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
    const ImportedTable t = readIniList(text, "fuzz.ini");
    const KindDesc& kind = kindDesc(Kind::Satellite);
    for (const TransponderRow& row : t.rows)
        for (const char* a : {"frequency", "polarization", "symbol_rate"})
            if (!transponderAttribute(kind, row, a))
                finding(std::string("a transponder without ") + a);
    if (t.position && t.name.rfind(positionText(*t.position), 0) != 0)
        finding("the name " + t.name + " does not start with its position");
    if (t.position && (*t.position < -1800 || *t.position > 1800))
        finding("position out of range");
    return 0;
}
