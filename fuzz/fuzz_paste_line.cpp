// The clipboard text pasted into an entry of every kind: lines are recognised, parsed and added
// one by one. A line that cannot be added stops the paste with the program's own error; the rows
// added before it stay, and the entry's count always matches its transponders.
#include "base/Errors.h"
#include "clipboard/TransponderLine.h"
#include "store/TuningTables.h"

#include <cstdlib>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<TransponderLineParts> lines = recogniseTransponderLines(text);
    for (Kind kind : kAllKinds) {
        for (const TransponderLineParts& line : lines) {
            try {
                (void)parseTransponderLine(kindDesc(kind), line);
            } catch (const ConversionError&) {
            } catch (const VelmoraError&) {
                // A line of another kind is refused with the program's own message.
            }
        }
        TuningTables dm;
        EntryRow entry = dm.newEntry(kind);
        entry.texts[kNameSlot] = "fuzz";
        const int index = dm.insertEntry(kind, std::move(entry));
        const PasteResult result = pasteTransponders(dm, kind, index, text);
        const EntryRow& filled = dm.data(kind).entries[index];
        if (result.recognised != static_cast<int>(lines.size()) || result.added > result.recognised ||
            filled.transponders.size() != static_cast<size_t>(result.added) || filled.count != result.added ||
            (result.added < result.recognised) == result.error.empty() || !dm.isConnected())
            std::abort();
    }
    return 0;
}
