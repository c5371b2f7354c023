#include "base/StopRequest.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace velmora {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The poll belongs to the thread that set it (the window's); a reader on another thread does
// not run it.
struct Poll {
    std::mutex mutex;
    std::shared_ptr<const std::function<void()>> function;
    std::thread::id owner;
};

Poll& poll() {
    static Poll p;
    return p;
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
    Poll& p = poll();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.function = f ? std::make_shared<const std::function<void()>>(std::move(f)) : nullptr;
    p.owner = std::this_thread::get_id();
}

void StopRequest::check() {
    std::shared_ptr<const std::function<void()>> f;
    {
        Poll& p = poll();
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (p.owner == std::this_thread::get_id())
            f = p.function;
    }
    if (f)
        (*f)();
    if (requested())
        throw Stopped();
}

} // namespace velmora
