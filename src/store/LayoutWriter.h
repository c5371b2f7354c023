#pragma once

#include "store/Kind.h"
#include "store/KindData.h"
#include "store/Progress.h"

#include <functional>
#include <string>

namespace velmora {

// Makes the text of a kind that was read from a file (data.source set) in that file's layout:
// every part nobody changed is the file's own text, byte for byte; a changed row is written in
// the layout of its own line, an added row in that of its neighbours; the program's generated-by
// comment replaces its earlier one in place or is added once behind the root. lineDone is called
// at line ends, where the text may be handed on. Returns false (and writes nothing) when the
// file's text cannot carry the data, so that the caller writes the program's own layout.
bool makeTextInFileLayout(const KindDesc& kind, KindData& data, const std::string& encoding,
                          const std::string& generatedBy, const ProgressFn& progress, std::string& out,
                          const std::function<void()>& lineDone);

// True when a save of data in this encoding keeps the file's byte-order mark (or its absence).
bool keepsByteOrderMark(const KindData& data, const std::string& encoding);

} // namespace velmora
