#include "store/Progress.h"

#include <gtest/gtest.h>
#include <vector>

using namespace velmora;
using namespace std::chrono_literals;

// Only reports at least the interval after the last one passed on get through; the first always does.
TEST(Progress, ThrottlePassesTheFirstReportAndThenOnePerInterval) {
    std::chrono::steady_clock::time_point clock{};
    std::vector<std::string> passed;
    const ProgressFn throttled = throttleProgress(
        [&](const std::string& label, const std::string& name) { passed.push_back(label + name); }, 100ms,
        [&] { return clock; });
    const struct {
        int atMs;
        const char* name;
    } reports[] = {{0, "a"},   {10, "b"},  {99, "c"},  {100, "d"},
                   {150, "e"}, {199, "f"}, {260, "g"}, {261, "h"}};
    for (const auto& r : reports) {
        clock = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(r.atMs);
        throttled("sat:", r.name);
    }
    EXPECT_EQ(passed, (std::vector<std::string>{"sat:a", "sat:d", "sat:g"}));

    // A copy of the function (as the reader keeps one) shares the time of the last report.
    const ProgressFn copy = throttled;
    copy("sat:", "i");
    EXPECT_EQ(passed.size(), 3u);
    EXPECT_FALSE(throttleProgress({}, 100ms));
}
