#include "base/PrivateTempFolder.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kPrefix = "velmora-";
constexpr const char* kLockName = ".in-use";
constexpr time_t kUnlockedAge = 60 * 60;

std::string temporaryBase() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : base.string();
}

// A name mkdtemp gives from "velmora-XXXXXX".
bool isFolderName(const std::string& name) {
    const size_t prefix = std::strlen(kPrefix);
    return name.size() == prefix + 6 && name.compare(0, prefix, kPrefix) == 0;
}

} // namespace

PrivateTempFolder::PrivateTempFolder() {
    const std::string base = temporaryBase();
    std::string pattern = base + "/" + kPrefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp creates the folder with mode 0700 under a name nobody else holds.
    if (!::mkdtemp(buf.data()))
        throw FileError("Cannot create a temporary folder in " + base + ": " + std::strerror(errno));
    m_path = buf.data();
    // The lock says "in use" to the next start's clean-up; without it the folder would only look
    // abandoned once it is an hour old.
    // It is locked under another name first: a clean-up that found it unlocked would take the
    // folder for a dead one.
    const std::string locking = m_path + "/.locking";
    m_lock = ::open(locking.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        ::rename(locking.c_str(), (m_path + "/" + kLockName).c_str());
}

PrivateTempFolder::~PrivateTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    if (m_lock >= 0)
        ::close(m_lock);
}

int PrivateTempFolder::removeAbandoned() {
    return removeAbandoned(temporaryBase());
}

int PrivateTempFolder::removeAbandoned(const std::string& base) {
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> abandoned;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!isFolderName(name))
            continue;
        struct stat st {};
        // Only a real folder of this user, never a link someone put there.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const std::string lockPath = base + "/" + name + "/" + kLockName;
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            // A running program holds the lock; a dead one's lock went with it.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                abandoned.push_back(name);
            ::close(fd);
        } else if (errno == ENOENT && now - st.st_mtime > kUnlockedAge) {
            abandoned.push_back(name);
        }
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : abandoned) {
        std::error_code ec;
        if (std::filesystem::remove_all(base + "/" + name, ec) > 0 && !ec)
            ++removed;
    }
    return removed;
}

} // namespace velmora
