#include "base/StopRequest.h"

#include <atomic>

namespace velmora {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

void StopRequest::request() noexcept {
    g_requested.store(true, std::memory_order_relaxed);
}

void StopRequest::clear() noexcept {
    g_requested.store(false, std::memory_order_relaxed);
}

bool StopRequest::requested() noexcept {
    return g_requested.load(std::memory_order_relaxed);
}

void StopRequest::check() {
    if (requested())
        throw Stopped();
}

} // namespace velmora
