#include "base/SafeFile.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

std::string message(const std::string& path, const std::string& reason) {
    return "Cannot write file \"" + path + "\". " + reason;
}

[[noreturn]] void fail(const std::string& path, int err) {
    throw FileError(message(path, std::strerror(err)));
}

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw FileError(message(path, reason));
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string randomSuffix() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string s(6, 'x');
    for (char& c : s)
        c = kChars[device() % (sizeof kChars - 1)];
    return s;
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The names of the extended attributes of a file, the access list among them; empty when the file
// system has none.
bool attributeNames(const std::string& path, std::vector<std::string>& names, int& err) {
    names.clear();
    for (;;) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0) {
            err = errno;
            return err == ENOTSUP;
        }
        std::string list(static_cast<size_t>(size), '\0');
        const ssize_t got = size > 0 ? ::listxattr(path.c_str(), list.data(), list.size()) : 0;
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0) {
            err = errno;
            return false;
        }
        for (size_t at = 0; at < static_cast<size_t>(got);) {
            const size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
}

bool readAttribute(const std::string& path, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = size > 0 ? ::getxattr(path.c_str(), name.c_str(), value.data(), value.size()) : 0;
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value.resize(static_cast<size_t>(got));
        return true;
    }
}

bool attributeIs(int fd, const std::string& name, const std::string& value) {
    std::string now(value.size() + 1, '\0');
    const ssize_t got = ::fgetxattr(fd, name.c_str(), now.data(), now.size());
    return got >= 0 && static_cast<size_t>(got) == value.size() && now.compare(0, value.size(), value) == 0;
}

// A temporary file just made under a hidden name: this save's once it holds the lock and the name
// still leads to it. Another save's clean-up may have opened it between its making and the lock;
// it then either waits for our lock (and leaves it), or took the lock first and removed the name.
// False: the file is gone, make another. A file system without locks has no clean-up to fear.
bool holdFresh(int fd, const std::string& name) {
    if (::flock(fd, LOCK_EX) != 0)
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
    struct stat mine {
    }, named{};
    return ::fstat(fd, &mine) == 0 && mine.st_nlink > 0 && ::stat(name.c_str(), &named) == 0 &&
           named.st_dev == mine.st_dev && named.st_ino == mine.st_ino;
}

// A hidden temporary file of this target that no running save holds: each save keeps an exclusive
// lock on its temporary file until it ends, and the lock goes away with a killed process.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        struct stat named {};
        // Under the lock, the name must still be the file that was locked.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || ::geteuid() == 0) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

SaveSystemCalls& saveSystemCalls() {
    static SaveSystemCalls calls;
    return calls;
}

std::string temporaryNamePrefix(const std::string& baseName) {
    // FNV-1a: the same target always gives the same prefix, another target almost never does.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : baseName) {
        hash ^= c;
        hash *= 16777619u;
    }
    char text[24];
    std::snprintf(text, sizeof text, ".velmora-%08x-", hash);
    return text;
}

SafeFileWriter::SafeFileWriter(const std::string& shownPath) : m_shown(shownPath), m_path(shownPath) {
    struct stat link {};
    if (::lstat(shownPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link stays a link: the file it points to is replaced. A link to nothing is refused,
        // because replacing it would put a plain file where the link was.
        char* real = ::realpath(shownPath.c_str(), nullptr);
        if (!real && errno == ELOOP)
            fail(shownPath, "It is a symbolic link that leads round in a loop.");
        if (!real)
            fail(shownPath, "It is a symbolic link to a file that does not exist.");
        m_path = real;
        std::free(real);
    }
    m_exists = ::stat(m_path.c_str(), &m_old) == 0;
    if (!m_exists && errno != ENOENT)
        fail(shownPath, errno);
    if (m_exists) {
        if (S_ISDIR(m_old.st_mode))
            fail(shownPath, EISDIR);
        if (!S_ISREG(m_old.st_mode))
            fail(shownPath, "It is not a regular file (a pipe, a device or a socket), so it is left alone.");
        if (::faccessat(AT_FDCWD, m_path.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM)
                fail(shownPath, "The file is read-only.");
            fail(shownPath, errno);
        }
        if (m_old.st_nlink > 1)
            fail(shownPath, "The file has " + std::to_string(m_old.st_nlink) +
                                " hard links, which a save would separate; it is left as it is. Save it "
                                "under another name.");
    }

    m_folder = folderOf(m_path);
    m_prefix = temporaryNamePrefix(baseOf(m_path));
    removeStaleTemporaries(m_folder, m_prefix);

    // An unnamed file needs /proc to get a name at the end.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const SaveSystemCalls& calls = saveSystemCalls();
        const int flags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
        m_fd = calls.openUnnamed ? calls.openUnnamed(m_folder.c_str(), flags, 0600)
                                 : ::open(m_folder.c_str(), flags, 0600);
        if (m_fd >= 0) {
            m_unnamed = true;
            // Nobody else can reach an unnamed file; the lock is for the name it gets at the end.
            ::flock(m_fd, LOCK_EX | LOCK_NB);
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            fail(shownPath, errno);
        }
    }
    for (int attempt = 0; m_fd < 0; ++attempt) {
        if (attempt == 100)
            fail(shownPath, "Another program keeps removing its temporary files.");
        std::string tmp = m_folder + "/" + m_prefix + "XXXXXX";
        const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0)
            fail(shownPath, errno);
        if (holdFresh(fd, tmp)) {
            m_fd = fd;
            m_tmp = tmp;
        } else {
            ::close(fd);
        }
    }
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

