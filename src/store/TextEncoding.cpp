/*
 * Finds out which encoding an XML file is in and converts its text to and from UTF-8 through
 * iconv. On the reading side, the byte-order mark and the XML declaration are looked at in the raw
 * first bytes, and a whole text can then be decoded at once. On the writing side, an encoder takes
 * the text in pieces, puts the mark before the first one and turns characters the encoding lacks
 * into numeric character references; it has to be finished after the last piece. A separate probe
 * finds such a character without writing anything. UTF-8 bypasses iconv throughout, which the
 * encoder and the probe show by a null converter.
 */
#include "store/TextEncoding.h"

#include "base/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <memory>

namespace velmora {
namespace {

// Changes ASCII letters only, so the comparison of encoding names does not depend on the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// ASCII view of a UTF-16 or UTF-32 start so the declaration can be read the same way.
std::string asciiView(std::string_view head) {
    // Keeps one byte of each code unit, the one that holds an ASCII character, and drops the
    // others. In big-endian UTF-32 the mark fills bytes 0 to 3 and the first character bytes 4 to
    // 7, so its low byte is at 7 and the next one at 11.
    auto pick = [&](size_t start, size_t step) {
        std::string out;
        for (size_t i = start; i < head.size(); i += step)
            out += head[i];
        return out;
    };
    auto starts = [&](std::string_view bom) { return head.substr(0, bom.size()) == bom; };
    if (starts("\xEF\xBB\xBF"))
        return std::string(head.substr(3));
    // Must come before the two-byte test for FF FE, which is also how this mark begins. The
    // explicit length is needed because a literal would otherwise end at its first zero byte.
    if (starts(std::string_view("\xFF\xFE\x00\x00", 4)))
        return pick(4, 4);
    if (starts(std::string_view("\x00\x00\xFE\xFF", 4)))
        return pick(7, 4);
    if (starts("\xFF\xFE"))
        return pick(2, 2);
    if (starts("\xFE\xFF"))
        return pick(3, 2);
    // Without a mark, the zero byte beside the opening "<" tells the byte order of UTF-16.
    if (head.size() >= 2 && head[0] == '<' && head[1] == '\0')
        return pick(0, 2);
    if (head.size() >= 2 && head[0] == '\0' && head[1] == '<')
        return pick(1, 2);
    return std::string(head);
}

} // namespace

bool asciiReadableEncoding(std::string_view head, const Declaration& declaration) {
    if (head.substr(0, 4) == std::string_view("\x4C\x6F\xA7\x94", 4))
        return false;
    // With no encoding named, XML falls back on UTF-8, so the declaration can be read as it
    // stands.
    if (declaration.encoding.empty() || isUtf8Name(declaration.encoding))
        return true;
    // The writer's own test: the declaration, written in the encoding, reads back as naming it.
    std::string written;
    try {
        written = encodeText("<?xml version=\"1.0\" encoding=\"" + declaration.encoding + "\"?>\n<a/>",
                             declaration.encoding);
    } catch (const EncodingError&) {
        return true; // an encoding iconv does not know: the parser names it
    }
    // In an encoding whose bytes for "<?xml" differ from ASCII, the sniffing finds no declaration,
    // the name comes back empty and the answer is false. UTF-16 passes, since its zero bytes are
    // dropped before reading.
    return sniffDeclaration(written).encoding == declaration.encoding;
}

// The result has two levels: present is set as soon as "<?xml" and a blank are found, while
// encoding stays empty if the name is missing or not properly quoted. The blank is required so
// that a target such as "<?xml-stylesheet" is not taken for a declaration.
Declaration sniffDeclaration(std::string_view raw) {
    Declaration d;
    const std::string head = asciiView(raw);
    if (head.compare(0, 5, "<?xml") != 0 || head.size() < 6 ||
        !(head[5] == ' ' || head[5] == '\t' || head[5] == '\r' || head[5] == '\n'))
        return d;
    d.present = true;
    const size_t end = head.find("?>");
    // When "?>" is not in the bytes given, end is npos and the search covers all of them.
    // Otherwise the cut keeps an "encoding" further down in the document from being found.
    const std::string decl = head.substr(0, end);
    size_t pos = decl.find("encoding");
    if (pos == std::string::npos)
        return d;
    pos = decl.find('=', pos);
    if (pos == std::string::npos)
        return d;
    ++pos;
    while (pos < decl.size() &&
           (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n'))
        ++pos;
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\''))
        return d;
    const char quote = decl[pos];
    const size_t close = decl.find(quote, pos + 1);
    if (close != std::string::npos)
        d.encoding = decl.substr(pos + 1, close - pos - 1);
    return d;
}

Declaration sniffDeclarationOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buf[1024];
    in.read(buf, sizeof buf);
    // A file that cannot be opened yields zero bytes and thus an empty Declaration, not an error.
    // The buffer holds 512 code units of UTF-16 or 256 of UTF-32.
    return sniffDeclaration(std::string_view(buf, static_cast<size_t>(in.gcount())));
}

