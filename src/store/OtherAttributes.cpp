/*
 * Turns the attribute pairs a row has no column for into editable text and reads typed text back
 * into the form that is kept. The way back is one left-to-right scan: each pair is split into name
 * and quoted value, the value's references are resolved, the name is checked against the table's
 * columns and the names already seen, and the pair is written out again with fresh escaping. The
 * first problem ends the scan, and its reason and the offending piece of text go to the caller.
 */
#include "store/OtherAttributes.h"

#include "store/XmlEscape.h"

#include <cstdint>
#include <set>

namespace velmora {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes from 0x80 up are taken without decoding them, so names with non-ASCII letters in UTF-8
// pass. The cast matters because char may be signed, which would make those bytes negative.
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Splits the code point into groups of six bits behind a lead byte. For example, 0xE9 takes the
// second branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9. The range is not checked here; the
// caller has already ruled out surrogates and values above 0x10FFFF.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The value with its entity and character references read; false for a "&" that starts none.
bool unescape(std::string_view value, std::string& out) {
    // Appends to out as it goes, so after a false return out may hold the beginning of the value.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '&') {
            out += value[i];
            continue;
        }
        const size_t end = value.find(';', i);
        if (end == std::string_view::npos)
            return false;
        const std::string_view ref = value.substr(i + 1, end - i - 1);
        if (ref == "amp")
            out += '&';
        else if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            // Only a lower-case x marks a hex reference, as XML has it; with "&#X41;" the X is
            // then refused as a decimal digit.
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            // Eight digits are the most that cannot overflow the 32-bit cp: FFFFFFFF just fits,
            // and 99999999 is far below it. The range check after the loop can therefore trust the
            // number.
            if (digits.empty() || digits.size() > 8)
                return false;
            uint32_t cp = 0;
            for (char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    return false;
                // For "&#x41;" cp goes 0, 4, 4 * 16 + 1 = 65, which is "A".
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            }
            // Only characters XML allows.
            if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
                (cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD))
                return false;
            appendUtf8(out, cp);
        } else {
            return false;
        }
        // Moves to the semicolon; the loop's own increment then steps past it.
        i = end;
    }
    return true;
}

} // namespace

std::string otherAttributesText(std::string_view extra) {
    size_t start = 0;
    while (start < extra.size() && isBlank(extra[start]))
        ++start;
    return std::string(extra.substr(start));
}

// The pairs collect in a local string and reach out only at the end, which is what leaves out
// untouched on a failure. Text that is empty or all blanks succeeds and gives an empty result.
bool parseOtherAttributes(const TableDesc& table, std::string_view text, std::string& out,
                          OtherAttributesProblem& problem) {
    std::string result;
    std::set<std::string, std::less<>> seen;
    size_t i = 0;
    // Returns false so that a check can record the problem and leave in one statement. The range
    // is half open: the character at to is not part of the message.
    auto fail = [&](OtherAttributesProblem::Reason reason, size_t from, size_t to) {
        problem.reason = reason;
        problem.part = std::string(text.substr(from, to - from));
        return false;
    };
    while (true) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        const size_t start = i;
        // The rest of this pair, for the message: up to the next blank outside quotes.
        auto pairEnd = [&] {
            // Starts again from the pair's first character, wherever the scan stopped, so that the
            // quotes are followed correctly. In a="x y"b="2" the blank inside the quotes does not
            // end the piece, and the whole of it is reported.
            size_t j = start;
            char quote = 0;
            for (; j < text.size(); ++j) {
                if (quote) {
                    if (text[j] == quote)
                        quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (isBlank(text[j])) {
                    break;
                }
            }
            return j;
        };
        if (!isNameStart(text[i]))
            return fail(OtherAttributesProblem::Reason::NotAPair, start, pairEnd());
        while (i < text.size() && isNameChar(text[i]))
            ++i;
        const std::string_view name = text.substr(start, i - start);
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            return fail(OtherAttributesProblem::Reason::NotAPair, start, pairEnd());
        ++i;
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return fail(OtherAttributesProblem::Reason::NotAPair, start, pairEnd());
        const char quote = text[i++];
        const size_t close = text.find(quote, i);
        // Without a closing quote the value has no end, so the rest of the text is shown as the
        // faulty part.
        if (close == std::string_view::npos)
            return fail(OtherAttributesProblem::Reason::NotAPair, start, text.size());
        const std::string_view raw = text.substr(i, close - i);
        i = close + 1;
        std::string value;
        // XML forbids a bare "<" in an attribute value, while "&lt;" passes because the test looks
        // at the raw text. Resolving the references first keeps an "&amp;" from being escaped a
        // second time below.
        if (raw.find('<') != std::string_view::npos || !unescape(raw, value))
            return fail(OtherAttributesProblem::Reason::NotAPair, start, i);
        // The next pair needs a blank before it.
        if (i < text.size() && !isBlank(text[i]))
            return fail(OtherAttributesProblem::Reason::NotAPair, start, pairEnd());
        if (findColumnByAttribute(table, name))
            return fail(OtherAttributesProblem::Reason::HasAColumn, start, start + name.size());
        // The set keeps the name as typed, so names that differ in case count as different, as
        // they do in XML.
        if (!seen.emplace(name).second)
            return fail(OtherAttributesProblem::Reason::Twice, start, start + name.size());
        result += ' ';
        result += name;
        // Double quotes are written whichever kind was typed. A value such as 'say "hi"' therefore
        // depends on the escaping call for its inner quotes.
        result += "=\"";
        appendEscapedAttribute(result, value);
        result += '"';
    }
    out = std::move(result);
    problem = {};
    return true;
}

} // namespace velmora
