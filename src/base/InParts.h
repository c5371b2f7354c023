#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <thread>

namespace velmora {

// A long piece of work (reading a long paste, merging it into a large entry) cut into parts that
// run at once, one per processor. Beyond four parts the memory, not the processors, sets the pace
// of such work: more parts only add threads to start.
inline constexpr size_t kMaxParts = 4;

// The processors work is planned for: the machine's, or what a test set with
// planPartsForProcessors(); 0 puts the machine's back.
unsigned processorsForParts();
void planPartsForProcessors(unsigned processors);

// How many parts `amount` of work is cut into so that each has at least `perPart`: 1 to kMaxParts,
// never more than the processors.
inline size_t partsFor(size_t amount, size_t perPart) {
    size_t parts = perPart > 0 ? amount / perPart : 1;
    if (parts > processorsForParts())
        parts = processorsForParts();
    if (parts > kMaxParts)
        parts = kMaxParts;
    return parts < 1 ? 1 : parts;
}

// Runs part(0) … part(parts - 1) at once, part 0 on this thread and each other part on a thread of
// its own, and returns once all are done. A part whose thread cannot be started runs on this thread
// after part 0. Starting the parts allocates nothing beyond the threads, and nothing here throws
// before every part has run; then what the first failing part threw is thrown here.
template <typename Part> void runInParts(size_t parts, Part&& part) {
    if (parts > kMaxParts)
        parts = kMaxParts;
    std::array<std::exception_ptr, kMaxParts> failures;
    auto guarded = [&](size_t p) {
        try {
            part(p);
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    {
        std::array<std::jthread, kMaxParts> workers;
        size_t started = 1;
        for (; started < parts; ++started) {
            try {
                workers[started] = std::jthread(guarded, started);
            } catch (...) {
                break;
            }
        }
        guarded(0);
        for (size_t p = started; p < parts; ++p)
            guarded(p);
    }
    for (size_t p = 0; p < parts; ++p)
        if (failures[p])
            std::rethrow_exception(failures[p]);
}

} // namespace velmora
