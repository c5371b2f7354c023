#include "clipboard/TransponderLine.h"

#include "base/Errors.h"
#include "base/InParts.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "store/InactiveScan.h"
#include "store/TuningTables.h"
#include "store/TuningWriter.h"
#include "store/Values.h"
#include "store/XmlEscape.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <iterator>

namespace velmora {
namespace {

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlankOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}

// Every `from` in s at or after start, replaced by `to`.
void replaceAll(std::string& s, std::string_view from, std::string_view to, size_t start = 0) {
    for (size_t pos = s.find(from, start); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// Tokens at runs of blanks and control characters; a token that starts with a double quote runs
// to the closing quote, blanks included, and loses its quotes.
void tokenize(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlankOrControl(text[i]))
            ++i;
        if (i >= text.size())
            break;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? text.size() : close;
            out.push_back(text.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? text.size() : close + 1;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !isBlankOrControl(text[i]))
            ++i;
        out.push_back(text.substr(start, i - start));
    }
}

// One recognised line, as parts of the clipboard text.
struct LineView {
    std::string_view transponder;
    std::string_view comment;
};

// Calls found(LineView) for each transponder line of the text, in order.
template <typename Found> void forEachTransponderLine(std::string_view text, Found found) {
    // The next CR and the next LF, each looked for again only once the lines have passed it
    // (memchr; find_first_of would look each character up in the set with a call of its own).
    size_t nextCr = text.find('\r'), nextLf = text.find('\n');
    size_t start = 0;
    while (start <= text.size()) {
        if (nextCr < start)
            nextCr = text.find('\r', start);
        if (nextLf < start)
            nextLf = text.find('\n', start);
        const size_t end = std::min({nextCr, nextLf, text.size()});
        const std::string_view line = trim(text.substr(start, end - start));
        if (line.starts_with("<!--") && line.find("<transponder") != std::string_view::npos) {
            const size_t close = line.find("-->");
            const size_t cut = close == std::string_view::npos ? line.size() : close + 3;
            found(LineView{line.substr(0, cut), line.substr(cut)});
        } else if (line.starts_with("<transponder")) {
            const size_t close = line.find("/>");
            const size_t cut = close == std::string_view::npos ? line.size() : close + 2;
            found(LineView{line.substr(0, cut), line.substr(cut)});
        }
        if (end == text.size())
            break;
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The attributes of the line's tag that the kind has no column for go into the row's extra
// attributes, as a file keeps them, so that a copied row pastes whole; an attribute that only
// another kind's transponders have makes the whole line one of that kind, which is refused.
void keepOtherAttributes(const KindDesc& kind, std::string_view tag, TransponderRow& row) {
    const size_t start = tag.find("<transponder");
    if (start == std::string_view::npos)
        return;
    size_t p = start + 12;
    const size_t n = tag.size();
    while (p < n) {
        while (p < n && isSpace(tag[p]))
            ++p;
        const size_t nameBegin = p;
        while (p < n && tag[p] != '=' && !isSpace(tag[p]) && tag[p] != '/' && tag[p] != '>')
            ++p;
        const std::string_view name = tag.substr(nameBegin, p - nameBegin);
        while (p < n && isSpace(tag[p]))
            ++p;
        if (name.empty() || p >= n || tag[p] != '=')
            break;
        ++p;
        while (p < n && isSpace(tag[p]))
            ++p;
        if (p >= n || (tag[p] != '"' && tag[p] != '\''))
            break;
        const char quote = tag[p];
        const size_t close = tag.find(quote, p + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view value = tag.substr(p + 1, close - p - 1);
        p = close + 1;
        if (findColumnByAttribute(kind.transponder, name))
            continue;
        for (Kind other : kAllKinds)
            if (other != kind.kind && findColumnByAttribute(kindDesc(other).transponder, name))
                throw VelmoraError(formatText(Msg::msgPasteOtherKind, {text(kindTexts(other).entryNoun),
                                                                       text(kindTexts(kind.kind).entryNoun),
                                                                       std::string(trim(tag))}));
        std::string& extra = row.extra.edit();
        extra += ' ';
        extra += name;
        extra += "=\"";
        for (char c : value) {
            if (c == '"')
                extra += "&quot;";
            else
                extra += c;
        }
        extra += '"';
    }
}

TransponderRow parseLine(const KindDesc& kind, const LineView& line, ScanNames& names,
                         std::vector<std::string_view>& tokens) {
    TransponderRow row;
    row.ints.set(kind.transponder.activeSlot, line.transponder.starts_with("<!--") ? 0 : 1);
    tokenize(line.transponder, tokens);
    // Whether every name="value" token names one of the kind's attributes exactly: then the line
    // holds no attribute to keep and none of another kind, and is not read a second time.
    bool onlyKnown = true;
    for (size_t t = 1; t < tokens.size(); ++t) {
        const std::string_view tok = tokens[t];
        const size_t q1 = tok.find('"');
        const size_t eq = tok.find('=');
        if (q1 == std::string_view::npos) {
            if (eq != std::string_view::npos)
                onlyKnown = false; // single quotes
            continue; // a bare word (a name in free text, "/>") carries no value, whatever it contains
        }
        const uint32_t found = names.in(tok);
        if (onlyKnown) {
            bool exact = false;
            if (eq != std::string_view::npos && eq < q1)
                for (uint32_t rest = found; rest != 0 && !exact; rest &= rest - 1)
                    exact =
                        names.all()[static_cast<size_t>(std::countr_zero(rest))].name == tok.substr(0, eq);
            onlyKnown = exact;
        }
        if (found == 0)
            continue;
        const size_t q2 = tok.find('"', q1 + 1);
        const int32_t value = parseInteger(
            tok.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1));
        // Every name the token contains takes its value.
        for (uint32_t rest = found; rest != 0; rest &= rest - 1)
            row.ints.set(names.all()[static_cast<size_t>(std::countr_zero(rest))].slot, value);
    }
    if (!onlyKnown)
        keepOtherAttributes(kind, line.transponder, row);
    std::string_view comment = trim(line.comment);
    if (comment.starts_with("<!--")) {
        comment.remove_prefix(4);
        const size_t close = comment.find("-->");
        if (close != std::string_view::npos)
            comment = comment.substr(0, close);
        comment = trim(comment);
    }
    std::string text(comment);
    replaceAll(text, "&amp;", "&");
    row.comment = std::move(text);
    return row;
}

// A clipboard attribute as it is written: ' name="' in front of the value, and its slot.
struct ClipColumn {
    std::string start;
    int slot;
};

std::vector<ClipColumn> clipColumnsOf(const KindDesc& desc) {
    std::vector<ClipColumn> columns;
    for (const char* name : desc.transponder.clipOrder)
        columns.push_back(
            {std::string(" ") + name + "=\"", findColumnByAttribute(desc.transponder, name)->slot});
    return columns;
}

// The kind's clipboard attributes, looked up once: a copy builds hundreds of thousands of lines. A
// description of other columns (a test's) is looked up when its first line is made and kept while
// lines of the same one are made on this thread.
const std::vector<ClipColumn>& clipColumns(const KindDesc& kind) {
    static const auto all = [] {
        std::vector<std::vector<ClipColumn>> v;
        for (Kind k : kAllKinds)
            v.push_back(clipColumnsOf(kindDesc(k)));
        return v;
    }();
    if (&kind == &kindDesc(kind.kind))
        return all[static_cast<size_t>(kindIndex(kind.kind))];
    struct Other {
        const ColumnDesc* columns = nullptr;
        const char* const* clipOrder = nullptr;
        std::vector<ClipColumn> clip;
    };
    thread_local Other other;
    if (other.columns != kind.transponder.columns.data() ||
        other.clipOrder != kind.transponder.clipOrder.data())
        other = {kind.transponder.columns.data(), kind.transponder.clipOrder.data(), clipColumnsOf(kind)};
    return other.clip;
}

} // namespace

void appendTransponderLine(std::string& out, const KindDesc& kind, const TransponderRow& row) {
    const int activeSlot = kind.transponder.activeSlot;
    const bool active = row.ints.has(activeSlot) && row.ints.get(activeSlot) != 0;
    out += active ? std::string_view("     <transponder") : std::string_view("<!-- <transponder");
    for (const ClipColumn& c : clipColumns(kind)) {
        if (!row.ints.has(c.slot))
            continue;
        out += c.start;
        char digits[16];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, row.ints.get(c.slot)).ptr);
        out += '"';
    }
    // The attributes the program has no column for, as the file had them: a pasted line gives the
    // same transponder.
    if (!row.extra.empty()) {
        if (active || row.extra.find("--") == std::string::npos)
            out += row.extra.view();
        else
            out += commentSafe(row.extra.view());
    }
    out += active ? std::string_view("/>") : std::string_view("/> -->");
    // Other programs read these lines as XML, so "&" goes out as an entity; the paste turns it
    // back. Only the comment part can hold one: the rest is names and digits.
    const size_t commentStart = out.size();
    appendCommentPart(out, row.comment, CommentPlace::ClipboardLine);
    replaceAll(out, "&", "&amp;", commentStart);
}

