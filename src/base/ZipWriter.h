#pragma once

#include "base/PrivateTempFolder.h"

#include <string>

struct zip;

namespace velmora {

// Writes a new ZIP archive in one piece: entries are added from files, and commit() replaces the
// file at the target path only once the whole archive is built (through SafeFileWriter, so that
// the old file survives any failure). Without a commit the target stays as it was. Every failure
// throws VelmoraError (FileError for the target) with a text that names the archive.
class ZipWriter {
public:
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds the bytes of the file at source (copied at once: source may go afterwards) as a
    // compressed entry under entryName.
    void addFile(const std::string& entryName, const std::string& source);
    // Adds a folder entry (a name that ends with '/').
    void addFolder(const std::string& entryName);
    void commit();

private:
    [[noreturn]] void fail(const std::string& why) const;

    std::string m_path;
    PrivateTempFolder m_work;
    std::string m_built;
    zip* m_zip = nullptr;
    size_t m_copies = 0;
};

} // namespace velmora
