#include "store/LayoutWriter.h"

#include "store/FileSource.h"
#include "store/TextEncoding.h"
#include "store/TuningWriter.h"
#include "store/XmlEscape.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace velmora {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool allSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The comments in a piece of the file joined as the reader joins them.
std::string commentsIn(std::string_view text) {
    std::string joined;
    size_t p = 0;
    while ((p = text.find("<!--", p)) != std::string_view::npos) {
        const size_t e = text.find("-->", p + 4);
        if (e == std::string_view::npos)
            break;
        if (!joined.empty())
            joined += ' ';
        joined.append(text.substr(p + 4, e - p - 4));
        p = e + 3;
    }
    return joined;
}

// Text whose line breaks (as the parser hands them over, LF) follow the file's line end.
void appendLines(std::string& out, std::string_view text, const std::string& eol) {
    if (eol == "\n" || text.find('\n') == std::string_view::npos) {
        out += text;
        return;
    }
    for (char c : text) {
        if (c == '\n')
            out += eol;
        else
            out += c;
    }
}

// Where the start tag of an element ends (behind its '>'), quoted values passed over; npos for
// an element written as one empty tag or one that is no element.
size_t contentBegin(std::string_view element) {
    if (element.empty() || element[0] != '<' || element.substr(0, 4) == "<!--")
        return std::string_view::npos;
    char quote = 0;
    for (size_t p = 1; p < element.size(); ++p) {
        const char c = element[p];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return element[p - 1] == '/' ? std::string_view::npos : p + 1;
        }
    }
    return std::string_view::npos;
}

// The element that holds, in the entry, what the element of a row switched off held. Loose in the
// entry its comments would be read as that row's comment (or, holding "<transponder", as rows
// switched off) and its elements as transponders; inside an element of no attribute the reader
// and the receiver know, everything stays one level deeper, where neither reads it.
constexpr std::string_view kHeldElement = "inactive-content";

// Columns of a table that go into the file, in written order.
std::vector<const ColumnDesc*> writtenColumns(const TableDesc& table) {
    std::vector<const ColumnDesc*> cols;
    for (const ColumnDesc& c : table.columns)
        if (c.attribute && c.writePos >= 0)
            cols.push_back(&c);
    std::sort(cols.begin(), cols.end(), [](auto* a, auto* b) { return a->writePos < b->writePos; });
    return cols;
}

// The written columns in the order a tag of the file has them, the others behind in the kind's order.
std::vector<const ColumnDesc*> columnsInOrder(const TableDesc& table, const TagStyle& style) {
    std::vector<const ColumnDesc*> all = writtenColumns(table);
    std::vector<const ColumnDesc*> ordered;
    for (const std::string& name : style.order)
        for (const ColumnDesc* c : all)
            if (name == c->attribute && std::find(ordered.begin(), ordered.end(), c) == ordered.end())
                ordered.push_back(c);
    for (const ColumnDesc* c : all)
        if (std::find(ordered.begin(), ordered.end(), c) == ordered.end())
            ordered.push_back(c);
    return ordered;
}

void appendValue(std::string& out, std::string_view value, char quote) {
    out += quote;
    if (quote == '"') {
        appendEscapedAttribute(out, value);
    } else {
        std::string escaped;
        appendEscapedAttribute(escaped, value);
        for (char c : escaped) {
            if (c == '\'')
                out += "&apos;";
            else
                out += c;
        }
    }
    out += quote;
}

template <typename Row>
void appendAttributes(std::string& out, const TableDesc& table, const Row& row, const TagStyle& style) {
    for (const ColumnDesc* c : columnsInOrder(table, style)) {
        if (c->type == ColumnType::Text) {
            if constexpr (requires { row.texts; }) {
                const std::string& text = row.texts[c->slot];
                if (text.empty() && c->write != WriteRule::Always)
                    continue;
                out += ' ';
                out += c->attribute;
                out += '=';
                appendValue(out, text, style.quote);
            }
            continue;
        }
        const bool has = row.ints.has(c->slot);
        if (!has && c->write != WriteRule::Always)
            continue;
        out += ' ';
        out += c->attribute;
        out += '=';
        out += style.quote;
        if (c->type == ColumnType::Boolean) {
            out += has && row.ints.get(c->slot) ? "true" : "false";
        } else {
            char buf[16];
            const auto res = std::to_chars(buf, buf + sizeof buf, has ? row.ints.get(c->slot) : 0);
            out.append(buf, res.ptr);
        }
        out += style.quote;
    }
}

