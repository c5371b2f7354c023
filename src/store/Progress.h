#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace velmora {

// Progress of a reader or writer, once per delivery entry: the kind's label and the entry's name.
// The window shows both in its status bar and lets pending events run.
using ProgressFn = std::function<void(const std::string& label, const std::string& entryName)>;

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// Passes the reports on to inner at most once per interval, the first one at once. A file of
// thousands of entries would otherwise repaint the window thousands of times, which costs more
// than reading the file; a few repaints a second keep it alive. now is the clock (tests set it).
ProgressFn throttleProgress(ProgressFn inner, std::chrono::milliseconds interval,
                            ProgressClock now = &std::chrono::steady_clock::now);

} // namespace velmora
