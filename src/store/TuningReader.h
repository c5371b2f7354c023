#pragma once

#include "base/Errors.h"
#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <cstdint>
#include <string>

namespace velmora {

struct ReadOutcome {
    KindData data;        // entries in the file's order, first entry and its first transponder current
    std::string encoding; // declared encoding, "UTF-8" when the file declares none
    // Transponders that repeat an earlier one of their entry exactly, where the kind's key is
    // unique: the file opens (the receiver scans them twice), and the user is told.
    std::vector<DuplicateRow> duplicates;
    // The line each row starts on, by identity: entryLines[id - firstEntryId] and the same for
    // transponders (an inactive one: the line of its tag inside the comment). What the check of a
    // file names its findings by.
    int32_t firstEntryId = 0;
    int32_t firstTransponderId = 0;
    std::vector<uint32_t> entryLines;
    std::vector<uint32_t> transponderLines;

    uint32_t entryLine(int32_t id) const { return lineOf(entryLines, id - firstEntryId); }
    uint32_t transponderLine(int32_t id) const { return lineOf(transponderLines, id - firstTransponderId); }

private:
    static uint32_t lineOf(const std::vector<uint32_t>& lines, int64_t at) {
        return at >= 0 && at < static_cast<int64_t>(lines.size()) ? lines[static_cast<size_t>(at)] : 0;
    }
};

// Reads a tuning file of the given kind into fresh tables. The identity counters advance for
// every row added. Throws XmlSyntaxError (not well-formed, missing), ConversionError or
// DuplicateKeyError; nothing outside the returned value is changed but the counters.
// keepText false: the file's text is not kept (KindData::source stays empty), for a reading
// that never saves (velmora-tool info, check, diff); it costs about the file's size less.
ReadOutcome readTuningFile(const KindDesc& kind, const std::string& path, int32_t& entryIds,
                           int32_t& transIds, const ProgressFn& progress = {}, bool keepText = true);

// What the file calls an entry of the kind, in English: "satellite", "cable network", ...
const char* entryNoun(Kind kind);
// A value that failed to convert, in English: "satellites.xml, line 214, satellite 19.2E Astra,
// attribute symbol_rate: '27500x' is not a whole number".
std::string describeValuePlace(const ValuePlace& place);

// The intro comment as the editor shows it: the comment's lines without one empty first and one
// empty last line.
std::vector<std::string> introLines(std::string_view commentText);

} // namespace velmora
