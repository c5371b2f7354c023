#pragma once

#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <cstdint>
#include <string>

namespace velmora {

struct ReadOutcome {
    KindData data;         // entries in sort order, first entry and its first transponder current
    std::string encoding;  // declared encoding, "UTF-8" when the file declares none
};

// Reads a tuning file of the given kind into fresh tables. The identity counters advance for
// every row added. Throws XmlSyntaxError (not well-formed, missing), ConversionError or
// DuplicateKeyError; nothing outside the returned value is changed but the counters.
ReadOutcome readTuningFile(const KindDesc& kind, const std::string& path, int32_t& entryIds, int32_t& transIds,
                           const ProgressFn& progress = {});

// The intro comment as the editor shows it: the comment's lines without one empty first and one
// empty last line.
std::vector<std::string> introLines(std::string_view commentText);

}  // namespace velmora