size_t transponderLineBound(const KindDesc& kind, const TransponderRow& row) {
    // The opening and closing of an inactive line, every attribute with the longest integer, and
    // the comment with its marks and blanks, each of its characters possibly an "&amp;".
    size_t bound = 17 + 6;
    for (const ClipColumn& c : clipColumns(kind))
        bound += c.start.size() + 11 + 1;
    if (!row.comment.empty())
        bound += 4 + 1 + 5 * row.comment.size() + 1 + 3;
    // "--" in the extra attributes of an inactive line become "- -".
    bound += 2 * row.extra.size();
    return bound;
}

std::string buildTransponderLine(const KindDesc& kind, const TransponderRow& row) {
    std::string line;
    appendTransponderLine(line, kind, row);
    return line;
}

std::string buildClipboardText(const KindDesc& kind, const std::vector<const TransponderRow*>& rows) {
    std::string text;
    ClipboardTextPieces pieces(kind, 64 * 1024, [&text](std::string_view piece) { text += piece; });
    for (const TransponderRow* row : rows)
        pieces.add(*row);
    pieces.finish();
    return text;
}

ClipboardTextPieces::ClipboardTextPieces(const KindDesc& kind, size_t pieceBytes, Take take)
    : m_kind(kind), m_pieceBytes(pieceBytes), m_take(std::move(take)) {
    m_piece.reserve(pieceBytes + 1024);
}

