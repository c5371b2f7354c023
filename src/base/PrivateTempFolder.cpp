/*
 * Ties a uniquely named folder to an object: the constructor has the system create it, and the
 * destructor deletes it with its content.
 */
#include "base/PrivateTempFolder.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace velmora {

PrivateTempFolder::PrivateTempFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "velmora-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    buf.push_back('\0');
    // mkdtemp creates the folder with mode 0700 under a name nobody else holds.
    if (!::mkdtemp(buf.data()))
        throw FileError("Cannot create a temporary folder in " + base.string() + ": " + std::strerror(errno));
    m_path = buf.data();
}

PrivateTempFolder::~PrivateTempFolder() {
    std::error_code ec;
    // A failed removal lands in ec and is ignored, rather than thrown out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace velmora
