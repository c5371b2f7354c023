/*
 * Walks the bytes of an XML file with a small state machine that tells markup from text and
 * measures tags, values, comments and nesting, so that a file beyond the bounds is stopped at an
 * exact byte. scan must get the chunks in file order; it keeps the state between them, so a tag or
 * a two-byte unit may be split anywhere. unit holds the rules for one character, while scanTag and
 * takeRun are short cuts that must leave the same counts behind as unit would. The first breach
 * stays set and ends the scanning, and refusal turns it into the message.
 */
#include "store/XmlShapeGuard.h"

namespace velmora {
namespace {

bool startsWith(const std::string& head, const char* bytes, size_t n) {
    return head.size() >= n && head.compare(0, n, bytes, n) == 0;
}

} // namespace

// The first two bytes decide whether a unit is one or two bytes wide: a UTF-16 mark, or a "<" with
// a zero byte beside it when there is no mark. Anything else is scanned byte by byte, which works
// as long as markup has its ASCII codes.
XmlShapeGuard::XmlShapeGuard(const std::string& head) {
    if (startsWith(head, "\xFE\xFF", 2) || startsWith(head, "\0<", 2)) {
        m_width = 2;
        m_bigEndian = true;
    } else if (startsWith(head, "\xFF\xFE", 2) || startsWith(head, "<\0", 2)) {
        m_width = 2;
    }
}

// Per state, the bytes that change more than a count: a run of the others is taken at once.
struct RunTables {
    bool text[256] = {};
    bool value[256] = {};
    bool tag[256] = {};
    bool comment[256] = {};
    bool instruction[256] = {};
    bool cdata[256] = {};
    bool endTag[256] = {};
    RunTables() {
        auto mark = [](bool* table, const char* bytes) {
            for (const char* b = bytes; *b; ++b)
                table[static_cast<unsigned char>(*b)] = true;
        };
        // A line break is in each table because unit counts the lines; skipped in a run, it would
        // be lost to m_line.
        mark(text, "<\n");
        mark(value, "\"'\n");
        mark(tag, "\"'=>/\n");
        mark(comment, "-\n");
        mark(instruction, "?\n");
        mark(cdata, "]>\n");
        mark(endTag, ">\n");
    }
};

const bool* XmlShapeGuard::runTable() const {
    static const RunTables tables;
    switch (m_state) {
    case State::Text:
        return tables.text;
    case State::Value:
        return tables.value;
    case State::StartTag:
        return tables.tag;
    case State::Comment:
        return tables.comment;
    case State::Instruction:
        return tables.instruction;
    case State::CData:
        return tables.cdata;
    case State::EndTag:
        return tables.endTag;
    default:
        return nullptr;
    }
}

// A run of bytes that are no markup in the current state; false (and nothing counted) when it
// would pass a bound, which the byte-by-byte path then finds at its exact byte.
bool XmlShapeGuard::takeRun(uint64_t run) {
    switch (m_state) {
    case State::Value:
        if (m_length + run > kMaxTagLength || m_valueLength + run > kMaxAttributeLength)
            return false;
        m_length += run;
        m_valueLength += run;
        return true;
    case State::StartTag:
        if (m_length + run > kMaxTagLength)
            return false;
        m_length += run;
        m_slash = false;
        return true;
    case State::Comment:
    case State::Instruction:
        // Stricter than unit, which leaves room for the closing mark. A refused run costs speed
        // and nothing else, as its bytes then go through unit one at a time.
        if (m_length + run > kMaxCommentLength)
            return false;
        m_length += run;
        return true;
    case State::CData:
        // A run holds no bracket, so in "]]x>" the count is back at 0 and the '>' does not end the
        // section.
        m_cdataBrackets = 0;
        return true;
    default:
        return true;
    }
}

// The bulk of a tuning file, start tags and their quoted values, in a loop of its own: it stops
// before a byte it leaves to unit() (a line break, the end of the tag, a bound about to be passed),
// and returns where it stopped. The lengths follow from the positions.
size_t XmlShapeGuard::scanTag(const unsigned char* bytes, size_t i, size_t size) {
    static const struct TagBytes {
        bool special[256] = {};
        TagBytes() {
            for (const unsigned char c : {'"', '\'', '=', '>', '\n'})
                special[c] = true;
        }
    } tag;
    // The tag may grow to its bound; the byte past it is unit()'s.
    const uint64_t room = kMaxTagLength - m_length;
    const size_t end = size - i > room ? i + static_cast<size_t>(room) : size;
    size_t j = i;
    while (j < end) {
        if (m_state == State::Value) {
            const uint64_t valueRoom = kMaxAttributeLength - m_valueLength;
            const size_t valueEnd = end - j > valueRoom ? j + static_cast<size_t>(valueRoom) : end;
            size_t k = j;
            while (k < valueEnd && bytes[k] != m_quote && bytes[k] != '\n')
                ++k;
            m_valueLength += k - j;
            j = k;
            // m_state stays Value here, so a value cut by the end of the chunk goes on in the next
            // scan, and a line break or the byte at the bound reaches unit in the right state.
            if (k == valueEnd || bytes[k] == '\n')
                break;
            m_state = State::StartTag;
            ++j;
            continue;
        }
        while (j < end && !tag.special[bytes[j]])
            ++j;
        if (j == end)
            break;
        const unsigned char c = bytes[j];
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_valueLength = 0;
            m_state = State::Value;
        } else if (c == '=' && m_attributes < kMaxAttributes) {
            // An '=' past the bound does not get here; it is left to unit, which sets the breach
            // at that very byte.
            ++m_attributes;
        } else {
            break; // '>', a line break or one attribute too many
        }
        ++j;
    }
    // With nothing taken, m_slash must keep its value: a chunk may end in '/' and the next begin
    // with '>', which still closes an empty element.
    if (j > i)
        m_slash = m_state == State::StartTag && bytes[j - 1] == '/';
    // For <a b="1"> the two bytes "<a" are counted before this call; the six up to the closing
    // quote bring m_length to 8, and the '>' in unit makes it 9.
    m_length += j - i;
    m_offset += j - i;
    return j;
}

