#include "store/XmlShapeGuard.h"

namespace velmora {
namespace {

bool startsWith(const std::string& head, const char* bytes, size_t n) {
    return head.size() >= n && head.compare(0, n, bytes, n) == 0;
}

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

XmlShapeGuard::XmlShapeGuard(const std::string& head) {
    if (startsWith(head, "\xFE\xFF", 2) || startsWith(head, "\0<", 2)) {
        m_width = 2;
        m_bigEndian = true;
    } else if (startsWith(head, "\xFF\xFE", 2) || startsWith(head, "<\0", 2)) {
        m_width = 2;
    }
}

std::optional<XmlShapeGuard::Breach> XmlShapeGuard::scan(const char* data, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size && !m_breach; ++i) {
        ++m_offset;
        if (m_width == 1) {
            unit(bytes[i]);
            continue;
        }
        if (m_pending < 0) {
            m_pending = bytes[i];
            continue;
        }
        const uint32_t hi = m_bigEndian ? static_cast<uint32_t>(m_pending) : bytes[i];
        const uint32_t lo = m_bigEndian ? bytes[i] : static_cast<uint32_t>(m_pending);
        m_pending = -1;
        // A unit outside ASCII is no markup; 0x80 stands for all of them.
        unit(hi == 0 ? lo : 0x80);
    }
    return m_breach;
}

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
            if (++m_attributes > kMaxAttributes)
                breach(Limit::Attributes, kMaxAttributes);
            m_slash = false;
        } else if (c == '>') {
            m_state = State::Text;
            if (!m_slash && ++m_depth > kMaxDepth)
                breach(Limit::Depth, kMaxDepth);
        } else if (!isSpace(c)) {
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

XmlSyntaxError XmlShapeGuard::refusal(const std::string& path, const Breach& breach) {
    return XmlSyntaxError("The file \"" + path + "\" is not read: line " + std::to_string(breach.line) +
                              " has " + describe(breach.limit, breach.allowed) + ".",
                          breach.limit, breach.line, breach.allowed);
}

} // namespace velmora
