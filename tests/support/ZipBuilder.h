#pragma once

// Builds small ZIP archives for tests, so that no binary archives need to be kept as fixtures.
#include <cstdio>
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

namespace detail {

inline void put(std::string& out, unsigned long long value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline unsigned long crc32(const std::string& bytes) {
    unsigned long crc = 0xFFFFFFFFul;
    for (const unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1ul)));
    }
    return crc ^ 0xFFFFFFFFul;
}

} // namespace detail

// An archive whose directory names `names.size()` entries that all point at one stored entry's
// data: the shape that made one large entry unpack once per name.
inline void writeOverlappingZip(const std::string& path, const std::string& bytes,
                                const std::vector<std::string>& names) {
    using detail::put;
    const unsigned long crc = detail::crc32(bytes);
    std::string out;
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, 0, 2);
    put(out, 0, 2); // stored
    put(out, 0, 4);
    put(out, crc, 4);
    put(out, bytes.size(), 4);
    put(out, bytes.size(), 4);
    put(out, names[0].size(), 2);
    put(out, 0, 2);
    out += names[0] + bytes;
    const size_t directory = out.size();
    for (const std::string& name : names) {
        put(out, 0x02014b50, 4);
        put(out, 20, 2);
        put(out, 20, 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0, 4);
        put(out, crc, 4);
        put(out, bytes.size(), 4);
        put(out, bytes.size(), 4);
        put(out, name.size(), 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0, 4);
        put(out, 0, 4); // every entry at the one local header
        out += name;
    }
    const size_t directorySize = out.size() - directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, names.size(), 2);
    put(out, names.size(), 2);
    put(out, directorySize, 4);
    put(out, directory, 4);
    put(out, 0, 2);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size())
        throw std::runtime_error("cannot write " + path);
    std::fclose(f);
}

} // namespace velmora::test
