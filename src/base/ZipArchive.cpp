/*
 * Opens a ZIP archive through libzip and copies single entries out to new files. One read-only
 * handle, opened by the constructor and given up by the destructor, serves every call in between.
 * Extraction first fetches the entry's name for its error texts, then checks the declared size,
 * opens the entry and creates the target, so a refusal at an early step leaves no file behind.
 */
#include "base/ZipArchive.h"

#include "base/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace velmora {
namespace {

std::string libzipText(zip_error_t* error) {
    return zip_error_strerror(error);
}

} // namespace

ZipArchive::ZipArchive(const std::string& path) : m_path(path) {
    int code = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text is copied into a string before zip_error_fini, which frees the memory
        // zip_error_strerror may point to.
        const std::string text = "Cannot open the archive " + path + ": " + libzipText(&error);
        zip_error_fini(&error);
        throw VelmoraError(text);
    }
}

ZipArchive::~ZipArchive() {
    // Discarding closes the archive without writing anything back.
    if (m_zip)
        zip_discard(m_zip);
}

size_t ZipArchive::entryCount() const {
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    return n < 0 ? 0 : static_cast<size_t>(n);
}

std::string ZipArchive::entryName(size_t index) const {
    const char* name = zip_get_name(m_zip, index, ZIP_FL_ENC_GUESS);
    if (!name)
        throw VelmoraError("Cannot read the archive " + m_path + ": " + libzipText(zip_get_error(m_zip)));
    return name;
}

std::string ZipArchive::lastPathComponent(const std::string& entryName) {
    const size_t cut = entryName.find_last_of("/\\");
    // "a/b\c.txt" gives "c.txt"; a folder entry such as "a/" gives an empty string.
    return cut == std::string::npos ? entryName : entryName.substr(cut + 1);
}

void ZipArchive::extract(size_t index, const std::string& target, uint64_t limit) const {
    const std::string name = entryName(index);
    auto fail = [&](const std::string& why) -> VelmoraError {
        return VelmoraError("Cannot extract " + name + " from the archive " + m_path + ": " + why);
    };
    const std::string tooLarge = "the entry unpacks to more than " + std::to_string(limit >> 20) + " MiB";

    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a recorded size passes here and is held to the limit by the copy loop.
    if (zip_stat_index(m_zip, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > limit)
        throw fail(tooLarge);

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(m_zip, index, 0), zip_fclose);
    if (!in)
        throw fail(libzipText(zip_get_error(m_zip)));

    // O_EXCL makes an existing target fail here, so the unlink calls below only concern a file
    // created by this call.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fail(std::string(std::strerror(errno)) + " (" + target + ")");
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(target.c_str());
        throw fail(why);
    };

    // The declared size can lie: the bytes are counted as they come.
    char buffer[64 * 1024];
    uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
        if (got < 0)
            abandon(libzipText(zip_file_get_error(in.get())));
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
        // Checked before the write, so the file never grows past the limit; exactly limit bytes
        // are still accepted.
        if (total > limit)
            abandon(tooLarge);
        // write may take less than it is offered: of 65536 bytes it may take 40000, and the next
        // round offers the remaining 25536.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(got - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                abandon(std::strerror(errno));
            }
            done += w;
        }
    }
    if (::close(fd) != 0) {
        ::unlink(target.c_str());
        throw fail(std::strerror(errno));
    }
}

} // namespace velmora