bool isUtf8Name(std::string_view encoding) {
    const std::string l = lower(encoding);
    return l == "utf-8" || l == "utf8";
}

std::string byteOrderMarkEncoding(std::string_view head) {
    auto starts = [&](std::string_view bom) { return head.substr(0, bom.size()) == bom; };
    if (starts("\xEF\xBB\xBF"))
        return "UTF-8";
    // The four-byte mark is tested before FF FE, its own beginning; the other way round, UTF-32LE
    // would be reported as UTF-16LE.
    if (starts(std::string_view("\xFF\xFE\x00\x00", 4)))
        return "UTF-32LE";
    if (starts(std::string_view("\x00\x00\xFE\xFF", 4)))
        return "UTF-32BE";
    if (starts("\xFF\xFE"))
        return "UTF-16LE";
    if (starts("\xFE\xFF"))
        return "UTF-16BE";
    return {};
}

// Only a contradiction between the two gives false; if either is missing there is nothing to
// disagree with. A little-endian UTF-16 mark agrees with "UTF-16", "utf_16le" and "UCS-2", but not
// with "UTF-16BE".
bool markAgreesWithDeclaration(std::string_view head, const Declaration& declaration) {
    const std::string mark = lower(byteOrderMarkEncoding(head));
    if (mark.empty() || declaration.encoding.empty())
        return true;
    // Dropping hyphens and underscores lets the spellings of a name compare equal: "UTF-16LE",
    // "utf_16le" and "UTF16LE" all become "utf16le".
    std::string declared;
    for (char c : lower(declaration.encoding))
        if (c != '-' && c != '_')
            declared += c;
    if (mark == "utf-8")
        return declared == "utf8";
    // A UTF-16 or UTF-32 mark fits the name without a byte order, the name with its own byte
    // order, and the older names of the same form.
    const std::string family = mark.substr(0, 6); // "utf-16" or "utf-32"
    const std::string order = mark.substr(6);     // "le" or "be"
    const std::string bare = family == "utf-16" ? "utf16" : "utf32";
    const std::string older = family == "utf-16" ? "ucs2" : "ucs4";
    // "unicode" goes with the little-endian mark alone, matching the encoder, which writes that
    // name as UTF-16LE.
    return declared == bare || declared == bare + order || declared == older || declared == older + order ||
           (family == "utf-16" && order == "le" && declared == "unicode");
}

bool isBigEndianText(std::string_view head) {
    const std::string mark = byteOrderMarkEncoding(head);
    if (!mark.empty())
        return mark == "UTF-16BE" || mark == "UTF-32BE";
    // Without a mark the text has to begin with "<" for its order to show: 00 3C is big-endian
    // UTF-16, 00 00 00 3C big-endian UTF-32. Anything else counts as not big-endian.
    return head.substr(0, 2) == std::string_view("\0<", 2) ||
           head.substr(0, 4) == std::string_view("\0\0\0<", 4);
}

EncodingProbe::EncodingProbe(const std::string& encoding) {
    // The converter stays null here, and firstUnencodable then reports nothing, since UTF-8 can
    // hold every character.
    if (isUtf8Name(encoding))
        return;
    if (encoding.empty())
        throw EncodingError("No encoding is set for the file; it cannot be written.");
    const std::string l = lower(encoding);
    iconv_t cd = iconv_open(l == "unicode" ? "UTF-16LE" : encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EncodingError("Unknown encoding '" + encoding + "': the file cannot be written in it.");
    m_cd = cd;
}

EncodingProbe::~EncodingProbe() {
    if (m_cd)
        iconv_close(static_cast<iconv_t>(m_cd));
}

// Returns the first character the encoding has no place for, or an empty string if all of them
// fit. The converted bytes are thrown away; only where iconv stops matters.
std::string EncodingProbe::firstUnencodable(std::string_view utf8) {
    if (!m_cd || utf8.empty())
        return {};
    const auto cd = static_cast<iconv_t>(m_cd);
    // Returns the converter to its initial state, since an earlier call may have stopped in the
    // middle of a text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        // A full buffer is no failure: iconv has moved in forward, and the next round reuses the
        // buffer from its start. Any other error leaves in at the character that could not be
        // converted.
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // The character that stopped the conversion, whole.
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(*in);
        if ((lead & 0xE0) == 0xC0)
            len = 2;
        else if ((lead & 0xF0) == 0xE0)
            len = 3;
        else if ((lead & 0xF8) == 0xF0)
            len = 4;
        // The min keeps a character cut off at the end of the text from being read past its last
        // byte.
        return std::string(in, std::min(len, inLeft));
    }
    return {};
}

