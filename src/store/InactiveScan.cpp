#include "store/InactiveScan.h"

#include "base/Errors.h"
#include "store/Values.h"

#include <algorithm>

#include <cctype>
#include <cstdint>

namespace velmora {
namespace {

constexpr std::string_view kTag = "<transponder";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

void tokens(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
}

// A sign and digits only: a whole number, if one too large for 32 bits when it failed.
bool looksWhole(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The value of a token (name="value") that is no integer: the attribute as written before its
// quote, the value, and as the line the lines of the segment before the token (the caller adds
// where the segment starts).
[[noreturn]] void throwPlaced(std::string_view segment, std::string_view token, size_t quote,
                              std::string_view value) {
    ValuePlace place;
    place.reason = looksWhole(value) ? ValuePlace::Reason::OutOfRange : ValuePlace::Reason::NotWholeNumber;
    std::string_view name = token.substr(0, quote);
    while (!name.empty() && (name.back() == '=' || isSpace(name.back())))
        name.remove_suffix(1);
    place.attribute = std::string(name);
    place.value = std::string(value);
    place.line = static_cast<long>(
        std::count(segment.begin(), segment.begin() + (token.data() - segment.data()), '\n'));
    throw ConversionError("'" + place.value + "' is not a valid integer value", place);
}

bool hasLetter(std::string_view s) {
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// "#233" or "#xE9" naming a character XML allows.
bool isCharacterReference(std::string_view ref) {
    if (ref.size() < 2 || ref[0] != '#')
        return false;
    const bool hex = ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t cp = 0;
    for (char c : digits) {
        const auto u = static_cast<unsigned char>(c);
        if (hex ? !std::isxdigit(u) : !std::isdigit(u))
            return false;
        cp = cp * (hex ? 16 : 10) +
             static_cast<uint32_t>(std::isdigit(u) ? u - '0' : (std::tolower(u) - 'a' + 10));
        if (cp > 0x10FFFF)
            return false;
    }
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
}

// Whether the text may stand between double quotes as written: "<" may not, and "&" only as
// the start of a reference.
bool isAttributeText(std::string_view value) {
    if (value.find('<') != std::string_view::npos)
        return false;
    for (size_t amp = value.find('&'); amp != std::string_view::npos; amp = value.find('&', amp + 1)) {
        const size_t semi = value.find(';', amp);
        if (semi == std::string_view::npos)
            return false;
        const std::string_view ref = value.substr(amp + 1, semi - amp - 1);
        const bool named = ref == "lt" || ref == "gt" || ref == "amp" || ref == "quot" || ref == "apos";
        if (!named && !isCharacterReference(ref))
            return false;
    }
    return true;
}

// An attribute of the tag that is none of the kind's ('name="value"', maybe followed by "/>"):
// kept as written, so that a transponder made active again still has it. Only what is sure to
// stay well-formed XML there is kept: a plain name (no namespace prefix, which might not be
// declared), a value without markup, and no name twice.
void keepUnknownAttribute(std::string_view tok, RareText& extra) {
    const size_t eq = tok.find("=\"");
    if (eq == 0 || eq == std::string_view::npos)
        return;
    const size_t close = tok.find('"', eq + 2);
    if (close == std::string_view::npos)
        return;
    const std::string_view name = tok.substr(0, eq);
    if (!(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return;
    if (!isAttributeText(tok.substr(eq + 2, close - eq - 2)))
        return;
    const std::string written = " " + std::string(name) + "=\"";
    if (extra.find(written) != std::string::npos)
        return;
    extra += ' ';
    extra += tok.substr(0, close + 1);
}

} // namespace

ScanNames::ScanNames(const KindDesc& kind) {
    for (const char* name : kind.transponder.scanOrder)
        m_all.push_back({name, findColumnByAttribute(kind.transponder, name)->slot});
}

uint32_t ScanNames::search(std::string_view text) const {
    uint32_t names = 0;
    for (size_t n = 0; n < m_all.size(); ++n)
        if (text.find(m_all[n].name) != std::string_view::npos)
            names |= 1u << n;
    return names;
}

uint32_t ScanNames::in(std::string_view token) {
    const size_t quote = token.find('"');
    if (quote == std::string_view::npos || hasLetter(token.substr(quote)))
        return search(token);
    const std::string_view head = token.substr(0, quote);
    for (const auto& [text, names] : m_known)
        if (text == head)
            return names;
    const uint32_t names = search(head);
    if (m_known.size() < kKeep)
        m_known.emplace_back(std::string(head), names);
    return names;
}

TransponderRow InactiveScanner::scanOne(std::string_view segment) {
    TransponderRow row;
    tokens(segment, m_tokens);
    const std::vector<std::string_view>& toks = m_tokens;
    bool inTag = true; // up to the token that closes the tag
    for (size_t t = 1; t < toks.size(); ++t) {
        const std::string_view tok = toks[t];
        const uint32_t found = m_names.in(tok);
        if (found != 0) {
            // Every name the token contains takes the value between its first two quotes; without
            // one the attribute counts as missing.
            const size_t q1 = tok.find('"');
            const size_t q2 = q1 == std::string_view::npos ? q1 : tok.find('"', q1 + 1);
            if (q2 != std::string_view::npos && q2 != q1 + 1) {
                const std::string_view text = tok.substr(q1 + 1, q2 - q1 - 1);
                int32_t value = 0;
                try {
                    value = parseInteger(text);
                } catch (const ConversionError&) {
                    throwPlaced(segment, tok, q1, text);
                }
                for (size_t n = 0; n < m_names.all().size(); ++n)
                    if ((found >> n) & 1u)
                        row.ints.set(m_names.all()[n].slot, value);
            }
        } else if (inTag) {
            keepUnknownAttribute(tok, row.extra);
        }
        if (tok.find('>') != std::string_view::npos)
            inTag = false;
    }
    // The words after the tag are the row's comment, all of them; a tag that is never closed
    // leaves only its last word.
    size_t close = 1;
    while (close < toks.size() && toks[close].find('>') == std::string_view::npos)
        ++close;
    if (close + 1 < toks.size()) {
        for (size_t t = close + 1; t < toks.size(); ++t) {
            if (!row.comment.empty())
                row.comment += ' ';
            row.comment += toks[t];
        }
    } else if (close == toks.size() && toks.size() > 1) {
        row.comment = std::string(toks.back());
    }
    return row;
}

bool holdsTransponder(std::string_view commentText) {
    return commentText.find(kTag) != std::string_view::npos;
}

std::vector<TransponderRow> scanInactiveComment(const KindDesc& kind, std::string_view text) {
    return InactiveScanner(kind).scan(text);
}

std::vector<TransponderRow> InactiveScanner::scan(std::string_view text) {
    std::vector<TransponderRow> rows;
    size_t pos = text.find(kTag);
    const std::string_view lead = trimmed(text.substr(0, pos == std::string_view::npos ? 0 : pos));
    while (pos != std::string_view::npos) {
        const size_t next = text.find(kTag, pos + kTag.size());
        try {
            rows.push_back(
                scanOne(text.substr(pos, next == std::string_view::npos ? text.size() - pos : next - pos)));
        } catch (const ConversionError& e) {
            if (!e.placed())
                throw;
            ValuePlace place = e.place();
            place.line += static_cast<long>(std::count(text.begin(), text.begin() + pos, '\n'));
            throw ConversionError(e.what(), place);
        }
        pos = next;
    }
    if (!rows.empty() && !lead.empty()) {
        std::string& c = rows.front().comment.edit();
        c = c.empty() ? std::string(lead) : std::string(lead) + " " + c;
    }
    return rows;
}

} // namespace velmora
