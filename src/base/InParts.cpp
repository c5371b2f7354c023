/*
 * Holds the processor count that work is split by, with a planned count taking precedence over the
 * machine's.
 */
#include "base/InParts.h"

#include <atomic>

namespace velmora {
namespace {

std::atomic<unsigned> plannedProcessors{0};

} // namespace

unsigned processorsForParts() {
    if (const unsigned planned = plannedProcessors.load(std::memory_order_relaxed))
        return planned;
    static const unsigned machine = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when it cannot tell.
    return machine > 0 ? machine : 1;
}

void planPartsForProcessors(unsigned processors) {
    plannedProcessors.store(processors, std::memory_order_relaxed);
}

} // namespace velmora