std::optional<XmlShapeGuard::Breach> XmlShapeGuard::scan(const char* data, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (m_width == 1) {
        for (size_t i = 0; i < size && !m_breach;) {
            if (m_state == State::StartTag || m_state == State::Value) {
                i = scanTag(bytes, i, size);
                if (i < size && !m_breach) {
                    // Counted before unit looks at the byte, so the offset of a breach includes
                    // the offending byte; XmlInput::readGuarded relies on that when it subtracts
                    // 1.
                    ++m_offset;
                    unit(bytes[i++]);
                }
                continue;
            }
            if (const bool* special = runTable()) {
                size_t end = i;
                while (end < size && !special[bytes[end]])
                    ++end;
                if (end > i && takeRun(end - i)) {
                    m_offset += end - i;
                    i = end;
                    continue;
                }
                for (; i < end && !m_breach; ++i) {
                    ++m_offset;
                    unit(bytes[i]);
                }
                if (i < end || m_breach || i == size)
                    continue;
            }
            ++m_offset;
            unit(bytes[i++]);
        }
        return m_breach;
    }
    for (size_t i = 0; i < size && !m_breach; ++i) {
        ++m_offset;
        // The first half of a unit waits in m_pending, also across the end of a chunk; a negative
        // value means that none is waiting.
        if (m_pending < 0) {
            m_pending = bytes[i];
            continue;
        }
        // Big-endian 00 3C gives hi 0 and lo 3C, a '<'; 3C 00 is another character and becomes
        // 0x80, though it holds the same byte.
        const uint32_t hi = m_bigEndian ? static_cast<uint32_t>(m_pending) : bytes[i];
        const uint32_t lo = m_bigEndian ? bytes[i] : static_cast<uint32_t>(m_pending);
        m_pending = -1;
        // A unit outside ASCII is no markup; 0x80 stands for all of them.
        unit(hi == 0 ? lo : 0x80);
    }
    return m_breach;
}

// One byte can pass two bounds, as in a value, where both the tag and the value are measured; the
// first one reported stays.
void XmlShapeGuard::breach(Limit limit, uint64_t allowed) {
    if (!m_breach)
        m_breach = Breach{limit, allowed, m_line, m_offset};
}

