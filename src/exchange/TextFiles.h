#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Tables and lists are small; anything larger is no such file and is refused before it is read.
inline constexpr uint64_t kMaxTableBytes = uint64_t(64) << 20;

// The bytes of a small text file. Throws FileError naming the file: missing, a folder or another
// non-regular file, unreadable, or larger than kMaxTableBytes.
std::string readTableFile(const std::string& path);

// The text as UTF-8: unchanged when it is UTF-8 already, otherwise read as Windows-1252 (what PC
// programs and older tables write).
std::string asUtf8(std::string_view text);

// The file's name without its folder.
std::string baseName(const std::string& path);

} // namespace velmora
