#include "base/SafeFile.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

[[noreturn]] void fail(const std::string& path, int err) {
    throw FileError("Cannot write file \"" + path + "\". " + std::strerror(err));
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void writeFileAtomically(const std::string& shownPath, std::string_view bytes) {
    // A target that is a link stays a link: the file it points to is replaced.
    std::string path = shownPath;
    if (char* real = ::realpath(shownPath.c_str(), nullptr)) {
        struct stat link {};
        if (::lstat(shownPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            path = real;
        std::free(real);
    }
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        fail(shownPath, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            fail(shownPath, errno);
        if (!writeAll(fd, bytes)) {
            const int err = errno;
            ::close(fd);
            fail(shownPath, err);
        }
        if (::close(fd) != 0)
            fail(shownPath, errno);
        return;
    }

    const std::string folder = folderOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        fail(shownPath, errno);
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        fail(shownPath, err);
    };
    if (!writeAll(fd, bytes))
        abandon(errno);
    if (::fsync(fd) != 0)
        abandon(errno);
    // The new file keeps the old one's permissions; a new file gets the usual ones.
    mode_t mode = 0666;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        fail(shownPath, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        fail(shownPath, err);
    }
}

}  // namespace velmora