// Settles two things before any text arrives: the bytes to write in front by hand (m_mark) and the
// name iconv is opened with. They must fit together, or the output would get two marks or a mark
// of the wrong byte order. Big-endian "UTF-16", for example, becomes the target "UTF-16BE", for
// which iconv writes no mark, plus FE FF by hand.
TextEncoder::TextEncoder(const std::string& encoding, bool bigEndian, bool mark) : m_encoding(encoding) {
    if (isUtf8Name(encoding)) {
        if (mark)
            m_mark = "\xEF\xBB\xBF";
        return;
    }
    if (encoding.empty())
        throw EncodingError("No encoding is set for the file; it cannot be written.");
    const std::string l = lower(encoding);
    // Names without a byte order of their own get the mark written by hand; "UTF-16" and
    // "UTF-32" put theirs in through iconv.
    if (l == "utf-16le" || l == "utf16le" || l == "unicode")
        m_mark = std::string("\xFF\xFE", 2);
    else if (l == "utf-16be" || l == "utf16be")
        m_mark = std::string("\xFE\xFF", 2);
    else if (l == "utf-32le")
        m_mark = std::string("\xFF\xFE\x00\x00", 4);
    else if (l == "utf-32be")
        m_mark = std::string("\x00\x00\xFE\xFF", 4);
    std::string target = l == "unicode" ? "UTF-16LE" : encoding;
    // iconv writes the bare names little-endian; a file that was big-endian stays so.
    if (bigEndian && (l == "utf-16" || l == "utf16")) {
        m_mark = std::string("\xFE\xFF", 2);
        target = "UTF-16BE";
    } else if (bigEndian && (l == "utf-32" || l == "utf32")) {
        m_mark = std::string("\x00\x00\xFE\xFF", 4);
        target = "UTF-32BE";
    }
    if (!mark) {
        // iconv puts a mark in front of the bare names; the byte order is named instead.
        if (l == "utf-16" || l == "utf16")
            target = bigEndian ? "UTF-16BE" : "UTF-16LE";
        else if (l == "utf-32" || l == "utf32")
            target = bigEndian ? "UTF-32BE" : "UTF-32LE";
        // Clears the mark for the names that carry their own byte order as well, whose target
        // needs no change.
        m_mark.clear();
    }
    iconv_t cd = iconv_open(target.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw EncodingError("Unknown encoding '" + encoding + "': the file cannot be written in it.");
    m_cd = cd;
    m_buffer.resize(65536);
}

TextEncoder::~TextEncoder() {
    if (m_cd)
        iconv_close(static_cast<iconv_t>(m_cd));
}

// May be called any number of times, and a piece may end in the middle of a character. If one ends
// with C3 and the next begins with A9, the C3 waits in m_carry and is joined with the next piece,
// so that iconv sees the two bytes together.
void TextEncoder::encode(std::string_view utf8, std::string& out) {
    if (!m_started) {
        out += m_mark;
        m_started = true;
    }
    if (!m_cd) {
        out.append(utf8);
        return;
    }
    if (m_carry.empty()) {
        convert(utf8, false, out);
        return;
    }
    std::string joined = std::move(m_carry);
    // A moved-from string has no guaranteed content, and convert may fill m_carry again, so it is
    // emptied first.
    m_carry.clear();
    joined.append(utf8);
    convert(joined, false, out);
}

// Must follow the last encode. An empty text still gets its hand-written mark here, and a
// character left incomplete in m_carry now raises an EncodingError because no more bytes can
// follow.
void TextEncoder::finish(std::string& out) {
    if (!m_started) {
        out += m_mark;
        m_started = true;
    }
    if (!m_cd)
        return;
    if (!m_carry.empty()) {
        const std::string rest = std::move(m_carry);
        m_carry.clear();
        convert(rest, true, out);
    }
    // Back to the initial shift state.
    char* dst = m_buffer.data();
    size_t dstLeft = m_buffer.size();
    // With no input, iconv writes the bytes that lead back to the initial state. Encodings with
    // shift sequences, such as ISO-2022-JP, need them at the end of a text; for others nothing is
    // added.
    iconv(static_cast<iconv_t>(m_cd), nullptr, nullptr, &dst, &dstLeft);
    out.append(m_buffer.data(), static_cast<size_t>(dst - m_buffer.data()));
}

// Converts as much as iconv takes; false (with errno) where it stops at a character.
bool TextEncoder::convertAll(char*& src, size_t& left, std::string& out) {
    const auto cd = static_cast<iconv_t>(m_cd);
    while (left > 0) {
        char* dst = m_buffer.data();
        size_t dstLeft = m_buffer.size();
        const size_t rc = iconv(cd, &src, &left, &dst, &dstLeft);
        // Done before the result is looked at, because iconv may have converted part of the input
        // before it stopped. Since src and left advance as well, the caller can carry on exactly
        // where the output ends.
        out.append(m_buffer.data(), static_cast<size_t>(dst - m_buffer.data()));
        if (rc != static_cast<size_t>(-1))
            return true;
        if (errno == E2BIG)
            continue;
        return false;
    }
    return true;
}

// Alternates between converting as far as iconv gets and dealing with the one character that
// stopped it. Only an incomplete or unconvertible character is handled here; other errors throw.
void TextEncoder::convert(std::string_view utf8, bool last, std::string& out) {
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    while (inLeft > 0) {
        if (convertAll(in, inLeft, out))
            break;
        if (errno != EINVAL && errno != EILSEQ)
            throw EncodingError("The text cannot be written in the encoding " + m_encoding + ".");
        // Decode the offending UTF-8 character and write it as a character reference.
        const auto* p = reinterpret_cast<const unsigned char*>(in);
        // The lead byte tells the character's length. Zero marks a byte that cannot begin a
        // character, such as a stray continuation byte, and leads to the exception below.
        size_t len = 1;
        if ((p[0] & 0xE0) == 0xC0)
            len = 2;
        else if ((p[0] & 0xF0) == 0xE0)
            len = 3;
        else if ((p[0] & 0xF8) == 0xF0)
            len = 4;
        else if (p[0] >= 0x80)
            len = 0;
        if (len > inLeft && !last) {
            // The character goes on in the next piece.
            m_carry.assign(in, inLeft);
            return;
        }
        if (len == 0 || len > inLeft)
            throw EncodingError("The text holds bytes that are not valid UTF-8; it cannot be written in " +
                                m_encoding + ".");
        // Takes the payload bits out of the bytes. The euro sign E2 82 AC gives (2 << 12) | (2 <<
        // 6) | 0x2C = 0x20AC, so in ISO-8859-1 it is written as "&#8364;".
        uint32_t cp = p[0];
        if (len == 2)
            cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        else if (len == 3)
            cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        else if (len == 4)
            cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#%u;", cp);
        char* refIn = ref;
        size_t refLeft = std::char_traits<char>::length(ref);
        // The reference goes through the converter too, because its ASCII characters need the
        // target's own form, for example two bytes each in UTF-16.
        if (!convertAll(refIn, refLeft, out))
            throw EncodingError("The text cannot be written in the encoding " + m_encoding + ".");
        in += len;
        inLeft -= len;
    }
}

// The result is all or nothing: an unknown encoding, an invalid sequence or a character cut off at
// the end gives false and an empty out. A byte-order mark outranks the encoding passed in and is
// not part of the result.
bool decodeToUtf8(std::string_view bytes, const std::string& encoding, std::string& out) {
    out.clear();
    const std::string mark = byteOrderMarkEncoding(bytes);
    std::string from = !mark.empty() ? mark : encoding.empty() ? std::string("UTF-8") : encoding;
    if (!mark.empty())
        bytes.remove_prefix(mark == "UTF-8" ? 3 : mark.substr(0, 6) == "UTF-16" ? 2 : 4);
    else if (lower(from) == "utf-16" || lower(from) == "utf16")
        from = isBigEndianText(bytes) ? "UTF-16BE" : "UTF-16LE";
    if (isUtf8Name(from)) {
        // The bytes are copied without checking that they are valid UTF-8, so true does not vouch
        // for that.
        out.assign(bytes);
        return true;
    }
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.reserve(bytes.size() + bytes.size() / 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1 << 16];
    bool ok = true;
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok)
        out.clear();
    return ok;
}

// For a text that is at hand as a whole: one encoder, one piece, then finish. EncodingError from
// any of these steps passes through to the caller.
std::string encodeText(std::string_view utf8, const std::string& encoding, bool bigEndian) {
    TextEncoder encoder(encoding, bigEndian);
    std::string out;
    out.reserve(utf8.size() + 16);
    encoder.encode(utf8, out);
    encoder.finish(out);
    return out;
}

} // namespace velmora