// Appends text[b, e), in pieces that the caller may hand on: an untouched entry of many rows is
// one range of the file, and a save is not to hold it twice.
void copyText(std::string& out, const std::string& text, uint32_t b, uint32_t e,
              const std::function<void()>& lineDone) {
    constexpr uint32_t kPiece = 64 * 1024;
    while (e - b > kPiece) {
        out.append(text, b, kPiece);
        b += kPiece;
        lineDone();
    }
    out.append(text, b, e - b);
}

// The program's own style, for a file that gives none.
TagStyle defaultStyle(const std::string& indent) {
    TagStyle s;
    s.indent = indent;
    return s;
}

class LayoutText {
public:
    LayoutText(const KindDesc& kind, const KindData& data, const FileSource& src, std::string& out,
               const std::function<void()>& lineDone)
        : m_kind(kind), m_src(src), m_out(out), m_lineDone(lineDone) {
        // The file's own indentation of entries and transponders, from its first ones.
        m_entryStyle = defaultStyle("    ");
        m_rowStyle = defaultStyle("        ");
        bool entryFound = false, rowFound = false;
        for (const EntryRow& e : data.entries) {
            if (e.source.sourceId != src.id)
                continue;
            if (!entryFound) {
                m_entryStyle = tagStyleOf(slice(e.source.begin, e.source.tagBegin),
                                          slice(e.source.tagBegin, e.source.tagEnd));
                entryFound = true;
            }
            for (const SourceRow& r : e.source.rows)
                if (slice(r.tagBegin, r.tagEnd).substr(0, 4) != "<!--") {
                    m_rowStyle = tagStyleOf(slice(r.begin, r.tagBegin), slice(r.tagBegin, r.tagEnd));
                    rowFound = true;
                    break;
                }
            if (entryFound && rowFound)
                break;
        }
        if (!rowFound && m_entryStyle.indent.size() > 0)
            m_rowStyle.indent = m_entryStyle.indent + m_entryStyle.indent;
    }

    std::string_view slice(uint32_t b, uint32_t e) const { return m_src.slice(b, e); }
    void copy(uint32_t b, uint32_t e) { copyText(m_out, m_src.text, b, e, m_lineDone); }

    void entry(const EntryRow& e) {
        if (e.source.sourceId == m_src.id)
            keptEntry(e);
        else
            newEntry(e);
    }

private:
    void entryTag(const EntryRow& e, const TagStyle& style, bool empty) {
        m_out += '<';
        m_out += m_kind.entry.element;
        appendAttributes(m_out, m_kind.entry, e, style);
        m_out += e.extra;
        m_out += style.beforeClose;
        m_out += empty ? "/>" : ">";
    }

    // open: the start tag of an active row whose content follows (the caller writes it and the
    // end tag), instead of one empty tag.
    void rowTag(const TransponderRow& t, const TagStyle& style, bool open = false) {
        const int activeSlot = m_kind.transponder.activeSlot;
        const bool active = t.ints.has(activeSlot) && t.ints.get(activeSlot) != 0;
        m_out += active ? "<" : "<!-- <";
        m_out += m_kind.transponder.element;
        appendAttributes(m_out, m_kind.transponder, t, style);
        if (active || t.extra.find("--") == std::string::npos)
            m_out += t.extra;
        else
            m_out += commentSafe(t.extra);
        m_out += style.beforeClose;
        m_out += !active ? "/> -->" : open ? ">" : "/>";
    }

    void commentPart(std::string_view comment, const TagStyle& style) {
        if (comment.empty())
            return;
        m_out += style.beforeClose;
        std::string part;
        appendCommentPart(part, comment);
        appendLines(m_out, part, m_src.eol);
    }

    // A row of no place in the file, on a line of its own in the style of a neighbour.
    void newRow(const TransponderRow& t, const TagStyle& style) {
        m_out += m_src.eol;
        m_out += style.indent;
        rowTag(t, style);
        commentPart(t.comment.view(), style);
    }