void XmlShapeGuard::unit(uint32_t c) {
    if (c == '\n')
        ++m_line;
    // Bytes, not units, are what the bounds count: a UTF-16 file gets the same room in bytes.
    const uint64_t step = static_cast<uint64_t>(m_width);
    switch (m_state) {
    case State::Text:
        if (c == '<')
            m_state = State::Open;
        break;
    case State::Open:
        // The '<' and the character after it already belong to the tag: 2 bytes, or 4 in UTF-16.
        m_length = step * 2;
        if (c == '!') {
            m_state = State::Bang;
        } else if (c == '?') {
            m_state = State::Instruction;
            m_length = 0;
        } else if (c == '/') {
            m_state = State::EndTag;
        } else {
            m_state = State::StartTag;
            m_attributes = 0;
            m_quote = 0;
            m_slash = false;
        }
        break;
    case State::Bang:
        if (c == '-') {
            m_state = State::BangDash;
        } else {
            m_declaration.assign(1, static_cast<char>(c));
            m_state = State::Declaration;
        }
        break;
    case State::BangDash:
        if (c == '-') {
            m_state = State::Comment;
            m_length = 0;
        } else {
            m_declaration.clear();
            m_state = State::Declaration;
        }
        break;
    case State::Comment:
    case State::CommentDash:
    case State::CommentDash2:
        // The closing "-->" is counted as it comes, before it is known to close.
        m_length += step;
        // m_length starts at 0 behind the opening mark, so a text of exactly kMaxCommentLength
        // bytes just fits with its three closing characters; with one character more, the final
        // '>' is a breach.
        if (m_length > kMaxCommentLength + 3 * step)
            breach(Limit::CommentLength, kMaxCommentLength);
        if (c == '>' && m_state == State::CommentDash2)
            m_state = State::Text;
        else if (c == '-')
            m_state = m_state == State::Comment ? State::CommentDash : State::CommentDash2;
        else
            m_state = State::Comment;
        break;
    case State::Declaration:
        // Collects up to seven characters after "<!" to tell a CDATA section, which a lone '>'
        // does not end, from a declaration, which it does.
        if (m_declaration.size() < 7) {
            m_declaration += static_cast<char>(c);
            if (m_declaration == "[CDATA[") {
                m_state = State::CData;
                m_cdataBrackets = 0;
            }
        }
        if (m_state == State::Declaration && c == '>')
            m_state = State::Text;
        break;
    case State::CData:
        // Text, which libxml2 hands on in pieces as it comes: no bound.
        if (c == '>' && m_cdataBrackets >= 2)
            m_state = State::Text;
        m_cdataBrackets = c == ']' ? m_cdataBrackets + 1 : 0;
        break;
    case State::Instruction:
    case State::InstructionQ:
        m_length += step;
        if (m_length > kMaxCommentLength + 2 * step)
            breach(Limit::CommentLength, kMaxCommentLength);
        if (c == '>' && m_state == State::InstructionQ)
            m_state = State::Text;
        else
            m_state = c == '?' ? State::InstructionQ : State::Instruction;
        break;
    case State::StartTag:
        m_length += step;
        if (m_length > kMaxTagLength)
            breach(Limit::TagLength, kMaxTagLength);
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_valueLength = 0;
            m_state = State::Value;
            m_slash = false;
        } else if (c == '=') {
            // Attributes are counted by their '=' outside quotes; one inside a value is met in
            // State::Value and does not count.
            if (++m_attributes > kMaxAttributes)
                breach(Limit::Attributes, kMaxAttributes);
            m_slash = false;
        } else if (c == '>') {
            m_state = State::Text;
            // A tag ending in "/>" opens nothing, so m_depth grows just for tags that await an end
            // tag.
            if (!m_slash && ++m_depth > kMaxDepth)
                breach(Limit::Depth, kMaxDepth);
        } else {
            // "/>" is written together: only the byte right before '>' counts.
            m_slash = c == '/';
        }
        break;
    case State::Value:
        m_length += step;
        if (m_length > kMaxTagLength)
            breach(Limit::TagLength, kMaxTagLength);
        if (c == m_quote) {
            m_state = State::StartTag;
        } else {
            m_valueLength += step;
            if (m_valueLength > kMaxAttributeLength)
                breach(Limit::AttributeLength, kMaxAttributeLength);
        }
        break;
    case State::EndTag:
        if (c == '>') {
            m_state = State::Text;
            // An end tag without a start tag must not take the count below 0; that fault is left
            // for the parser to report.
            if (m_depth > 0)
                --m_depth;
        }
        break;
    }
}

std::string XmlShapeGuard::describe(Limit limit, uint64_t allowed) {
    const std::string n = std::to_string(allowed);
    switch (limit) {
    case Limit::Attributes:
        return "more than " + n + " attributes on one element";
    case Limit::Depth:
        return "elements nested more than " + n + " deep";
    case Limit::AttributeLength:
        return "an attribute value longer than " + n + " bytes";
    case Limit::CommentLength:
        return "a comment or processing instruction longer than " + n + " bytes";
    case Limit::TagLength:
        return "an element's start tag longer than " + n + " bytes";
    case Limit::None:
        break;
    }
    return "a shape beyond the program's bounds";
}

// The limit, line and bound go along as values beside the text, so a handler need not take the
// message apart.
XmlSyntaxError XmlShapeGuard::refusal(const std::string& path, const Breach& breach) {
    return XmlSyntaxError("The file \"" + path + "\" is not read: line " + std::to_string(breach.line) +
                              " has " + describe(breach.limit, breach.allowed) + ".",
                          breach.limit, breach.line, breach.allowed);
}

} // namespace velmora
