#pragma once

#include "compare/Merge.h"
#include "document/Edit.h"

#include <memory>

namespace velmora {

// The takes of a merge plan as one step of the undo history: the entries it adds or removes, the
// fields it changes (SaveEntryEdit) and per entry the transponders it adds, replaces and removes
// (ReplaceTranspondersEdit), held together by a BatchEdit with the given text. Null when the plan
// takes nothing. A take that would give an entry the same transponder twice refuses the whole step
// (DuplicateKeyError) with the tables as they were.
std::unique_ptr<Edit> mergeEdit(const MergePlan& plan, StepText text);

} // namespace velmora
