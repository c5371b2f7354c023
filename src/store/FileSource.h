#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct EntryRow;
struct TransponderRow;

// The text of the file a kind was read from, kept once for the whole kind so that a save can
// write every row nobody changed exactly as the file had it. Rows refer to it by offsets; the
// text is UTF-8 whatever the file's encoding was (it is encoded again on saving).
struct FileSource {
    static constexpr uint32_t kNone = UINT32_MAX;

    uint64_t id = 0;              // tells the rows of this text from rows of another file
    std::string text;             // UTF-8; a UTF-8 file's mark stays in front of contentBegin
    uint32_t contentBegin = 0;    // where the text starts behind a mark
    bool byteOrderMark = false;   // the file started with one
    std::string declaredEncoding; // as the declaration names it, empty when it names none
    std::string eol = "\r\n";     // the file's line end (its first one)
    // Offsets into text. The declaration ends at declarationEnd (0 without one); the comments before
    // the root (the intro) lie in [introBegin, introEnd) (both kNone without any); the root's start
    // tag begins at rootBegin and ends at rootEnd; entries follow, the last one ending at tailBegin;
    // the root's end tag starts at rootCloseBegin. The program's own generated-by comment, if the
    // file has one after the root, is [generatedBegin, generatedEnd).
    uint32_t declarationBegin = kNone, declarationEnd = 0;
    uint32_t encodingValueBegin = kNone, encodingValueEnd = kNone; // the declared name, without quotes
    uint32_t introBegin = kNone, introEnd = kNone;
    uint32_t rootBegin = 0, rootEnd = 0;
    uint32_t tailBegin = 0, rootCloseBegin = 0;
    bool rootSelfClosed = false;
    uint32_t generatedBegin = kNone, generatedEnd = kNone;
    uint64_t introHash = 0; // of the intro lines as they were read
    uint64_t tailHash = 0;  // of what stood after the last entry (KindData::tail) as it was read

    std::string_view slice(uint32_t begin, uint32_t end) const {
        return std::string_view(text).substr(begin, end - begin);
    }
};

// Where a transponder stood in the file: [begin, tagBegin) is the white space (and whatever else
// stood there that is no row) in front of it, [tagBegin, tagEnd) the element or the comment that
// holds it, [tagEnd, end) its own comments behind it. Several inactive transponders of one
// comment share the same offsets. hash is that of the row as it was read.
struct SourceRow {
    uint32_t begin = 0, tagBegin = 0, tagEnd = 0, end = 0;
    uint64_t hash = 0;
};

// Where an entry stood: [begin, tagBegin) what stood in front of it (white space, comments and
// elements that go with it), [tagBegin, tagEnd) its start tag, [tagEnd, headEnd) up to the end of
// its own comment, then its transponders (rows, in the order of the file) and [bodyEnd, end) the
// rest up to and with its end tag.
struct EntrySource {
    uint64_t sourceId = 0; // 0: the entry is not from the kind's file
    uint32_t begin = 0, tagBegin = 0, tagEnd = 0, headEnd = 0, bodyEnd = 0, closeBegin = 0, end = 0;
    bool selfClosed = false;
    uint64_t hash = 0;       // of the entry's own fields as they were read
    uint64_t beforeHash = 0; // of what stood in front of it (EntryRow::before) as it was read
    std::vector<SourceRow> rows;
};

// Hashes of what a save writes of a row: when a row's hash is the one it was read with, the row
// is written as the file had it.
uint64_t rowHash(const TransponderRow& row);
uint64_t entryHash(const EntryRow& row);
uint64_t linesHash(const std::vector<std::string>& lines);

// A new identity for the next file text.
uint64_t nextSourceId();

// The next piece of markup in a well-formed XML text: start tags, end tags and comments; text,
// character data sections and processing instructions (the declaration too) are passed over.
// The reader walks it in step with the parser's events, so that each row learns its offsets.
class MarkupCursor {
public:
    enum class Type { None, Start, End, Comment };
    struct Token {
        Type type = Type::None;
        uint32_t begin = 0, end = 0;
        bool empty = false;    // a start tag closed by "/>"
        std::string_view name; // of a start or end tag, with its prefix
    };

    explicit MarkupCursor(std::string_view text, size_t from = 0) : m_fixed(text), m_pos(from) {}
    // Over a text that grows while the parser reads it: the cursor never runs ahead of the parser.
    explicit MarkupCursor(const std::string* growing, size_t from = 0) : m_growing(growing), m_pos(from) {}
    Token next();
    size_t position() const { return m_pos; }

private:
    std::string_view m_fixed;
    const std::string* m_growing = nullptr;
    size_t m_pos;
};

// How the file writes a tag, learnt from one of its tags: the line's indentation, the quote, the
// attributes' order and what stands before "/>".
struct TagStyle {
    std::string indent;
    char quote = '"';
    std::string beforeClose;        // "" or " " in front of "/>" or ">"
    std::vector<std::string> order; // attribute names as the tag had them
    bool known = false;
};

// The style of the tag at the start of tag (a start tag, or a comment holding one), with the
// indentation taken from gap, the text in front of it.
TagStyle tagStyleOf(std::string_view gap, std::string_view tag);

} // namespace velmora
