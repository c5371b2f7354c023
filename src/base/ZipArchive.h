#pragma once

#include "base/Errors.h"

#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace velmora {

// The archive has unpacked as much as one archive may (ZipArchive::kMaxArchiveTotal); the
// entries after it are not unpacked.
class ArchiveBudgetError : public VelmoraError {
public:
    using VelmoraError::VelmoraError;
};

// Read access to a ZIP archive: entry names in archive order and the unpacked bytes of one entry.
// Every failure throws VelmoraError with a text that names the archive (and the entry). A crafted
// archive cannot make the reading run for long: every entry is unpacked at most once per call, no
// entry whose data overlap another's is unpacked at all (a thousand names for one large entry
// would unpack it a thousand times), the archive as a whole unpacks no more than its budget, and a
// stop request (StopRequest) ends an extraction within 64 KiB.
class ZipArchive {
public:
    // An entry that unpacks to more than this is refused, so that a crafted archive (a "zip bomb")
    // cannot fill the disk.
    static constexpr uint64_t kMaxEntrySize = uint64_t(256) << 20;
    // All entries of one archive together: twice the largest entry. An archive of the four tuning
    // files of a receiver unpacks to a small part of it.
    static constexpr uint64_t kMaxArchiveTotal = uint64_t(512) << 20;

    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    size_t entryCount() const;
    std::string entryName(size_t index) const;

    // Writes the unpacked entry to a new file at target. The file must not exist yet (it is never
    // replaced); on any failure, a size above limit included, the partly written file is removed.
    // Throws ArchiveBudgetError when the archive's budget runs out, Stopped on a stop request.
    void extract(size_t index, const std::string& target, uint64_t limit = kMaxEntrySize);
    // Whether the entry's data overlap the data of another entry (then extract refuses it).
    bool overlaps(size_t index) const;
    // Bytes unpacked so far, and what the archive may unpack in all (tests set a smaller budget).
    uint64_t unpacked() const { return m_unpacked; }
    void setBudget(uint64_t bytes) { m_budget = bytes; }

    // The part of an entry name after its last '/' or '\': the only part used as a file name, so
    // that no entry can name a place outside the folder it is extracted into.
    static std::string lastPathComponent(const std::string& entryName);

private:
    void findOverlaps();

    std::string m_path;
    zip* m_zip = nullptr;
    std::vector<bool> m_overlaps; // per entry, from the archive's central directory
    bool m_unchecked = false;     // the directory could not be followed: no entry is unpacked
    uint64_t m_budget = kMaxArchiveTotal;
    uint64_t m_unpacked = 0;
};

} // namespace velmora
