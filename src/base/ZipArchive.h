#pragma once

#include <cstdint>
#include <string>

struct zip;

namespace velmora {

// Read access to a ZIP archive: entry names in archive order and the unpacked bytes of one entry.
// Every failure throws VelmoraError with a text that names the archive (and the entry).
class ZipArchive {
public:
    // An entry that unpacks to more than this is refused, so that a crafted archive (a "zip bomb")
    // cannot fill the disk.
    static constexpr uint64_t kMaxEntrySize = uint64_t(256) << 20;

    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    size_t entryCount() const;
    std::string entryName(size_t index) const;

    // Writes the unpacked entry to a new file at target. The file must not exist yet (it is never
    // replaced); on any failure, a size above limit included, the partly written file is removed.
    void extract(size_t index, const std::string& target, uint64_t limit = kMaxEntrySize) const;

    // The part of an entry name after its last '/' or '\': the only part used as a file name, so
    // that no entry can name a place outside the folder it is extracted into.
    static std::string lastPathComponent(const std::string& entryName);

private:
    std::string m_path;
    zip* m_zip = nullptr;
};

} // namespace velmora
