#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Replaces the file at path with bytes so that the old file survives any failure: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then renamed over the
// target. On failure the temporary file is removed and FileError names the file. A target that
// exists but is not a regular file (a device, a pipe) is written directly, never replaced.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace velmora
