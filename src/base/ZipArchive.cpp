/*
 * Opens a ZIP archive through libzip and unpacks single entries to new files. The constructor also
 * walks the central directory with plain reads, because the overlap check needs the byte range of
 * each entry; the result is one flag per entry, which extract() looks at first. extract() then
 * tests the declared size, opens the entry, creates the target and copies in pieces of 64 KiB,
 * counting the real bytes. m_unpacked is shared by all extractions of one object, so what a call
 * may write depends on the calls before it.
 */
#include "base/ZipArchive.h"

#include "base/Errors.h"
#include "base/StopRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace velmora {
namespace {

std::string libzipText(zip_error_t* error) {
    return zip_error_strerror(error);
}

// Builds the number from the highest byte down, so the result does not depend on the machine's
// byte order: the bytes 50 4b 05 06 give 0x06054b50. The caller must have made sure that all the
// bytes are there.
uint64_t little(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

bool readAt(int fd, std::vector<unsigned char>& out, uint64_t offset, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file: a range that runs past it counts as a failure, never as a
        // short result.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Where each entry's data lie in the archive: from its local header to the end of its compressed
// bytes, in the order of the central directory (libzip's order). Empty when the directory cannot
// be followed; libzip has read it already, so that does not happen with an archive it opened.
struct Span {
    uint64_t begin = 0;
    uint64_t end = 0;
    size_t index = 0;
};

std::vector<Span> entrySpans(int fd, uint64_t fileSize) {
    std::vector<unsigned char> b;
    // The end of central directory record: 22 bytes and a comment of up to 65535.
    const uint64_t tail = std::min<uint64_t>(fileSize, 22 + 65535);
    if (tail < 22 || !readAt(fd, b, fileSize - tail, static_cast<size_t>(tail)))
        return {};
    size_t eocd = std::string::npos;
    // Starts at the last place where 22 bytes still fit and goes backwards, so the record nearest
    // the end of the file wins.
    for (size_t i = b.size() - 22 + 1; i-- > 0;)
        if (little(&b[i], 4) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd == std::string::npos)
        return {};
    // Turns the place in the buffer into one in the file: of 100000 bytes the buffer holds the
    // last 65557, so a record at 65535 lies at 34443 + 65535 = 99978.
    const uint64_t eocdAt = fileSize - tail + eocd;
    uint64_t count = little(&b[eocd + 10], 2);
    uint64_t cdSize = little(&b[eocd + 12], 4);
    uint64_t cdOffset = little(&b[eocd + 16], 4);
    if (count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) {
        // ZIP64: the locator just before the record points at the larger record.
        std::vector<unsigned char> l;
        if (eocdAt < 20 || !readAt(fd, l, eocdAt - 20, 20) || little(&l[0], 4) != 0x07064b50)
            return {};
        const uint64_t at = little(&l[8], 8);
        std::vector<unsigned char> r;
        if (!readAt(fd, r, at, 56) || little(&r[0], 4) != 0x06064b50)
            return {};
        count = little(&r[32], 8);
        cdSize = little(&r[40], 8);
        cdOffset = little(&r[48], 8);
    }
    // A directory entry takes at least 46 bytes: a count it cannot hold is a lie.
    if (cdSize > fileSize || cdOffset > fileSize - cdSize || count > cdSize / 46)
        return {};
    std::vector<unsigned char> cd;
    if (!readAt(fd, cd, cdOffset, static_cast<size_t>(cdSize)))
        return {};
    std::vector<Span> spans;
    size_t p = 0;
    std::vector<unsigned char> local;
    for (uint64_t i = 0; i < count; ++i) {
        if (p + 46 > cd.size() || little(&cd[p], 4) != 0x02014b50)
            return {};
        uint64_t compressed = little(&cd[p + 20], 4);
        uint64_t size = little(&cd[p + 24], 4);
        const size_t nameLength = static_cast<size_t>(little(&cd[p + 28], 2));
        const size_t extraLength = static_cast<size_t>(little(&cd[p + 30], 2));
        const size_t commentLength = static_cast<size_t>(little(&cd[p + 32], 2));
        uint64_t offset = little(&cd[p + 42], 4);
        const size_t extra = p + 46 + nameLength;
        if (extra + extraLength + commentLength > cd.size())
            return {};
        // The ZIP64 extra field holds the fields that did not fit, in this order.
        for (size_t e = extra; e + 4 <= extra + extraLength;) {
            const uint64_t id = little(&cd[e], 2);
            const size_t length = static_cast<size_t>(little(&cd[e + 2], 2));
            if (e + 4 + length > extra + extraLength)
                break;
            if (id == 0x0001) {
                size_t f = e + 4;
                // Only a field that is full in the 32-bit record takes 8 bytes here, and f moves
                // on only then. With just the offset at 0xFFFFFFFF, the first 8 bytes are the
                // offset.
                auto take = [&](uint64_t& field) {
                    if (field == 0xFFFFFFFF && f + 8 <= e + 4 + length) {
                        field = little(&cd[f], 8);
                        f += 8;
                    }
                };
                take(size);
                take(compressed);
                take(offset);
            }
            e += 4 + length;
        }
        // The local header's own name and extra field lengths decide where the data start.
        if (offset > fileSize || !readAt(fd, local, offset, 30) || little(&local[0], 4) != 0x04034b50)
            return {};
        const uint64_t begin = offset;
        // 30 is the fixed part of the local header: with a 9-byte name, no extra field and 100
        // compressed bytes, an entry at 0 ends at 139.
        const uint64_t end = offset + 30 + little(&local[26], 2) + little(&local[28], 2) + compressed;
        spans.push_back({begin, end, static_cast<size_t>(i)});
        p = extra + extraLength + commentLength;
    }
    return spans;
}

} // namespace

ZipArchive::ZipArchive(const std::string& path) : m_path(path) {
    int code = 0;
    m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string text = "Cannot open the archive " + path + ": " + libzipText(&error);
        zip_error_fini(&error);
        throw VelmoraError(text);
    }
    findOverlaps();
}

// Runs once libzip has the archive open, since the flags are sized by its entry count. A failed
// open or fstat leaves spans empty, which for an archive with entries ends in the unchecked case
// below.
void ZipArchive::findOverlaps() {
    m_overlaps.assign(entryCount(), false);
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    std::vector<Span> spans;
    if (fd >= 0 && ::fstat(fd, &st) == 0)
        spans = entrySpans(fd, static_cast<uint64_t>(st.st_size));
    if (fd >= 0)
        ::close(fd);
    if (spans.size() != m_overlaps.size()) {
        // A directory that libzip reads and this walk does not: nothing is known about overlaps,
        // so no entry is unpacked.
        m_overlaps.assign(m_overlaps.size(), true);
        m_unchecked = true;
        return;
    }
    // Sorted by their start, each span is compared with the furthest end before it.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    // For the spans 0-100, 50-60 and 70-80 the furthest end stays 100, so the second and third are
    // each marked together with the first. A span that begins exactly at the furthest end is no
    // overlap.
    uint64_t furthest = 0;
    size_t furthestIndex = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (i > 0 && spans[i].begin < furthest) {
            m_overlaps[spans[i].index] = true;
            m_overlaps[furthestIndex] = true;
        }
        if (i == 0 || spans[i].end > furthest) {
            furthest = spans[i].end;
            furthestIndex = spans[i].index;
        }
    }
}