    void newEntry(const EntryRow& e) {
        const std::string& eol = m_src.eol;
        for (const std::string& piece : e.before) {
            m_out += eol;
            m_out += m_entryStyle.indent;
            appendLines(m_out, piece, eol);
        }
        m_out += eol;
        m_out += m_entryStyle.indent;
        entryTag(e, m_entryStyle, false);
        commentPart(e.comment, m_entryStyle);
        for (const std::string& piece : e.inner) {
            m_out += eol;
            m_out += m_rowStyle.indent;
            appendLines(m_out, piece, eol);
        }
        for (const TransponderRow& t : e.transponders) {
            newRow(t, m_rowStyle);
            m_lineDone();
        }
        m_out += eol;
        m_out += m_entryStyle.indent;
        m_out += "</";
        m_out += m_kind.entry.element;
        m_out += '>';
    }

    // What goes in front of an entry, as the file had it or, when it was changed, each piece on
    // a line of its own.
    void before(const EntryRow& e) {
        const EntrySource& es = e.source;
        if (linesHash(e.before) == es.beforeHash) {
            copy(es.begin, es.tagBegin);
            return;
        }
        pieces(e.before, m_entryStyle.indent);
        m_out += m_src.eol;
        m_out += m_entryStyle.indent;
    }

public:
    void pieces(const std::vector<std::string>& list, const std::string& indent) {
        for (const std::string& piece : list) {
            m_out += m_src.eol;
            m_out += indent;
            appendLines(m_out, piece, m_src.eol);
        }
    }
    const TagStyle& entryStyle() const { return m_entryStyle; }

private:
    void keptEntry(const EntryRow& e) {
        const EntrySource& es = e.source;
        const bool headSame = entryHash(e) == es.hash;
        const TagStyle style = tagStyleOf(slice(es.begin, es.tagBegin), slice(es.tagBegin, es.tagEnd));
        if (es.selfClosed && !e.transponders.empty()) {
            // An entry written as one empty tag gets transponders: it gets an end tag as well.
            before(e);
            entryTag(e, style, false);
            commentPart(e.comment, style);
            for (const TransponderRow& t : e.transponders)
                newRow(t, m_rowStyle);
            m_out += m_src.eol;
            m_out += style.indent;
            m_out += "</";
            m_out += m_kind.entry.element;
            m_out += '>';
            return;
        }
        if (headSame && linesHash(e.before) == es.beforeHash) {
            copy(es.begin, es.headEnd);
        } else if (headSame) {
            before(e);
            copy(es.tagBegin, es.headEnd);
        } else {
            before(e);
            entryTag(e, style, es.selfClosed);
            if (commentsIn(slice(es.tagEnd, es.headEnd)) == e.comment)
                copy(es.tagEnd, es.headEnd);
            else
                commentPart(e.comment, style);
        }
        if (es.selfClosed)
            return;
        body(e);
        copy(es.bodyEnd, es.end);
    }

    // Whether rows [i, i + n) are the n rows of the file from origin on, all unchanged.
    bool unchangedRun(const std::vector<TransponderRow>& rows, size_t i, uint32_t origin, size_t n,
                      const std::vector<SourceRow>& src) const {
        if (i + n > rows.size())
            return false;
        for (size_t k = 0; k < n; ++k)
            if (rows[i + k].origin != origin + k || rowHash(rows[i + k]) != src[origin + k - 1].hash)
                return false;
        return true;
    }