void SafeFileWriter::discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tmp.empty())
        ::unlink(m_tmp.c_str());
    m_tmp.clear();
}

void SafeFileWriter::abandon(int err) {
    discard();
    fail(m_shown, err);
}

void SafeFileWriter::abandon(const std::string& reason) {
    discard();
    fail(m_shown, reason);
}

void SafeFileWriter::write(std::string_view bytes) {
    if (m_fd < 0)
        fail(m_shown, EBADF);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Gives the unnamed file a hidden name beside the target; only a rename can replace a file.
void SafeFileWriter::linkUnnamed() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tmp = m_folder + "/" + m_prefix + randomSuffix();
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_tmp = tmp;
            return;
        }
        if (errno != EEXIST)
            abandon(errno);
    }
    abandon(EEXIST);
}

void SafeFileWriter::commit() {
    if (m_fd < 0)
        fail(m_shown, EBADF);
    // The new file keeps the old one's owner, group, permissions, access list and extended
    // attributes; a new file gets the usual ones. The owner goes first: changing it clears
    // set-user-ID bits. The access list comes after the mode, which would otherwise set its mask.
    mode_t mode = 0666;
    if (m_exists) {
        struct stat now {};
        if (::fstat(m_fd, &now) != 0)
            abandon(errno);
        if ((now.st_uid != m_old.st_uid || now.st_gid != m_old.st_gid) &&
            ::fchown(m_fd, m_old.st_uid, m_old.st_gid) != 0)
            abandon("Its owner or group could not be kept (" + std::string(std::strerror(errno)) +
                    "), so it is left as it is.");
        mode = m_old.st_mode & 07777;
        // An access list the folder's default gave the new file is not the old file's.
        if (::fremovexattr(m_fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
            abandon(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    setMode(mode);
    if (m_exists)
        keepAttributes();
    if (::fsync(m_fd) != 0)
        abandon(errno);
    if (m_unnamed)
        linkUnnamed();
    if (::rename(m_tmp.c_str(), m_path.c_str()) != 0)
        abandon(errno);
    m_tmp.clear();
    ::close(m_fd);
    m_fd = -1;
    // The rename is an entry of the folder: flushing the folder makes the new name survive a
    // power cut. File systems that cannot flush a folder say EINVAL; they have nothing to flush.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const int rc = ::fsync(dir);
        const int err = errno;
        ::close(dir);
        if (rc != 0 && err != EINVAL && err != EROFS)
            fail(m_shown, "The file was replaced, but the folder could not be flushed to disk: " +
                              std::string(std::strerror(err)) + ".");
    }
}

// A file system without modes says so (ENOSYS through FUSE, EPERM from the kernel's FAT for
// a mode it cannot hold); the save goes on when what the new file has grants nothing more than the
// mode asked for. The old file, on the same file system, had no other mode either.
void SafeFileWriter::setMode(mode_t mode) {
    const SaveSystemCalls& calls = saveSystemCalls();
    if ((calls.fchmod ? calls.fchmod(m_fd, mode) : ::fchmod(m_fd, mode)) == 0)
        return;
    const int err = errno;
    if (err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP && err != EPERM)
        abandon(err);
    struct stat now {};
    if (::fstat(m_fd, &now) != 0)
        abandon(errno);
    if ((now.st_mode & 07777 & ~mode) != 0)
        abandon("Its permissions could not be kept (" + std::string(std::strerror(err)) +
                "), and the new file would grant more than the old one; it is left as it is.");
}

// Every attribute the old file has, its access list included, is the new file's before the
// rename. One that cannot be copied ends the save: the file would lose a right or gain one.
void SafeFileWriter::keepAttributes() {
    std::vector<std::string> names;
    int err = 0;
    if (!attributeNames(m_path, names, err))
        abandon("Its extended attributes could not be read (" + std::string(std::strerror(err)) +
                "), so it is left as it is.");
    std::string value;
    for (const std::string& name : names) {
        if (!readAttribute(m_path, name, value)) {
            if (errno == ENODATA)
                continue; // removed in between
            abandon("Its extended attribute " + name + " could not be read (" + std::strerror(errno) +
                    "), so it is left as it is.");
        }
        // The same value already there (a security label the folder gives) needs no copy.
        if (attributeIs(m_fd, name, value))
            continue;
        const SaveSystemCalls& calls = saveSystemCalls();
        if ((calls.fsetxattr ? calls.fsetxattr(m_fd, name.c_str(), value.data(), value.size(), 0)
                             : ::fsetxattr(m_fd, name.c_str(), value.data(), value.size(), 0)) != 0) {
            const std::string what =
                name == kAccessList ? std::string("access list (ACL)") : "extended attribute " + name;
            abandon("Its " + what + " could not be kept (" + std::strerror(errno) +
                    "), so it is left as it is rather than saved with other access rights.");
        }
    }
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    SafeFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace velmora
