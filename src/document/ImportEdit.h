#pragma once

#include "document/Edit.h"
#include "exchange/ImportPlan.h"

#include <memory>

namespace velmora {

// An import as one step of the undo history ("import 412 transponders"): the plan's new entries
// come in whole (one ReplaceEntriesEdit), the rows for entries already there go into each of them
// (a ReplaceTranspondersEdit each), all in one BatchEdit. Null when the plan adds nothing.
std::unique_ptr<Edit> makeImportEdit(const ImportPlan& plan);

} // namespace velmora
