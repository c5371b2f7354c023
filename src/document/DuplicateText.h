#pragma once

#include "store/CodeTables.h"
#include "store/Kind.h"
#include "store/KindData.h"

#include <string>
#include <vector>

namespace velmora {

// The message after an open that names the transponders repeating another one of their entry
// exactly: each as its entry's name and its frequency and polarization as the grid shows them
// ("Astra 19.2E: 11 494 000 Horizontal"). Empty when there are none. markedInGrid: the window's
// text, which says that the grid marks them.
std::string duplicatesMessage(Kind kind, const KindData& data, const std::vector<DuplicateRow>& duplicates,
                              const CodeTables& codes, bool markedInGrid = false);

} // namespace velmora
