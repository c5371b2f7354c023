#pragma once

#include "check/Finding.h"
#include "store/Kind.h"
#include "store/KindData.h"

#include <vector>

namespace velmora {

// Applies the fixes of the findings (all of one kind's tables) to the tables in one go, the way
// velmora-tool writes a fixed copy: values set, copies deleted, then entries and transponders put
// back in order. Findings without a fix, and unsafe ones when safeOnly, are left; so is a fix
// whose row is gone (an earlier fix deleted it). Returns the findings whose fix was applied, in
// their order.
std::vector<Finding> applyFixes(const KindDesc& kind, KindData& data, const std::vector<Finding>& findings,
                                bool safeOnly);

} // namespace velmora
