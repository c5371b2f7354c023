/*
 * Loads a whole table file into memory and turns bytes into UTF-8. readTableFile judges a path by
 * its stat result before opening it and reports the failures it checks for as FileError. asUtf8
 * works on text already in memory and has no error result: what does not validate as UTF-8 is
 * converted as Windows-1252. The two do not call each other, so a caller that needs UTF-8 passes
 * the bytes on itself.
 */
#include "exchange/TextFiles.h"

#include "base/Errors.h"
#include "lang/Catalogue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace velmora {

namespace {

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size())
                return false;
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Indexed by the number of continuation bytes, this is the smallest code point that needs
        // them, so overlong forms fail: C0 80 decodes to 0, below 0x80. Surrogates fail here too.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// Windows-1252 at 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr uint16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, enough up to 0xFFFF; the largest value asUtf8 passes is 0x2122, from
// kCp1252.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string readTableFile(const std::string& path) {
    const std::string name = baseName(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw FileError(formatText(Msg::msgImpFileRead, {path, std::strerror(errno)}));
    if (!S_ISREG(st.st_mode))
        throw FileError(formatText(Msg::msgImpFileRead, {path, text(Msg::msgErrNotRegular)}));
    if (uint64_t(st.st_size) > kMaxTableBytes)
        throw FileError(formatText(Msg::msgImpTooLarge, {name, std::to_string(kMaxTableBytes >> 20)}));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(formatText(Msg::msgImpFileRead, {path, std::strerror(errno)}));
    std::string bytes;
    bytes.resize(size_t(st.st_size));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // The file may have become shorter since stat; trimming to the count really read drops the
    // zero bytes left by the first resize.
    bytes.resize(size_t(in.gcount()));
    if (in.bad())
        throw FileError(formatText(Msg::msgImpFileRead, {path, std::strerror(errno)}));
    return bytes;
}

std::string asUtf8(std::string_view text) {
    // One invalid sequence anywhere sends the whole text through the conversion, byte by byte.
    if (validUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Byte 0x80 takes entry 0, 0x20AC, and is written as E2 82 AC.
        if (c >= 0x80 && c < 0xA0)
            appendUtf8(out, kCp1252[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string baseName(const std::string& path) {
    // A path that ends in a slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace velmora