bool ZipArchive::overlaps(size_t index) const {
    return index < m_overlaps.size() && m_overlaps[index];
}

ZipArchive::~ZipArchive() {
    if (m_zip)
        zip_discard(m_zip);
}

size_t ZipArchive::entryCount() const {
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    return n < 0 ? 0 : static_cast<size_t>(n);
}

// libzip returns null for an index outside the archive, so a bad index ends here with an
// exception. extract() relies on that, as overlaps() answers false for such an index.
std::string ZipArchive::entryName(size_t index) const {
    const char* name = zip_get_name(m_zip, index, ZIP_FL_ENC_GUESS);
    if (!name)
        throw VelmoraError("Cannot read the archive " + m_path + ": " + libzipText(zip_get_error(m_zip)));
    return name;
}

// Cuts at either separator, whatever the platform: "a/b\c.ini" gives "c.ini", and a folder name
// such as "a/" gives the empty text.
std::string ZipArchive::lastPathComponent(const std::string& entryName) {
    const size_t cut = entryName.find_last_of("/\\");
    return cut == std::string::npos ? entryName : entryName.substr(cut + 1);
}

void ZipArchive::extract(size_t index, const std::string& target, uint64_t limit) {
    const std::string name = entryName(index);
    auto fail = [&](const std::string& why) -> VelmoraError {
        return VelmoraError("Cannot extract " + name + " from the archive " + m_path + ": " + why);
    };
    if (overlaps(index))
        throw fail(m_unchecked
                       ? "the archive's directory cannot be followed to its data, so no entry is unpacked"
                       : "its data overlap the data of another entry, so it is not unpacked");
    const std::string tooLarge = "the entry unpacks to more than " + std::to_string(limit >> 20) + " MiB";
    // Compared first because the subtraction is unsigned and would wrap if the budget were below
    // what is already unpacked. With 512 MiB allowed and 400 used, 112 are left: an entry of 200
    // MiB passes its own limit of 256 but raises ArchiveBudgetError.
    const uint64_t left = m_budget > m_unpacked ? m_budget - m_unpacked : 0;
    const std::string overBudget = "Cannot extract " + name + " from the archive " + m_path +
                                   ": the archive unpacks to more than " + std::to_string(m_budget >> 20) +
                                   " MiB in all";

    zip_stat_t st;
    zip_stat_init(&st);
    // A declared size that is already too large is refused before the target is created; where
    // none is known, the count in the loop decides.
    if (zip_stat_index(m_zip, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (st.size > limit)
            throw fail(tooLarge);
        if (st.size > left)
            throw ArchiveBudgetError(overBudget);
    }

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(m_zip, index, 0), zip_fclose);
    if (!in)
        throw fail(libzipText(zip_get_error(m_zip)));

    // O_EXCL makes this fail if the name exists, so the unlink calls below remove a file that this
    // call made.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fail(std::string(std::strerror(errno)) + " (" + target + ")");
    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(target.c_str());
        throw fail(why);
    };

    // The declared size can lie: the bytes are counted as they come, against the entry's limit and
    // what is left of the archive's budget.
    char buffer[64 * 1024];
    uint64_t total = 0;
    for (;;) {
        // The check may throw Stopped or whatever the poll throws, so everything is caught, the
        // partial file removed and the same exception passed on.
        try {
            StopRequest::check();
        } catch (...) {
            ::close(fd);
            ::unlink(target.c_str());
            throw;
        }
        const zip_int64_t got = zip_fread(in.get(), buffer, sizeof buffer);
        if (got < 0)
            abandon(libzipText(zip_file_get_error(in.get())));
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
        // Counted before the limits are tested, so the bytes of an entry that is then given up
        // still use the budget.
        m_unpacked += static_cast<uint64_t>(got);
        if (total > limit)
            abandon(tooLarge);
        if (total > left) {
            ::close(fd);
            ::unlink(target.c_str());
            throw ArchiveBudgetError(overBudget);
        }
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
    // Some file systems report a failed write only at close, so the file counts as complete only
    // after this succeeds.
    if (::close(fd) != 0) {
        ::unlink(target.c_str());
        throw fail(std::strerror(errno));
    }
}

} // namespace velmora
