#pragma once

#include <functional>
#include <string>

namespace velmora {

// Progress of a reader or writer, once per delivery entry: the kind's label and the entry's name.
// The window shows both in its status bar and lets pending events run.
using ProgressFn = std::function<void(const std::string& label, const std::string& entryName)>;

}  // namespace velmora