void ClipboardTextPieces::add(const TransponderRow& row) {
    appendTransponderLine(m_piece, m_kind, row);
    m_piece += "\r\n";
    if (m_piece.size() >= m_pieceBytes) {
        m_take(m_piece);
        m_piece.clear();
    }
}

void ClipboardTextPieces::finish() {
    if (!m_piece.empty())
        m_take(m_piece);
    m_piece.clear();
}

std::vector<TransponderLineParts> recogniseTransponderLines(std::string_view text) {
    std::vector<TransponderLineParts> out;
    forEachTransponderLine(text, [&](const LineView& line) {
        out.push_back({std::string(line.transponder), std::string(line.comment)});
    });
    return out;
}

TransponderRow parseTransponderLine(const KindDesc& kind, const TransponderLineParts& line) {
    ScanNames names(kind);
    std::vector<std::string_view> tokens;
    return parseLine(kind, LineView{line.transponder, line.comment}, names, tokens);
}

namespace {

// The rows of a text's lines up to the first line that cannot be read, and how many lines it holds.
struct ReadLines {
    std::vector<TransponderRow> rows;
    int recognised = 0;
    std::string error;
};

// The rows of `text` go into rows with room for those of `roomFor` bytes like it (the text they
// will be joined with), so that joining them moves rows but touches no fresh memory.
ReadLines readLines(const KindDesc& desc, std::string_view text, size_t roomFor) {
    ReadLines out;
    // Room for every line that can be one: each holds "<transponder".
    size_t room = 0;
    for (size_t at = text.find("<transponder"); at != std::string_view::npos;
         at = text.find("<transponder", at + 1))
        ++room;
    if (roomFor > text.size() && !text.empty())
        room = room + room / 16 +
               static_cast<size_t>(double(room) * double(roomFor - text.size()) / double(text.size()));
    out.rows.reserve(room);
    ScanNames names(desc);
    std::vector<std::string_view> tokens;
    forEachTransponderLine(text, [&](const LineView& line) {
        ++out.recognised;
        if (!out.error.empty())
            return;
        try {
            out.rows.push_back(parseLine(desc, line, names, tokens));
        } catch (const VelmoraError& e) {
            out.error = e.what();
        }
    });
    return out;
}

// A part of a long text is at least this long: below it, starting a thread costs more than it saves.
constexpr size_t kBytesPerPart = 128 * 1024;

// A long text is read in parts at once, cut after line ends: every line is read on its own, so the
// parts give the rows one reading gives, and a part's rows count only where every part before it
// ended without an error.
ReadLines readAllLines(const KindDesc& desc, std::string_view text) {
    std::array<std::string_view, kMaxParts> pieces;
    size_t parts = 0;
    for (size_t from = 0, wanted = partsFor(text.size(), kBytesPerPart); from < text.size(); ++parts) {
        size_t end = parts + 1 < wanted ? text.find('\n', std::max(from, text.size() * (parts + 1) / wanted))
                                        : text.npos;
        end = end == text.npos ? text.size() : end + 1;
        pieces[parts] = text.substr(from, end - from);
        from = end;
    }
    if (parts <= 1)
        return readLines(desc, text, text.size());
    // The first part's rows take the others': it makes room for the whole text.
    std::array<ReadLines, kMaxParts> read;
    runInParts(parts, [&](size_t p) {
        read[p] = readLines(desc, pieces[p], p == 0 ? text.size() : pieces[p].size());
    });
    ReadLines& all = read[0];
    for (size_t p = 1; p < parts; ++p) {
        all.recognised += read[p].recognised;
        if (!all.error.empty())
            continue;
        all.rows.insert(all.rows.end(), std::make_move_iterator(read[p].rows.begin()),
                        std::make_move_iterator(read[p].rows.end()));
        all.error = std::move(read[p].error);
    }
    return std::move(all);
}

} // namespace

PasteResult pasteTransponders(TuningTables& dm, Kind kind, int entryIndex, std::string_view text,
                              int* follow) {
    const KindDesc& desc = kindDesc(kind);
    // Every line is read before the table changes: the lines up to the first one that cannot be
    // read go into the entry together, in one sorted merge and one view batch. The lines are parts
    // of the text itself; only the rows made of them are new.
    ReadLines lines = readAllLines(desc, text);
    PasteResult result;
    result.recognised = lines.recognised;
    result.error = std::move(lines.error);
    std::vector<TransponderRow>& rows = lines.rows;
    if (rows.empty())
        return result;
    ViewBatch batch(dm);
    std::string refusal;
    result.added =
        static_cast<int>(dm.insertTransponders(kind, entryIndex, std::move(rows), &refusal, follow));
    // A refused line stands before the line that could not be read, so its error is the first.
    if (!refusal.empty())
        result.error = std::move(refusal);
    EntryRow& entry = dm.data(kind).entries[entryIndex];
    entry.count = static_cast<int32_t>(entry.transponders.size());
    return result;
}

} // namespace velmora
