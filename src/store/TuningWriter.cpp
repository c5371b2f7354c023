#include "store/TuningWriter.h"

#include "base/BuildConfig.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "store/LayoutWriter.h"
#include "store/TextEncoding.h"
#include "store/XmlEscape.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kEol = "\r\n";

void appendInt(std::string& out, int32_t value) {
    // The longest int32_t, -2147483648, takes 11 characters, so to_chars cannot run out of room
    // here and its error code needs no look.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Columns of a table that go into the file, in written order.
std::vector<const ColumnDesc*> writtenColumns(const TableDesc& table) {
    std::vector<const ColumnDesc*> cols;
    for (const ColumnDesc& c : table.columns)
        if (c.attribute && c.writePos >= 0)
            cols.push_back(&c);
    // The sort is not stable, so two columns of a table must not share a writePos if their order
    // in the file is to be fixed.
    std::sort(cols.begin(), cols.end(), [](auto* a, auto* b) { return a->writePos < b->writePos; });
    return cols;
}

// A transponder column as it is written: ' name="' in front of its value.
struct WrittenColumn {
    const ColumnDesc* column;
    std::string start;
};

struct WrittenColumns {
    std::vector<const ColumnDesc*> entry, transponder;
    std::vector<WrittenColumn> transponderStarts;
    size_t transponderBytes = 0; // the most the transponder attributes can take
};

WrittenColumns writtenOf(const KindDesc& kind) {
    WrittenColumns w{writtenColumns(kind.entry), writtenColumns(kind.transponder), {}, 0};
    for (const ColumnDesc* c : w.transponder) {
        w.transponderStarts.push_back({c, std::string(" ") + c->attribute + "=\""});
        // The start, "false" or an integer of at most 11 characters, the closing quote.
        w.transponderBytes += w.transponderStarts.back().start.size() + 12;
    }
    return w;
}

// Made once for each kind; a description of another table (a test's) is worked out when it is
// first written and kept while the same one is written on this thread.
const WrittenColumns& written(const KindDesc& kind) {
    static const auto all = [] {
        std::vector<WrittenColumns> v;
        for (Kind k : kAllKinds)
            v.push_back(writtenOf(kindDesc(k)));
        return v;
    }();
    if (&kind == &kindDesc(kind.kind))
        return all[static_cast<size_t>(kindIndex(kind.kind))];
    struct Other {
        const ColumnDesc* entry = nullptr;
        const ColumnDesc* transponder = nullptr;
        WrittenColumns written;
    };
    thread_local Other other;
    if (other.entry != kind.entry.columns.data() || other.transponder != kind.transponder.columns.data())
        other = {kind.entry.columns.data(), kind.transponder.columns.data(), writtenOf(kind)};
    return other.written;
}

// A column without a value is left out unless its rule is Always; then it is written as "false" or
// 0, so an unset value and a real zero look the same in the file.
template <typename Row> void appendIntAttribute(std::string& out, const ColumnDesc& c, const Row& row) {
    const bool has = row.ints.has(c.slot);
    if (!has && c.write != WriteRule::Always)
        return;
    out += ' ';
    out += c.attribute;
    out += "=\"";
    if (c.type == ColumnType::Boolean)
        out += has && row.ints.get(c.slot) ? "true" : "false";
    else
        appendInt(out, has ? row.ints.get(c.slot) : 0);
    out += '"';
}

void appendEntryAttributes(std::string& out, const KindDesc& kind, const EntryRow& row) {
    for (const ColumnDesc* c : written(kind).entry) {
        if (c->type == ColumnType::Text) {
            const std::string& text = row.texts[c->slot];
            // Texts have no separate unset state here: an empty one counts as missing and is
            // written, as an empty attribute, only under the Always rule.
            if (text.empty() && c->write != WriteRule::Always)
                continue;
            out += ' ';
            out += c->attribute;
            out += "=\"";
            appendEscapedAttribute(out, text);
            out += '"';
        } else {
            appendIntAttribute(out, *c, row);
        }
    }
    // The extra text goes out unescaped right behind the last quote, so it must already be
    // finished attribute text with its own leading space.
    out += row.extra;
}

// Comments and elements kept as the file had them, each on its own line; their inner line ends
// follow the file's.
void appendPieces(std::string& out, const std::vector<std::string>& pieces, const char* indent) {
    for (const std::string& piece : pieces) {
        out += indent;
        for (size_t i = 0; i < piece.size(); ++i) {
            // Only a bare line feed gets a carriage return in front: "a\nb" becomes "a\r\nb",
            // while "a\r\nb" passes unchanged. The test for i == 0 keeps the look at the previous
            // character inside the piece.
            if (piece[i] == '\n' && (i == 0 || piece[i - 1] != '\r'))
                out += '\r';
            out += piece[i];
        }
        out += kEol;
    }
}

} // namespace

