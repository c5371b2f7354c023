#include "store/Progress.h"

#include <memory>
#include <optional>

namespace velmora {

ProgressFn throttleProgress(ProgressFn inner, std::chrono::milliseconds interval, ProgressClock now) {
    if (!inner)
        return {};
    // The copies of a ProgressFn share the time of the last report passed on.
    auto last = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [inner = std::move(inner), interval, now = std::move(now), last](const std::string& label,
                                                                            const std::string& entryName) {
        const auto t = now();
        if (*last && t - **last < interval)
            return;
        *last = t;
        inner(label, entryName);
    };
}

} // namespace velmora
