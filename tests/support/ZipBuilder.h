#pragma once

// Builds small ZIP archives for tests, so that no binary archives need to be kept as fixtures.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace velmora::test {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

inline void writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        throw std::runtime_error("cannot create " + path);
    for (const ZipEntry& e : entries) {
        // libzip keeps the pointer until zip_close; the vector outlives that call.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        if (!src || zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error("cannot add " + e.name);
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace velmora::test