// Lines are gathered into a block until kIntroBreak or the end, and flush moves the trimmed block
// to the result. The lines "", "a", "", break, "", break, "b" become "a", break, "b": the middle
// block is empty and takes its break with it. Empty lines between filled ones stay, and a second
// run changes nothing.
void normalizeIntro(std::vector<std::string>& intro) {
    // Each comment of the intro loses its empty first and last lines; a comment left empty goes.
    std::vector<std::string> result;
    std::vector<std::string> block;
    auto flush = [&] {
        size_t first = 0, last = block.size();
        while (first < last && block[first].empty())
            ++first;
        while (last > first && block[last - 1].empty())
            --last;
        if (first < last) {
            // The break is set in front of a block that is kept, not behind it, so the result
            // neither starts nor ends with a break and never holds two in a row.
            if (!result.empty())
                result.emplace_back(kIntroBreak);
            for (size_t i = first; i < last; ++i)
                result.push_back(std::move(block[i]));
        }
        block.clear();
    };
    for (std::string& line : intro) {
        if (line == kIntroBreak)
            flush();
        else
            block.push_back(std::move(line));
    }
    // The last block has no break after it and would be lost without this call.
    flush();
    intro = std::move(result);
}

void appendTransponderAttributes(std::string& out, const KindDesc& kind, const TransponderRow& row) {
    // Written straight into room made for the longest possible attributes: this runs for every
    // transponder of a save.
    const WrittenColumns& w = written(kind);
    const size_t start = out.size();
    // Until the resize at the end, out holds filler bytes past p, and p points into its buffer.
    // Nothing in the loop may append to out, since a reallocation would leave p dangling.
    out.resize(start + w.transponderBytes);
    char* p = out.data() + start;
    for (const WrittenColumn& wc : w.transponderStarts) {
        const ColumnDesc& c = *wc.column;
        const bool has = row.ints.has(c.slot);
        if (!has && c.write != WriteRule::Always)
            continue;
        std::memcpy(p, wc.start.data(), wc.start.size());
        p += wc.start.size();
        if (c.type == ColumnType::Boolean) {
            const std::string_view word = has && row.ints.get(c.slot) ? "true" : "false";
            std::memcpy(p, word.data(), word.size());
            p += word.size();
        } else {
            // The limit of 11 characters is the share counted in transponderBytes; any int32_t
            // fits it, so ptr is the end of the number.
            p = std::to_chars(p, p + 11, has ? row.ints.get(c.slot) : 0).ptr;
        }
        *p++ = '"';
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

// An empty comment writes nothing at all. Otherwise a space is added on each side that lacks a
// separator: "abc" and " abc" both come out as "<!-- abc -->". For CommentPlace::File, tabs and
// line ends count as separators too and a "--" inside is mended; elsewhere the text goes in as it
// is.
void appendCommentPart(std::string& out, std::string_view comment, CommentPlace place) {
    if (comment.empty())
        return;
    const bool inFile = place == CommentPlace::File;
    auto parts = [inFile](char c) { return c == ' ' || (inFile && (c == '\t' || c == '\n' || c == '\r')); };
    out += "<!--";
    if (!parts(comment.front()))
        out += ' ';
    // Only a "--" needs mending.
    if (!inFile || comment.find("--") == std::string_view::npos)
        out += comment;
    else
        out += commentSafe(comment);
    // Besides the looks, this space keeps a comment ending in "-" from running into the closing
    // mark, as "--->" is not well-formed XML.
    if (!parts(comment.back()))
        out += ' ';
    out += "-->";
}

// Local time without a zone offset, 19 characters for a four-digit year, which fits the buffer
// with its end mark.
std::string localTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

namespace {

// The file's text as it is made: handed on in pieces of at least pieceSize bytes, each ending at
// a line end, so that a large table never needs its whole text at once.
class PieceText {
public:
    PieceText(size_t pieceSize, std::function<void(std::string_view)> sink)
        : m_pieceSize(pieceSize), m_sink(std::move(sink)) {}

    std::string text;

    // Called at a line end: hands the text on once it is large enough.
    void lineDone() {
        // Without a sink the text just keeps growing. The sink gets a view of text that is cleared
        // right after, so it must use or copy the bytes before it returns.
        if (text.size() >= m_pieceSize && m_sink) {
            m_sink(text);
            text.clear();
        }
    }
    // Hands on the rest; without a sink the whole text stays in text.
    void finish() {
        if (!m_sink)
            return;
        if (!text.empty())
            m_sink(text);
        text.clear();
    }

private:
    size_t m_pieceSize;
    std::function<void(std::string_view)> m_sink;
};

std::string generatedByComment(const std::string& generatedAt) {
    return "<!--" + std::string(kGeneratedByStart) + generatedAt +
           " by " VELMORA_VERSION_TEXT "   email: " VELMORA_EMAIL "   web: " VELMORA_WEB " -->";
}

void makeTuningText(const KindDesc& kind, KindData& data, const std::string& encoding,
                    const std::string& generatedAt, const ProgressFn& progress, PieceText& pieces) {
    std::string& out = pieces.text;
    // A kind read from a file is written in that file's layout.
    if (makeTextInFileLayout(kind, data, encoding, generatedByComment(generatedAt), progress, out,
                             [&] { pieces.lineDone(); })) {
        pieces.finish();
        return;
    }
    out += "<?xml version=\"1.0\" encoding=\"";
    appendEscapedAttribute(out, encoding);
    out += "\"?>";
    out += kEol;

    normalizeIntro(data.intro);
    std::vector<std::string> block;
    auto writeBlock = [&] {
        if (block.empty())
            return;
        out += "<!--";
        out += kEol;
        for (const std::string& line : block) {
            out += commentSafe(line);
            out += kEol;
        }
        out += "-->";
        out += kEol;
        block.clear();
        pieces.lineDone();
    };
    for (const std::string& line : data.intro) {
        if (line == kIntroBreak)
            writeBlock();
        else
            block.push_back(line);
    }
    writeBlock();

    out += '<';
    out += kind.rootElement;
    out += data.rootAttributes;
    out += '>';
    out += kEol;
    const int activeSlot = kind.transponder.activeSlot;
    for (const EntryRow& entry : data.entries) {
        if (progress)
            progress(kind.label, entry.texts[kNameSlot]);
        appendPieces(out, entry.before, "    ");
        out += "    <";
        out += kind.entry.element;
        appendEntryAttributes(out, kind, entry);
        out += '>';
        appendCommentPart(out, entry.comment);
        out += kEol;
        appendPieces(out, entry.inner, "        ");
        for (const TransponderRow& t : entry.transponders) {
            const bool active = t.ints.has(activeSlot) && t.ints.get(activeSlot) != 0;
            out += active ? "        <transponder" : "        <!-- <transponder";
            appendTransponderAttributes(out, kind, t);
            if (active || t.extra.find("--") == std::string::npos)
                out += t.extra;
            else
                out += commentSafe(t.extra);
            out += active ? "/>" : "/> -->";
            appendCommentPart(out, t.comment);
            out += kEol;
            pieces.lineDone();
        }
        out += "    </";
        out += kind.entry.element;
        out += '>';
        out += kEol;
        pieces.lineDone();
    }
    appendPieces(out, data.tail, "    ");
    out += "</";
    out += kind.rootElement;
    out += '>';
    out += kEol;
    appendPieces(out, data.after, "");
    out += generatedByComment(generatedAt);
    out += kEol;
    pieces.finish();
}

// The encoded file, written to the temporary file of a safe save as the text comes.
class EncodedFile {
public:
    EncodedFile(const std::string& path, const std::string& encoding, bool bigEndian, bool mark)
        : m_encoding(encoding), m_encoder(encoding, bigEndian, mark), m_file(path) {}

    void put(std::string_view text) {
        // Text may skip the buffer only when the declaration has been checked and m_bytes is
        // empty; written past waiting bytes, it would land in the file ahead of them.
        if (m_checked && m_bytes.empty() && m_encoder.passesThrough()) {
            m_file.write(text);
            return;
        }
        m_encoder.encode(text, m_bytes);
        if (m_bytes.size() >= kWriteSize)
            flush();
    }

    // The encoder may still hold closing bytes, so it is finished before the last flush. For a
    // small file this flush is also the first, and so the one that checks the declaration; the
    // commit must come after both.
    void commit() {
        m_encoder.finish(m_bytes);
        flush();
        m_file.commit();
    }

private:
    void flush() {
        if (!m_checked) {
            // A reader learns the encoding from the declaration, so the declaration must come out
            // as readable text. Some encodings iconv knows do not write it so (UTF-7 turns "<" into
            // "+ADw-", EBCDIC moves every letter): such a file could not be opened again, and is
            // not written.
            // A UTF-8 file without a declaration (kept so from the file it was read from) needs none.
            // So does one whose declaration names no encoding ("<?xml version="1.0"?>").
            const Declaration written = sniffDeclaration(std::string_view(m_bytes).substr(0, 1024));
            if (written.present && !written.encoding.empty() ? written.encoding != m_encoding
                                                             : !isUtf8Name(m_encoding))
                throw EncodingError("The file cannot be written in the encoding " + m_encoding +
                                    ": its XML declaration would not be readable in it.");
            m_checked = true;
        }
        m_file.write(m_bytes);
        m_bytes.clear();
    }

    static constexpr size_t kWriteSize = 64 * 1024;
    // Held by reference: the caller's string must outlive this object. Members are built in the
    // order declared, so m_encoder must stay ahead of m_file for a bad encoding to fail before the
    // file is opened.
    const std::string& m_encoding;
    TextEncoder m_encoder;
    SafeFileWriter m_file;
    std::string m_bytes;
    bool m_checked = false;
};

constexpr size_t kPieceSize = 64 * 1024;

} // namespace

std::string buildTuningText(const KindDesc& kind, KindData& data, const std::string& encoding,
                            const std::string& generatedAt, const ProgressFn& progress) {
    PieceText pieces(SIZE_MAX, {});
    // Only an estimate to save reallocations: 10 entries with 1000 transponders reserve 256 + 1280
    // + 160000 = 161536 bytes, and longer text still grows the string.
    pieces.text.reserve(256 + data.entries.size() * 128 + data.transponderCount() * 160);
    makeTuningText(kind, data, encoding, generatedAt, progress, pieces);
    return std::move(pieces.text);
}

// Expects one UTF-8 character and picks the payload bits by its length. The bytes E2 82 AC give
// 0x2000 | 0x80 | 0x2C = 0x20AC, so "U+20AC". An empty view gives "U+0000"; the bytes are not
// validated.
std::string codePointText(std::string_view c) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.data());
    uint32_t cp = c.empty() ? 0 : p[0];
    if (c.size() == 2)
        cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    else if (c.size() == 3)
        cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    else if (c.size() == 4)
        cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

namespace {

// The line matters only for Intro and the frequency only for TransponderComment; callers pass 0
// for what does not apply.
std::string placeText(UnencodableTextError::Place place, const std::string& name, int64_t frequency,
                      int line) {
    using Place = UnencodableTextError::Place;
    switch (place) {
    case Place::Intro:
        return "in line " + std::to_string(line) + " of the intro comment";
    case Place::EntryComment:
        return "in the comment of \"" + name + "\"";
    case Place::TransponderComment:
        return "in the comment of the transponder " + std::to_string(frequency) + " of \"" + name + "\"";
    case Place::BeforeEntry:
        return "in a comment before \"" + name + "\"";
    case Place::AtEnd:
        return "in a comment after the last entry";
    }
    return {};
}

// The text of a kept piece that must stay free of references: a comment's, or nothing.
std::string_view commentOfPiece(std::string_view piece) {
    // The 7 is the length of both comment marks, 4 + 3, and the size test keeps the subtraction
    // from wrapping. "<!--x-->" has 8 characters and gives the 1 between them. The end of the
    // piece is taken to be "-->" without a look.
    if (piece.size() >= 7 && piece.substr(0, 4) == "<!--")
        return piece.substr(4, piece.size() - 7);
    return {};
}

} // namespace

// The base class is built before the members, so the message still reads the parameters whole;
// they are moved from only afterwards.
UnencodableTextError::UnencodableTextError(std::string character_, std::string encoding_, Place place_,
                                           std::string entryName_, int64_t frequency_, int line_)
    : EncodingError("The character \"" + character_ + "\" (" + codePointText(character_) + ") " +
                    placeText(place_, entryName_, frequency_, line_) + " cannot be written in the encoding " +
                    encoding_ + ": a comment cannot hold a character reference."),
      character(std::move(character_)), encoding(std::move(encoding_)), place(place_),
      entryName(std::move(entryName_)), frequency(frequency_), line(line_) {}

void checkCommentsEncodable(const KindData& data, const std::string& encoding) {
    using Place = UnencodableTextError::Place;
    EncodingProbe probe(encoding);
    if (probe.representsAll())
        return;
    auto check = [&](std::string_view text, Place place, const std::string& name, int64_t frequency,
                     int line) {
        std::string c = probe.firstUnencodable(text);
        if (!c.empty())
            throw UnencodableTextError(std::move(c), encoding, place, name, frequency, line);
    };
    int line = 0;
    for (const std::string& l : data.intro)
        check(l, Place::Intro, {}, 0, ++line);
    for (const EntryRow& entry : data.entries) {
        const std::string& name = entry.texts[kNameSlot];
        for (const std::string& piece : entry.before)
            check(commentOfPiece(piece), Place::BeforeEntry, name, 0, 0);
        check(entry.comment, Place::EntryComment, name, 0, 0);
        for (const TransponderRow& t : entry.transponders)
            check(t.comment, Place::TransponderComment, name, t.ints.valueOrZero(kFrequencySlot), 0);
    }
    for (const auto* pieces : {&data.tail, &data.after})
        for (const std::string& piece : *pieces)
            check(commentOfPiece(piece), Place::AtEnd, {}, 0, 0);
}

void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const ProgressFn& progress, bool bigEndian) {
    writeTuningFile(kind, data, encoding, path, localTimestamp(), progress, bigEndian);
}

void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const std::string& generatedAt, const ProgressFn& progress,
                     bool bigEndian) {
    checkCommentsEncodable(data, encoding);
    // An unknown encoding fails here, before the target is looked at; any failure later leaves the
    // temporary file behind unnamed and the old file as it was.
    // A file that keeps its encoding keeps its byte-order mark or its lack of one.
    const bool mark = keepsByteOrderMark(data, encoding) ? data.source->byteOrderMark : true;
    EncodedFile file(path, encoding, bigEndian, mark);
    PieceText pieces(kPieceSize, [&](std::string_view text) { file.put(text); });
    pieces.text.reserve(kPieceSize + 4096);
    makeTuningText(kind, data, encoding, generatedAt, progress, pieces);
    file.commit();
}

} // namespace velmora