    void body(const EntryRow& e) {
        const EntrySource& es = e.source;
        const std::vector<TransponderRow>& rows = e.transponders;
        const std::vector<SourceRow>& src = es.rows;
        if (rows.size() == src.size() && unchangedRun(rows, 0, 1, rows.size(), src)) {
            copy(es.headEnd, es.bodyEnd);
            m_lineDone();
            return;
        }
        std::vector<bool> used(src.size(), false);
        // Rows with no place of their own take the style of the row before them, or of the first
        // row of the entry that has one, or of the file's rows.
        TagStyle neighbour = m_rowStyle;
        for (const TransponderRow& t : rows)
            if (t.origin && t.origin <= src.size()) {
                const SourceRow& r = src[t.origin - 1];
                neighbour = tagStyleOf(slice(r.begin, r.tagBegin), slice(r.tagBegin, r.tagEnd));
                break;
            }
        for (size_t i = 0; i < rows.size(); ++i) {
            const TransponderRow& t = rows[i];
            if (!t.origin || t.origin > src.size()) {
                newRow(t, neighbour);
                m_lineDone();
                continue;
            }
            const uint32_t o = t.origin - 1;
            const SourceRow& r = src[o];
            // Rows of one comment that held several transponders: the comment stays whole only
            // while all of them stand together, unchanged.
            uint32_t first = o, n = 1;
            while (first > 0 && src[first - 1].tagBegin == r.tagBegin)
                --first;
            while (first + n < src.size() && src[first + n].tagBegin == r.tagBegin)
                ++n;
            neighbour = tagStyleOf(slice(r.begin, r.tagBegin), slice(r.tagBegin, r.tagEnd));
            if (n > 1) {
                if (o == first && !used[o] && unchangedRun(rows, i, first + 1, n, src)) {
                    copy(r.begin, r.end);
                    for (uint32_t k = 0; k < n; ++k)
                        used[first + k] = true;
                    i += n - 1;
                } else {
                    newRow(t, neighbour);
                }
                m_lineDone();
                continue;
            }
            const bool same = rowHash(t) == r.hash;
            if (same) {
                // A second copy of a row leaves what stood in front of the first one where it was.
                if (used[o]) {
                    m_out += m_src.eol;
                    m_out += neighbour.indent;
                    copy(r.tagBegin, r.end);
                } else {
                    copy(r.begin, r.end);
                }
            } else if (!used[o]) {
                // A changed row keeps its line: what stood in front of it, its indentation, the
                // order and quotes of its attributes, and its comments while they are the same.
                copy(r.begin, r.tagBegin);
                const int activeSlot = m_kind.transponder.activeSlot;
                const bool wasActive = slice(r.tagBegin, r.tagEnd).substr(0, 4) != "<!--";
                const bool active = t.ints.has(activeSlot) && t.ints.get(activeSlot) != 0;
                // What the element held (comments, elements, text) stays inside it while the row
                // is active. A row switched off is a comment, which cannot hold it: it follows
                // the comment in the entry, inside an element of its own (kHeldElement).
                const std::string_view element = slice(r.tagBegin, r.tagEnd);
                const size_t content = wasActive ? contentBegin(element) : std::string_view::npos;
                const bool held = content != std::string_view::npos;
                rowTag(t, neighbour, held && active);
                if (held && active)
                    copy(r.tagBegin + static_cast<uint32_t>(content), r.tagEnd);
                if (wasActive && active && commentsIn(slice(r.tagEnd, r.end)) == t.comment.view())
                    copy(r.tagEnd, r.end);
                else
                    commentPart(t.comment.view(), neighbour);
                if (held && !active) {
                    const std::string_view inner = element.substr(content, element.rfind("</") - content);
                    if (allSpace(inner)) {
                        m_out += inner;
                    } else {
                        m_out.append("<").append(kHeldElement).append(">");
                        m_out += inner;
                        m_out.append("</").append(kHeldElement).append(">");
                    }
                }
            } else {
                newRow(t, neighbour);
            }
            used[o] = true;
            m_lineDone();
        }
        // What stood in front of a row that is gone and is no white space (an element the
        // program does not know, text) stays in the entry.
        for (size_t k = 0; k < src.size(); ++k) {
            if (used[k] || (k > 0 && src[k - 1].tagBegin == src[k].tagBegin))
                continue;
            std::string_view gap = slice(src[k].begin, src[k].tagBegin);
            if (allSpace(gap))
                continue;
            while (!gap.empty() && isSpace(gap.back()))
                gap.remove_suffix(1);
            m_out += gap;
        }
    }

    const KindDesc& m_kind;
    const FileSource& m_src;
    std::string& m_out;
    const std::function<void()>& m_lineDone;
    TagStyle m_entryStyle;
    TagStyle m_rowStyle;
};

