#include "store/InactiveScan.h"

#include "store/Values.h"

namespace velmora {
namespace {

constexpr std::string_view kTag = "<transponder";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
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
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

TransponderRow scanOne(const KindDesc& kind, std::string_view segment) {
    TransponderRow row;
    const std::vector<std::string_view> toks = tokens(segment);
    for (size_t t = 1; t < toks.size(); ++t) {
        const std::string_view tok = toks[t];
        for (const char* name : kind.transponder.scanOrder) {
            if (tok.find(name) == std::string_view::npos)
                continue;
            const size_t q1 = tok.find('"');
            const size_t q2 = q1 == std::string_view::npos ? q1 : tok.find('"', q1 + 1);
            if (q2 == std::string_view::npos || q2 == q1 + 1)
                continue; // no value between quotes: the attribute counts as missing
            row.ints.set(findColumnByAttribute(kind.transponder, name)->slot,
                         parseInteger(tok.substr(q1 + 1, q2 - q1 - 1)));
        }
    }
    if (!toks.empty() && toks.back().find('>') == std::string_view::npos && toks.size() > 1)
        row.comment = std::string(toks.back());
    return row;
}

} // namespace

bool holdsTransponder(std::string_view commentText) {
    return commentText.find(kTag) != std::string_view::npos;
}

std::vector<TransponderRow> scanInactiveComment(const KindDesc& kind, std::string_view text) {
    std::vector<TransponderRow> rows;
    size_t pos = text.find(kTag);
    const std::string_view lead = trimmed(text.substr(0, pos == std::string_view::npos ? 0 : pos));
    while (pos != std::string_view::npos) {
        const size_t next = text.find(kTag, pos + kTag.size());
        rows.push_back(
            scanOne(kind, text.substr(pos, next == std::string_view::npos ? text.size() - pos : next - pos)));
        pos = next;
    }
    if (!rows.empty() && !lead.empty()) {
        std::string& c = rows.front().comment;
        c = c.empty() ? std::string(lead) : std::string(lead) + " " + c;
    }
    return rows;
}

} // namespace velmora
