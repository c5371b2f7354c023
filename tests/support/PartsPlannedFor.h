#pragma once

#include "base/InParts.h"

// While it lives, long work is cut into parts as on a machine with this many processors, whatever
// this one has.
struct PartsPlannedFor {
    explicit PartsPlannedFor(unsigned processors) { velmora::planPartsForProcessors(processors); }
    ~PartsPlannedFor() { velmora::planPartsForProcessors(0); }
    PartsPlannedFor(const PartsPlannedFor&) = delete;
    PartsPlannedFor& operator=(const PartsPlannedFor&) = delete;
};