std::string_view declaredOrDefault(const FileSource& src) {
    return src.declaredEncoding.empty() ? std::string_view("UTF-8") : std::string_view(src.declaredEncoding);
}

} // namespace

bool keepsByteOrderMark(const KindData& data, const std::string& encoding) {
    // A UTF-8 file needs no mark, so it keeps its choice also when it comes from another encoding.
    return data.source && (declaredOrDefault(*data.source) == encoding || isUtf8Name(encoding));
}

bool makeTextInFileLayout(const KindDesc& kind, KindData& data, const std::string& encoding,
                          const std::string& generatedBy, const ProgressFn& progress, std::string& out,
                          const std::function<void()>& lineDone) {
    if (!data.source)
        return false;
    const FileSource& src = *data.source;
    // A root written as one empty tag has no place for entries.
    if (src.rootSelfClosed)
        return false;
    const std::string& eol = src.eol;
    auto copy = [&](uint32_t b, uint32_t e) { copyText(out, src.text, b, e, lineDone); };

    // The declaration, as written while the encoding stays.
    const uint32_t declEnd = src.declarationEnd;
    if (declaredOrDefault(src) == encoding) {
        copy(src.contentBegin, declEnd);
    } else if (src.encodingValueBegin != FileSource::kNone) {
        copy(src.contentBegin, src.encodingValueBegin);
        std::string escaped;
        appendEscapedAttribute(escaped, encoding);
        out += escaped;
        copy(src.encodingValueEnd, declEnd);
    } else if (src.declarationBegin != FileSource::kNone) {
        copy(src.contentBegin, declEnd - 2);
        out += " encoding=\"";
        appendEscapedAttribute(out, encoding);
        out += "\"?>";
    } else {
        out += "<?xml version=\"1.0\" encoding=\"";
        appendEscapedAttribute(out, encoding);
        out += "\"?>";
        out += eol;
    }

    // The intro: as written while nobody changed it; otherwise in the program's layout, where
    // the file had its comments before the root.
    if (linesHash(data.intro) == src.introHash) {
        copy(declEnd, src.rootBegin);
    } else {
        normalizeIntro(data.intro);
        std::string intro;
        std::vector<std::string> block;
        auto writeBlock = [&] {
            if (block.empty())
                return;
            if (!intro.empty())
                intro += eol;
            intro += "<!--";
            intro += eol;
            for (const std::string& line : block) {
                intro += commentSafe(line);
                intro += eol;
            }
            intro += "-->";
            block.clear();
        };
        for (const std::string& line : data.intro) {
            if (line == kIntroBreak)
                writeBlock();
            else
                block.push_back(line);
        }
        writeBlock();
        if (src.introBegin != FileSource::kNone) {
            copy(declEnd, src.introBegin);
            out += intro;
            copy(src.introEnd, src.rootBegin);
        } else if (intro.empty()) {
            copy(declEnd, src.rootBegin);
        } else if (declEnd > src.contentBegin) {
            out += eol;
            out += intro;
            copy(declEnd, src.rootBegin);
        } else {
            out += intro;
            out += eol;
            copy(declEnd, src.rootBegin);
        }
    }
    copy(src.rootBegin, src.rootEnd);
    lineDone();

    LayoutText text(kind, data, src, out, lineDone);
    for (const EntryRow& e : data.entries) {
        if (progress)
            progress(kind.label, e.texts[kNameSlot]);
        text.entry(e);
        lineDone();
    }
    if (linesHash(data.tail) == src.tailHash) {
        copy(src.tailBegin, src.rootCloseBegin);
    } else {
        text.pieces(data.tail, text.entryStyle().indent);
        out += eol;
    }

    // The generated-by comment: in place of the program's earlier one, or once behind the root.
    const uint32_t size = static_cast<uint32_t>(src.text.size());
    if (src.generatedBegin != FileSource::kNone) {
        copy(src.rootCloseBegin, src.generatedBegin);
        out += generatedBy;
        copy(src.generatedEnd, size);
    } else {
        copy(src.rootCloseBegin, size);
        if (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
            out += generatedBy;
            out += eol;
        } else {
            out += eol;
            out += generatedBy;
        }
    }
    lineDone();
    return true;
}

} // namespace velmora
