/*
 * Folds rows and lines into 64-bit hashes that show whether they changed, steps through XML text
 * one tag or comment at a time, and learns from a sample tag how a file writes its tags. A hash
 * taken on reading compares with one taken on saving only while both fold the same fields in the
 * same order. MarkupCursor::next carries just its position from call to call, and the offsets it
 * returns let a caller cut out the tag and the gap that tagStyleOf reads.
 */
#include "store/FileSource.h"

#include "store/Rows.h"

#include <atomic>
#include <cstring>

namespace velmora {
namespace {

constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + kSeed + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// The size goes in first because the last word is padded with zero bytes: "a" and "a" plus a zero
// byte give the same word but differ in size. Eleven bytes make one full word and one holding the
// remaining three.
uint64_t mixText(uint64_t h, std::string_view text) {
    h = mix(h, text.size());
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        h = mix(h, w);
    }
    uint64_t w = 0;
    std::memcpy(&w, text.data() + i, text.size() - i);
    return mix(h, w);
}

// Slot number above, value below: slot 3 holding -1 gives 0x00000003FFFFFFFF. Without the cast to
// uint32_t the sign of a negative value would spread over the slot number.
template <int N> uint64_t mixInts(uint64_t h, const IntSlots<N>& ints) {
    h = mix(h, ints.present);
    for (int s = 0; s < N; ++s)
        if (ints.has(s))
            h = mix(h, (uint64_t(uint32_t(s)) << 32) | uint32_t(ints.get(s)));
    return h;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

uint64_t rowHash(const TransponderRow& row) {
    uint64_t h = mixInts(kSeed, row.ints);
    if (!row.comment.empty())
        h = mixText(mix(h, 1), row.comment.view());
    // The marks 1 and 2 keep the hash different when the same text moves from the comment to the
    // extra attributes.
    if (!row.extra.empty())
        h = mixText(mix(h, 2), row.extra.view());
    return h;
}

uint64_t entryHash(const EntryRow& row) {
    uint64_t h = mixInts(kSeed, row.ints);
    for (const std::string& t : row.texts)
        h = mixText(h, t);
    h = mixText(h, row.comment);
    return mixText(h, row.extra);
}

uint64_t linesHash(const std::vector<std::string>& lines) {
    uint64_t h = mix(kSeed, lines.size());
    for (const std::string& line : lines)
        h = mixText(h, line);
    return h;
}

uint64_t nextSourceId() {
    // Counting up before returning makes the first id 1, which leaves 0 free for entries that come
    // from no file.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

MarkupCursor::Token MarkupCursor::next() {
    Token t;
    // Taken anew on each call, since a growing string may move its buffer. For the same reason a
    // token's name is good only until the text grows.
    const std::string_view m_text = m_growing ? std::string_view(*m_growing) : m_fixed;
    const size_t n = m_text.size();
    while (true) {
        const size_t lt = m_text.find('<', m_pos);
        if (lt == std::string_view::npos || lt + 1 >= n) {
            m_pos = n;
            return t;
        }
        const std::string_view rest = m_text.substr(lt);
        auto skipTo = [&](std::string_view end) {
            const size_t e = m_text.find(end, lt + 2);
            return e == std::string_view::npos ? n : e + end.size();
        };
        if (rest.substr(0, 4) == "<!--") {
            // Searching behind the opening four characters keeps its dashes from counting as part
            // of the end mark.
            const size_t e = m_text.find("-->", lt + 4);
            m_pos = e == std::string_view::npos ? n : e + 3;
            t.type = Type::Comment;
            t.begin = static_cast<uint32_t>(lt);
            t.end = static_cast<uint32_t>(m_pos);
            return t;
        }
        // Has to be tested before the general "<!" case, which would stop at the first '>' inside
        // the character data.
        if (rest.substr(0, 9) == "<![CDATA[") {
            m_pos = skipTo("]]>");
            continue;
        }
        if (rest[1] == '?') {
            m_pos = skipTo("?>");
            continue;
        }
        if (rest[1] == '!') {
            // A document type is never read; pass over it to its end.
            m_pos = skipTo(">");
            continue;
        }
        const bool closing = rest[1] == '/';
        size_t p = lt + (closing ? 2 : 1);
        const size_t nameBegin = p;
        while (p < n && !isSpace(m_text[p]) && m_text[p] != '>' && m_text[p] != '/')
            ++p;
        t.name = m_text.substr(nameBegin, p - nameBegin);
        // To the '>' outside quotes, a run at a time.
        static const struct TagStops {
            bool stop[256] = {};
            TagStops() { stop['"'] = stop['\''] = stop['>'] = true; }
        } stops;
        const char* const text = m_text.data();
        // A '>' inside quotes does not end the tag: <sat name="a>b"/> comes back whole as [0, 17),
        // with empty set because '/' stands before the closing '>'.
        while (p < n) {
            while (p < n && !stops.stop[static_cast<unsigned char>(text[p])])
                ++p;
            if (p == n || text[p] == '>')
                break;
            const char quote = text[p++];
            while (p < n && text[p] != quote)
                ++p;
            if (p < n)
                ++p;
        }
        m_pos = p < n ? p + 1 : n;
        t.type = closing ? Type::End : Type::Start;
        t.empty = !closing && p < n && p > lt && m_text[p - 1] == '/';
        t.begin = static_cast<uint32_t>(lt);
        t.end = static_cast<uint32_t>(m_pos);
        return t;
    }
}

// Sets known only on reaching the tag's end; a tag that breaks off earlier returns what was learnt
// so far with known still false.
TagStyle tagStyleOf(std::string_view gap, std::string_view tag) {
    TagStyle style;
    const size_t nl = gap.find_last_of("\r\n");
    if (nl != std::string_view::npos) {
        std::string_view indent = gap.substr(nl + 1);
        // Only the white space in front of the tag is indentation.
        size_t k = 0;
        while (k < indent.size() && (indent[k] == ' ' || indent[k] == '\t'))
            ++k;
        if (k == indent.size())
            style.indent = std::string(indent);
    }
    // For a comment the search goes to the transponder tag inside it, as the first '<' would be
    // that of the comment itself.
    const size_t lt = tag.find("<transponder") != std::string_view::npos && tag.substr(0, 4) == "<!--"
                          ? tag.find("<transponder")
                          : tag.find('<');
    if (lt == std::string_view::npos)
        return style;
    size_t p = lt + 1;
    const size_t n = tag.size();
    while (p < n && !isSpace(tag[p]) && tag[p] != '>' && tag[p] != '/')
        ++p;
    bool quoteSeen = false;
    while (p < n) {
        const size_t ws = p;
        while (p < n && isSpace(tag[p]))
            ++p;
        if (p >= n)
            break;
        if (tag[p] == '/' || tag[p] == '>') {
            style.beforeClose = std::string(tag.substr(ws, p - ws));
            if (style.beforeClose.find_first_of("\r\n") != std::string::npos)
                style.beforeClose = " ";
            style.known = true;
            break;
        }
        const size_t nameBegin = p;
        while (p < n && tag[p] != '=' && !isSpace(tag[p]) && tag[p] != '>' && tag[p] != '/')
            ++p;
        style.order.emplace_back(tag.substr(nameBegin, p - nameBegin));
        while (p < n && (isSpace(tag[p]) || tag[p] == '='))
            ++p;
        if (p >= n || (tag[p] != '"' && tag[p] != '\''))
            break;
        const char q = tag[p];
        // The first attribute's quote stands for the whole tag, while each value is still closed
        // by its own quote.
        if (!quoteSeen) {
            style.quote = q;
            quoteSeen = true;
        }
        const size_t close = tag.find(q, p + 1);
        if (close == std::string_view::npos)
            break;
        p = close + 1;
    }
    return style;
}

} // namespace velmora
