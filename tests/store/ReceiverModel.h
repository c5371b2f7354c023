#pragma once

#include "store/Kind.h"

#include <string>
#include <vector>

namespace velmora::test {

// What the receiver makes of a tuning file: its own reader fills a missing transponder attribute
// with a default of its own (often not 0) and skips a transponder that lacks one it needs, so two
// files tune the same exactly when this model reads the same from both. Each entry is one line
// with its attributes, then its transponders as lines with every tuning value, sorted.
struct ReceiverEntry {
    std::string attributes;
    std::vector<std::string> transponders;
    bool operator==(const ReceiverEntry&) const = default;
    bool operator<(const ReceiverEntry& o) const {
        return attributes != o.attributes ? attributes < o.attributes : transponders < o.transponders;
    }
};

// The entries of the file, sorted. Throws std::runtime_error when the file is not XML.
std::vector<ReceiverEntry> readAsReceiver(Kind kind, const std::string& path);

// Every word (run of letters and digits) of every comment in the file, the generated-by comment
// left out.
std::vector<std::string> commentWords(const std::string& path);

} // namespace velmora::test
