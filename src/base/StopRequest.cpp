#include "base/StopRequest.h"

#include <atomic>
#include <utility>

namespace velmora {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

std::function<void()>& poll() {
    static std::function<void()> f;
    return f;
}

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

void StopRequest::setPoll(std::function<void()> f) {
    poll() = std::move(f);
}

void StopRequest::check() {
    if (poll())
        poll()();
    if (requested())
        throw Stopped();
}

} // namespace velmora
