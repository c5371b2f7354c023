#include "store/TuningReader.h"

#include "base/Errors.h"
#include "store/FileSource.h"
#include "store/InactiveScan.h"
#include "store/TextEncoding.h"
#include "store/TuningWriter.h"
#include "store/Values.h"
#include "store/XmlEscape.h"
#include "store/XmlInput.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <memory>

namespace velmora {
namespace {

void captureError(void* arg, xmlErrorPtr error);

const char* str(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// A sign and digits only: a whole number, if one too large for 32 bits when it failed.
bool looksWhole(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A comment as markup, exactly as the file had it.
std::string commentMarkup(std::string_view text) {
    std::string out = "<!--";
    out += text;
    out += "-->";
    return out;
}

std::string& editable(std::string& text) {
    return text;
}

std::string& editable(RareText& text) {
    return text.edit();
}

// ' name="value"', the value escaped for the file.
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscapedAttribute(out, value);
    out += '"';
}

// "prefix:name", or the name alone.
std::string qualifiedName(const xmlChar* prefix, const xmlChar* name) {
    std::string out;
    if (prefix) {
        out = str(prefix);
        out += ':';
    }
    out += str(name);
    return out;
}

// Whether text is "prefix:name", or the name alone, without building either.
bool namedAs(std::string_view text, const xmlChar* prefix, const xmlChar* name) {
    if (prefix) {
        const std::string_view p(str(prefix));
        if (text.size() <= p.size() || text.substr(0, p.size()) != p || text[p.size()] != ':')
            return false;
        text.remove_prefix(p.size() + 1);
    }
    return text == str(name);
}

// A start tag as the parser hands it over: the namespaces it declares, then its attributes, in
// the order of the file, values with their references already replaced.
struct StartTag {
    const xmlChar* name;
    const xmlChar* prefix;
    const xmlChar* uri;
    int namespaceCount;
    const xmlChar** namespaces; // prefix, URI for each
    int attributeCount;
    const xmlChar** attributes; // name, prefix, URI, value, end of value for each

    // An attribute for a namespace declaration: "xmlns" or "xmlns:prefix".
    std::string declarationName(int i) const {
        const xmlChar* declared = namespaces[2 * i];
        return declared ? "xmlns:" + std::string(str(declared)) : std::string("xmlns");
    }
    std::string_view declaredUri(int i) const {
        const xmlChar* uri = namespaces[2 * i + 1];
        return uri ? std::string_view(str(uri)) : std::string_view();
    }
    const xmlChar* attributeName(int i) const { return attributes[5 * i]; }
    const xmlChar* attributePrefix(int i) const { return attributes[5 * i + 1]; }
    const xmlChar* attributeUri(int i) const { return attributes[5 * i + 2]; }
    // The value as the file means it. The parser hands every ampersand over as "&#38;" (it leaves
    // the last step to a tree builder), and no other ampersand can reach us: a file with a document
    // type, the only place other entities could come from, is not read. room holds the value when
    // it has to be rewritten.
    std::string_view value(int i, std::string& room) const {
        const xmlChar* begin = attributes[5 * i + 3];
        const std::string_view raw(str(begin), static_cast<size_t>(attributes[5 * i + 4] - begin));
        size_t amp = raw.find('&');
        if (amp == std::string_view::npos)
            return raw;
        static constexpr std::string_view kAmpersand = "&#38;";
        room.assign(raw.substr(0, amp));
        while (amp != std::string_view::npos) {
            room += '&';
            const size_t next =
                raw.substr(amp, kAmpersand.size()) == kAmpersand ? amp + kAmpersand.size() : amp + 1;
            amp = raw.find('&', next);
            room.append(
                raw.substr(next, amp == std::string_view::npos ? std::string_view::npos : amp - next));
        }
        return room;
    }
    // The element's name as written is this one, with no prefix.
    bool isNamed(const char* element) const { return !prefix && std::strcmp(str(name), element) == 0; }
};

// Attribute name → column, for one table.
class AttributeMap {
public:
    explicit AttributeMap(const TableDesc& table) {
        for (const ColumnDesc& c : table.columns)
            if (c.attribute)
                m_items.emplace_back(c.attribute, &c);
    }

    const ColumnDesc* find(const char* name) const {
        for (const auto& [attr, col] : m_items)
            if (std::strcmp(attr, name) == 0)
                return col;
        return nullptr;
    }

    // The parser's dictionary gives every copy of a name the same pointer, so a name is looked up
    // by its text once and then found by its pointer. Names the dictionary does not own (none,
    // as libxml2 works today) are looked up by their text every time.
    const ColumnDesc* find(const xmlChar* name, xmlDictPtr dict) {
        for (const auto& [seen, col] : m_seen)
            if (seen == name)
                return col;
        const ColumnDesc* col = find(str(name));
        if (dict && m_seen.size() < kMostSeen && xmlDictOwns(dict, name) == 1)
            m_seen.emplace_back(name, col);
        return col;
    }

private:
    // A file may name any number of unknown attributes; the ones past this are looked up by text.
    static constexpr size_t kMostSeen = 64;
    std::vector<std::pair<const char*, const ColumnDesc*>> m_items;
    std::vector<std::pair<const xmlChar*, const ColumnDesc*>> m_seen;
};

// A plain whole number (a sign and at most nine digits, which cannot overflow). Anything else is
// left to parseInteger, which knows every rule.
bool quickInteger(std::string_view text, int32_t& value) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    if (p == end || end - p > 9)
        return false;
    int32_t v = 0;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
    }
    value = negative ? -v : v;
    return true;
}

template <typename Row> void storeAttribute(Row& row, const ColumnDesc& col, std::string_view value) {
    switch (col.type) {
    case ColumnType::Integer:
        if (!value.empty())
            row.ints.set(col.slot, parseInteger(value));
        break;
    case ColumnType::Boolean:
        if (!value.empty())
            row.ints.set(col.slot, parseBoolean(value) ? 1 : 0);
        else if (col.emptyBoolIsFalse)
            row.ints.set(col.slot, 0);
        break;
    default:
        break;
    }
}

// An element that is neither entry nor transponder, kept as XML text. It is built up as a small
// tree while the parser reads it and then written by libxml2's own serializer, the way libxml2
// writes a copy of the element out of the whole document: namespaces it uses but declares on an
// ancestor are declared on it.
class KeptElement {
public:
    ~KeptElement() {
        if (m_root)
            xmlFreeNode(m_root);
        if (m_doc)
            xmlFreeDoc(m_doc);
    }

    bool active() const { return m_root != nullptr; }

    // The element starts; encoding is the one the file declares (attribute values are written
    // with character references for what lies outside ASCII when it declares none).
    void begin(const StartTag& tag, const xmlChar* encoding) {
        if (!m_doc) {
            m_doc = xmlNewDoc(BAD_CAST "1.0");
            if (!m_doc)
                throw std::bad_alloc();
            if (encoding)
                m_doc->encoding = xmlStrdup(encoding);
        }
        m_lost = false;
        m_root = m_current = element(tag);
    }

    void startElement(const StartTag& tag) { m_current = element(tag); }

    // True when the kept element itself ends.
    bool endElement() {
        const bool ends = m_current == m_root;
        m_current = m_current->parent;
        return ends;
    }

    void text(const xmlChar* chars, int length) { add(xmlNewDocTextLen(m_doc, chars, length)); }
    void cdata(const xmlChar* chars, int length) { add(xmlNewCDataBlock(m_doc, chars, length)); }
    void comment(const xmlChar* text) { add(xmlNewDocComment(m_doc, text)); }
    void instruction(const xmlChar* target, const xmlChar* data) { add(xmlNewDocPI(m_doc, target, data)); }
    // A reference to an entity of the file's own declarations would not read back without them.
    void reference() { m_lost = true; }

    // The element as XML text (nothing when it cannot be kept); the tree is gone afterwards.
    std::string finish() {
        std::unique_ptr<xmlNode, void (*)(xmlNodePtr)> root(m_root, xmlFreeNode);
        m_root = m_current = nullptr;
        if (m_lost)
            return {};
        std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buffer(xmlBufferCreate(), xmlBufferFree);
        if (!buffer || xmlNodeDump(buffer.get(), m_doc, root.get(), 0, 0) < 0)
            throw std::bad_alloc();
        return std::string(str(xmlBufferContent(buffer.get())),
                           static_cast<size_t>(xmlBufferLength(buffer.get())));
    }

private:
    xmlNodePtr element(const StartTag& tag) {
        xmlNodePtr node = xmlNewDocNode(m_doc, nullptr, tag.name, nullptr);
        if (!node)
            throw std::bad_alloc();
        if (m_current)
            xmlAddChild(m_current, node);
        for (int i = 0; i < tag.namespaceCount; ++i)
            xmlNewNs(node, tag.namespaces[2 * i + 1], tag.namespaces[2 * i]);
        if (tag.uri)
            xmlSetNs(node, inScope(node, tag.prefix, tag.uri));
        for (int i = 0; i < tag.attributeCount; ++i) {
            const xmlNsPtr ns =
                tag.attributeUri(i) ? inScope(node, tag.attributePrefix(i), tag.attributeUri(i)) : nullptr;
            std::string room;
            const std::string value(tag.value(i, room));
            xmlNewNsProp(node, ns, tag.attributeName(i), BAD_CAST value.c_str());
        }
        return node;
    }

    // The namespace of the prefix as the kept element sees it; one it does not declare itself is
    // declared on it.
    xmlNsPtr inScope(xmlNodePtr node, const xmlChar* prefix, const xmlChar* uri) {
        if (xmlNsPtr ns = xmlSearchNs(m_doc, node, prefix))
            return ns;
        return xmlNewNs(m_root ? m_root : node, uri, prefix);
    }

    void add(xmlNodePtr node) {
        if (!node)
            throw std::bad_alloc();
        xmlAddChild(m_current, node);
    }

    xmlDocPtr m_doc = nullptr;
    xmlNodePtr m_root = nullptr;
    xmlNodePtr m_current = nullptr;
    bool m_lost = false;
};

// The program's own closing comment (another program's "This file was generated" is kept).
bool isGeneratedByComment(std::string_view text) {
    return text.rfind(kGeneratedByStart, 0) == 0 && text.find(" by Velmora Ver. ") != std::string_view::npos;
}

// Reads a tuning file in one pass of libxml2's SAX2 parser: the file's elements, attributes and
// comments arrive as events and go straight into rows, with no tree in between.
class Reader {
public:
    Reader(const KindDesc& kind, int32_t& entryIds, int32_t& transIds, const ProgressFn& progress)
        : m_kind(kind), m_entryAttrs(kind.entry), m_transAttrs(kind.transponder), m_entryIds(entryIds),
          m_transIds(transIds), m_progress(progress), m_inactive(kind) {}

    ReadOutcome read(const std::string& path, bool keepText) {
        m_fileName =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        XmlInput input(path);
        const std::string& head = input.head();
        const Declaration decl = sniffDeclaration(head);
        if (!markAgreesWithDeclaration(head, decl))
            throw XmlSyntaxError("The file \"" + path + "\" starts with a " + byteOrderMarkEncoding(head) +
                                 " byte-order mark but declares the encoding " + decl.encoding +
                                 "; it is not read, because either could be wrong.");
        m_out.encoding = decl.encoding.empty() ? "UTF-8" : decl.encoding;
        m_out.firstEntryId = m_entryIds + 1;
        m_out.firstTransponderId = m_transIds + 1;
        m_out.data.encoding = m_out.encoding;
        m_out.data.bigEndian = isBigEndianText(head);

        // The file's text is kept for the save, which writes what nobody changed as it stands. A
        // UTF-8 file's text is its bytes, kept as the parser gets them; any other is decoded first.
        auto source = std::make_shared<FileSource>();
        source->id = nextSourceId();
        source->byteOrderMark = !byteOrderMarkEncoding(head).empty();
        source->declaredEncoding = decl.encoding;
        const std::string mark = byteOrderMarkEncoding(head);
        const bool utf8 =
            mark == "UTF-8" || (mark.empty() && (decl.encoding.empty() || isUtf8Name(decl.encoding)));
        std::string bytes;
        m_track = keepText;
        if (!keepText) {
            // Nothing is followed, kept or decoded: the parser reads the file as it is.
        } else if (!utf8) {
            m_track = decodeToUtf8(input.readAll(), decl.encoding, source->text);
            if (m_track)
                m_cursor = MarkupCursor(source->text);
        } else {
            bytes.reserve(input.size());
            source->contentBegin = mark.empty() ? 0 : 3;
            m_cursor = MarkupCursor(&bytes, source->contentBegin);
        }

        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Reader::on<&Reader::startElement, const xmlChar*, const xmlChar*,
                                         const xmlChar*, int, const xmlChar**, int, int, const xmlChar**>;
        sax.endElementNs = &Reader::on<&Reader::endElement, const xmlChar*, const xmlChar*, const xmlChar*>;
        sax.characters = &Reader::on<&Reader::characters, const xmlChar*, int>;
        sax.ignorableWhitespace = sax.characters;
        sax.cdataBlock = &Reader::on<&Reader::cdata, const xmlChar*, int>;
        sax.comment = &Reader::on<&Reader::comment, const xmlChar*>;
        sax.processingInstruction = &Reader::on<&Reader::instruction, const xmlChar*, const xmlChar*>;
        sax.reference = &Reader::on<&Reader::reference, const xmlChar*>;
        sax.serror = &captureError;
        m_src = source.get();
        const bool wellFormed = input.parse(sax, this, m_ctxt, utf8 && keepText ? &bytes : nullptr);
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!wellFormed || !m_errors.empty())
            throw XmlSyntaxError("The file \"" + path + "\" is not well-formed XML (" +
                                 (m_errors.empty() ? std::string("read error") : m_errors) + ").");
        if (!m_rootSeen)
            throw XmlSyntaxError("The file \"" + path + "\" holds no XML element.");
        finishEntry(m_entry);
        m_out.data.tail = std::move(m_pending);

        if (utf8)
            source->text = std::move(bytes);
        if (m_track && m_rootClosed && source->text.size() < FileSource::kNone) {
            finishSource(*source);
            m_out.data.source = std::move(source);
        } else {
            // The text could not be followed: every row is written in the program's own layout.
            for (EntryRow& e : m_out.data.entries) {
                e.source = EntrySource();
                for (TransponderRow& t : e.transponders)
                    t.origin = 0;
            }
        }
        return std::move(m_out);
    }

    // libxml2's errors; the first one of the parse is kept.
    void noteError(const xmlError& error) {
        if (error.level >= XML_ERR_ERROR)
            noteError(error.line, error.message ? error.message : "unknown error");
    }

    // The first error of the parse, with its line, on one line.
    void noteError(int line, std::string message) {
        if (!m_errors.empty())
            return;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        m_errors = "line " + std::to_string(line) + ": " + message;
    }

private:
    // Every event goes through here: what a handler throws must not cross the parser, so it stops
    // the parse and is thrown again once the parser has returned.
    template <auto Handler, typename... Args> static void on(void* user, Args... args) {
        auto* self = static_cast<Reader*>(user);
        try {
            (self->*Handler)(args...);
        } catch (...) {
            self->m_failure = std::current_exception();
            xmlStopParser(self->m_ctxt);
        }
    }

    int line() const { return m_ctxt && m_ctxt->input ? m_ctxt->input->line : 0; }

    void startElement(const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, int, const xmlChar** attributes) {
        const StartTag tag{name, prefix, uri, namespaceCount, namespaces, attributeCount, attributes};
        const int depth = m_depth++;
        takeStart(tag);
        // Nesting ends where libxml2's tree builder would end it, with its words.
        if (depth > static_cast<int>(xmlParserMaxDepth)) {
            noteError(line(), "Excessive depth in document: " + std::to_string(xmlParserMaxDepth) +
                                  " use XML_PARSE_HUGE option");
            xmlStopParser(m_ctxt);
            return;
        }
        if (m_kept.active()) {
            m_kept.startElement(tag);
        } else if (depth == 0) {
            m_rootSeen = true;
            m_out.data.rootAttributes = allAttributes(tag);
            m_src->rootBegin = m_tok.begin;
            m_src->rootEnd = m_tok.end;
            m_src->rootSelfClosed = m_tok.empty;
            m_blockStart = m_tok.end;
        } else if (depth == 1) {
            finishEntry(m_entry);
            m_entry = nullptr;
            m_out.data.entries.emplace_back();
            if (startEntry(m_out.data.entries.back(), tag)) {
                m_entry = &m_out.data.entries.back();
                m_entry->before = std::move(m_pending);
                m_pending.clear();
                m_childIndex = 0;
                m_entryOpen = true;
                EntrySource& es = m_entry->source;
                es.sourceId = m_src->id;
                es.begin = m_blockStart;
                es.tagBegin = m_tok.begin;
                es.tagEnd = es.headEnd = es.bodyEnd = es.closeBegin = es.end = m_tok.end;
                es.selfClosed = m_tok.empty;
                m_lastEnd2 = m_tok.end;
            } else {
                // An element of another name that carries none of the entry attributes is no
                // entry: it is kept as written, at its place.
                m_out.data.entries.pop_back();
                m_out.entryLines.pop_back();
                --m_entryIds;
                keep(tag, m_pending);
            }
        } else if (depth == 2 && m_entry) {
            if (readActiveTransponder(tag)) {
                ++m_childIndex;
                if (m_track) {
                    m_entry->source.rows.push_back({m_lastEnd2, m_tok.begin, m_tok.end, m_tok.end, 0});
                    m_scratch.back().origin = static_cast<uint32_t>(m_entry->source.rows.size());
                }
                m_lastEnd2 = m_tok.end;
                // Its end tag closes the row's place, where there is one.
                m_openTransponder = m_track && !m_tok.empty;
            } else {
                keep(tag, m_entry->inner);
            }
        }
        // Anything deeper inside an entry or a transponder is not read.
    }

    void endElement(const xmlChar*, const xmlChar*, const xmlChar*) {
        --m_depth;
        takeEnd();
        if (m_depth == 0) {
            m_rootClosed = true;
            m_src->tailBegin = m_blockStart;
            m_src->rootCloseBegin = m_tok.begin;
        } else if (m_depth == 1 && m_entryOpen && !m_kept.active()) {
            EntrySource& es = m_entry->source;
            es.bodyEnd = m_lastEnd2;
            es.closeBegin = es.selfClosed ? m_tok.end : m_tok.begin;
            es.end = m_tok.end;
            m_blockStart = m_tok.end;
            m_entryOpen = false;
        } else if (m_depth == 2 && m_openTransponder && !m_kept.active()) {
            SourceRow& r = m_entry->source.rows.back();
            r.tagEnd = r.end = m_tok.end;
            m_lastEnd2 = m_tok.end;
            m_openTransponder = false;
        }
        if (m_kept.active() && m_kept.endElement())
            if (std::string xml = m_kept.finish(); !xml.empty())
                m_keptInto->push_back(std::move(xml));
    }

    void keep(const StartTag& tag, std::vector<std::string>& into) {
        m_keptInto = &into;
        m_kept.begin(tag, m_ctxt->encoding);
    }

    void characters(const xmlChar* chars, int length) {
        if (m_kept.active())
            m_kept.text(chars, length);
    }

    void cdata(const xmlChar* chars, int length) {
        if (m_kept.active())
            m_kept.cdata(chars, length);
    }

    void instruction(const xmlChar* target, const xmlChar* data) {
        if (m_kept.active())
            m_kept.instruction(target, data);
    }

    void reference(const xmlChar*) {
        if (m_kept.active())
            m_kept.reference();
    }

    void comment(const xmlChar* chars) {
        takeComment();
        if (m_kept.active()) {
            m_kept.comment(chars);
            return;
        }
        const std::string_view text = str(chars);
        if (m_depth == 0 && !m_rootSeen) {
            if (!m_out.data.intro.empty())
                m_out.data.intro.emplace_back(kIntroBreak);
            for (std::string& line : introLines(text))
                m_out.data.intro.push_back(std::move(line));
            if (m_src->introBegin == FileSource::kNone)
                m_src->introBegin = m_tok.begin;
            m_src->introEnd = m_tok.end;
        } else if (m_depth == 0) {
            // The program's own generated-by line is written anew by every save, in its place.
            if (isGeneratedByComment(text)) {
                m_src->generatedBegin = m_tok.begin;
                m_src->generatedEnd = m_tok.end;
            } else {
                m_out.data.after.push_back(commentMarkup(text));
            }
        } else if (m_depth == 1) {
            m_pending.push_back(commentMarkup(text));
        } else if (m_depth == 2 && m_entry) {
            readComment(*m_entry, m_childIndex, text);
            ++m_childIndex;
        }
    }

    // Reads the element's attributes into the row; returns a bit per integer slot that was present.
    // known tells whether the element carries any attribute of the table at all. Namespace
    // declarations are kept like any other attribute, as a prefixed attribute written back
    // without its declaration would make the file unreadable.
    template <typename Row>
    uint32_t readAttributes(Row& row, AttributeMap& map, const StartTag& tag, bool& known) {
        uint32_t seen = 0;
        known = false;
        for (int i = 0; i < tag.namespaceCount; ++i)
            keepUnknown(row, tag.declarationName(i), tag.declaredUri(i));
        for (int i = 0; i < tag.attributeCount; ++i) {
            const std::string_view value = tag.value(i, m_room);
            if (tag.attributePrefix(i)) {
                // A prefixed name is none of the table's.
                keepUnknown(row, qualifiedName(tag.attributePrefix(i), tag.attributeName(i)), value);
                continue;
            }
            const xmlChar* name = tag.attributeName(i);
            const ColumnDesc* col = map.find(name, m_ctxt->dict);
            int32_t number = 0;
            if (col && col->type == ColumnType::Integer && quickInteger(value, number)) {
                known = true;
                seen |= 1u << col->slot;
                row.ints.set(col->slot, number);
                continue;
            }
            takeAttribute(row, col, str(name), value, tag, seen, known);
        }
        return seen;
    }

    template <typename Row>
    void takeAttribute(Row& row, const ColumnDesc* col, const char* name, std::string_view v,
                       const StartTag& tag, uint32_t& seen, bool& known) {
        if (!col) {
            keepUnknown(row, name, v);
            return;
        }
        known = true;
        if (col->type == ColumnType::Text) {
            if constexpr (requires { row.texts; }) {
                // Kept whole: the receiver reads it whole, and only typing is limited.
                if (!v.empty())
                    row.texts[col->slot] = std::string(v);
            }
        } else {
            seen |= 1u << col->slot;
            try {
                storeAttribute(row, *col, v);
            } catch (const ConversionError&) {
                throwPlaced(col->type == ColumnType::Boolean, name, v, tag);
            }
        }
    }

    template <typename Row> static void keepUnknown(Row& row, std::string_view name, std::string_view v) {
        appendAttribute(editable(row.extra), name, v);
    }

    // The value's file, line, entry and attribute, so that the user can find it.
    [[noreturn]] void throwPlaced(bool boolean, const char* attribute, std::string_view value,
                                  const StartTag& tag) {
        ValuePlace place;
        place.reason = boolean             ? ValuePlace::Reason::NotBoolean
                       : looksWhole(value) ? ValuePlace::Reason::OutOfRange
                                           : ValuePlace::Reason::NotWholeNumber;
        place.file = m_fileName;
        place.attribute = attribute;
        place.value = std::string(value);
        place.entryKind = static_cast<int>(m_kind.kind);
        place.line = line();
        if (m_inEntry) {
            place.entryName = m_entryName;
        } else {
            for (int i = 0; i < tag.attributeCount; ++i)
                if (!tag.attributePrefix(i) && std::strcmp(str(tag.attributeName(i)), "name") == 0)
                    place.entryName = std::string(tag.value(i, m_room));
        }
        throw ConversionError(describeValuePlace(place), place);
    }

    // The attributes of the root element, every one as written.
    static std::string allAttributes(const StartTag& tag) {
        std::string out;
        std::string room;
        for (int i = 0; i < tag.namespaceCount; ++i)
            appendAttribute(out, tag.declarationName(i), tag.declaredUri(i));
        for (int i = 0; i < tag.attributeCount; ++i)
            appendAttribute(out, qualifiedName(tag.attributePrefix(i), tag.attributeName(i)),
                            tag.value(i, room));
        return out;
    }

    // False when the element carries none of the entry attributes.
    bool startEntry(EntryRow& entry, const StartTag& tag) {
        m_inEntry = false;
        entry.id = ++m_entryIds;
        m_out.entryLines.push_back(static_cast<uint32_t>(line()));
        applyColumnDefaults(m_kind.entry, entry.ints);
        bool known = false;
        const uint32_t seen = readAttributes(entry, m_entryAttrs, tag, known);
        if (!tag.isNamed(m_kind.entry.element)) {
            // An entry of another kind is not turned into one of this kind: it is kept as it is.
            for (Kind other : kAllKinds)
                if (tag.isNamed(kindDesc(other).entry.element))
                    return false;
            if (!known)
                return false;
        }
        // A boolean with a default (satellite feed) is absent when the file has no such attribute.
        for (const ColumnDesc& c : m_kind.entry.columns)
            if (c.type == ColumnType::Boolean && c.attribute && !((seen >> c.slot) & 1u))
                entry.ints.clear(c.slot);
        m_scratch.clear();
        m_inEntry = true;
        m_entryName = entry.texts[kNameSlot];
        if (m_progress)
            m_progress(m_kind.label, entry.texts[kNameSlot]);
        return true;
    }

    TransponderRow& addTransponder(bool active, int atLine) {
        m_out.transponderLines.push_back(static_cast<uint32_t>(atLine));
        m_scratch.emplace_back();
        TransponderRow& row = m_scratch.back();
        row.id = ++m_transIds;
        row.ints.set(m_kind.transponder.activeSlot, active ? 1 : 0);
        return row;
    }

    // False (and no row) when the element carries none of the transponder attributes.
    bool readActiveTransponder(const StartTag& tag) {
        TransponderRow& row = addTransponder(true, line());
        bool known = false;
        readAttributes(row, m_transAttrs, tag, known);
        // A bare element of the transponder's own name is a transponder (the receiver reads it as
        // one); it must not also be kept as an unknown element, or a save would write it twice.
        const bool named = known || tag.isNamed(m_kind.transponder.element);
        if (!named) {
            m_scratch.pop_back();
            m_out.transponderLines.pop_back();
            --m_transIds;
        }
        return named;
    }

    void readComment(EntryRow& entry, int childIndex, std::string_view text) {
        if (holdsTransponder(text)) {
            std::vector<TransponderRow> found;
            try {
                found = m_inactive.scan(text);
            } catch (const ConversionError& e) {
                // Placed as an attribute's value is: the parser reports a comment at its end, and
                // the value stands that many lines after the comment's start.
                ValuePlace place = e.placed() ? e.place() : ValuePlace{};
                place.file = m_fileName;
                place.entryKind = static_cast<int>(m_kind.kind);
                place.entryName = m_entryName;
                place.line += std::max(1L, static_cast<long>(line()) -
                                               static_cast<long>(std::count(text.begin(), text.end(), '\n')));
                throw ConversionError(describeValuePlace(place), place);
            }
            // The parser reports a comment at its end: its tags lie on the lines before.
            int atLine = line() - static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            size_t scannedTo = 0;
            for (TransponderRow& scanned : found) {
                if (const size_t tag = text.find("<transponder", scannedTo); tag != std::string_view::npos) {
                    atLine +=
                        static_cast<int>(std::count(text.begin() + scannedTo, text.begin() + tag, '\n'));
                    scannedTo = tag + 1;
                }
                TransponderRow& row = addTransponder(false, std::max(atLine, 1));
                const int32_t id = row.id;
                const int activeSlot = m_kind.transponder.activeSlot;
                row = std::move(scanned);
                row.id = id;
                row.ints.set(activeSlot, 0);
                if (m_track) {
                    entry.source.rows.push_back({m_lastEnd2, m_tok.begin, m_tok.end, m_tok.end, 0});
                    row.origin = static_cast<uint32_t>(entry.source.rows.size());
                }
            }
            m_lastEnd2 = m_tok.end;
        } else if (childIndex == 0) {
            entry.comment = std::string(text);
            entry.source.headEnd = m_lastEnd2 = m_tok.end;
        } else if (!m_scratch.empty()) {
            // A second comment after a transponder joins the first one.
            joinComment(m_scratch.back().comment.edit(), text);
            if (!entry.source.rows.empty())
                entry.source.rows.back().end = m_tok.end;
            m_lastEnd2 = m_tok.end;
        } else {
            // A second comment before any transponder joins the entry comment.
            joinComment(entry.comment, text);
            entry.source.headEnd = m_lastEnd2 = m_tok.end;
        }
    }

    // Comments are kept whole whatever their column's size: the size limits typing, and cutting
    // a comment on reading would lose words nobody touched.
    static void joinComment(std::string& comment, std::string_view text) {
        if (!comment.empty())
            comment += ' ';
        comment += text;
    }

    void finishEntry(EntryRow* entry) {
        if (!entry)
            return;
        // The rows move once, in the order of the file, into a vector of their own size: that
        // keeps the table free of growth slack (a large entry keeps room for a paste, which is
        // address space only).
        std::vector<TransponderRow>& rows = entry->transponders;
        const size_t n = m_scratch.size();
        rows.reserve(transponderRoom(n));
        for (TransponderRow& t : m_scratch)
            rows.push_back(std::move(t));
        m_scratch.clear();
        entry->count = static_cast<int32_t>(rows.size());
        if (m_track) {
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].origin)
                    entry->source.rows[rows[i].origin - 1].hash = rowHash(rows[i]);
            entry->source.hash = entryHash(*entry);
            entry->source.beforeHash = linesHash(entry->before);
        }
        if (m_kind.transponderKeyUnique)
            for (const int32_t id : duplicateRows(m_kind, rows))
                m_out.duplicates.push_back({entry->id, id});
        // Asked by every paste; the rows are at hand now.
        transpondersInOrder(m_kind, *entry);
    }

    // The cursor's next piece of markup, which must be the one the parser reports; when it is
    // not, the text is no longer followed and the file is saved in the program's own layout.
    bool take(MarkupCursor::Type type) {
        if (!m_track)
            return false;
        m_tok = m_cursor.next();
        if (m_tok.type != type)
            m_track = false;
        return m_track;
    }
    void takeStart(const StartTag& tag) {
        if (take(MarkupCursor::Type::Start) && !namedAs(m_tok.name, tag.prefix, tag.name))
            m_track = false;
        m_lastEmpty = m_track && m_tok.empty;
    }
    void takeEnd() {
        // The end of an empty-element tag is that same tag.
        if (m_lastEmpty)
            m_lastEmpty = false;
        else
            take(MarkupCursor::Type::End);
    }
    void takeComment() {
        m_lastEmpty = false;
        take(MarkupCursor::Type::Comment);
    }

    // The declaration, the intro's hash and the file's line end.
    void finishSource(FileSource& src) {
        const std::string_view text(src.text);
        const uint32_t begin = src.contentBegin;
        if (text.substr(begin, 5) == "<?xml" && text.size() > begin + 5 &&
            std::strchr(" \t\r\n", text[begin + 5])) {
            const size_t end = text.find("?>", begin);
            src.declarationBegin = begin;
            src.declarationEnd = static_cast<uint32_t>(end == std::string_view::npos ? begin : end + 2);
            const std::string_view decl = text.substr(begin, src.declarationEnd - begin);
            const size_t e = decl.find("encoding");
            if (e != std::string_view::npos) {
                const size_t q = decl.find_first_of("\"'", e);
                if (q != std::string_view::npos) {
                    const size_t qe = decl.find(decl[q], q + 1);
                    if (qe != std::string_view::npos) {
                        src.encodingValueBegin = static_cast<uint32_t>(begin + q + 1);
                        src.encodingValueEnd = static_cast<uint32_t>(begin + qe);
                    }
                }
            }
        } else {
            src.declarationEnd = begin;
        }
        const size_t nl = text.find_first_of("\r\n", begin);
        if (nl != std::string_view::npos)
            src.eol = text[nl] == '\r' ? (text.substr(nl, 2) == "\r\n" ? "\r\n" : "\r") : "\n";
        src.introHash = linesHash(m_out.data.intro);
        src.tailHash = linesHash(m_out.data.tail);
    }

    const KindDesc& m_kind;
    AttributeMap m_entryAttrs;
    AttributeMap m_transAttrs;
    int32_t& m_entryIds;
    int32_t& m_transIds;
    const ProgressFn& m_progress;
    xmlParserCtxtPtr m_ctxt = nullptr; // while the parse runs
    std::exception_ptr m_failure;      // what a handler threw
    std::string m_errors;              // the parser's first error
    ReadOutcome m_out;
    int m_depth = 0; // elements open around the parser's place
    bool m_rootSeen = false;
    EntryRow* m_entry = nullptr;
    int m_childIndex = 0;
    // Comments and unknown elements between entries wait for the entry that follows them.
    std::vector<std::string> m_pending;
    KeptElement m_kept;
    std::vector<std::string>* m_keptInto = nullptr;
    std::vector<TransponderRow> m_scratch;
    std::string m_room; // an attribute value being read, when it had to be rewritten
    InactiveScanner m_inactive;
    std::string m_fileName;
    bool m_inEntry = false; // the entry's own attributes are read: transponders follow
    std::string m_entryName;
    // Following the file's text, to learn where each row stands in it.
    FileSource* m_src = nullptr;
    MarkupCursor m_cursor{std::string_view()};
    MarkupCursor::Token m_tok;
    bool m_track = false;
    bool m_lastEmpty = false;
    bool m_rootClosed = false;
    bool m_entryOpen = false;
    bool m_openTransponder = false;
    uint32_t m_blockStart = 0; // where what goes with the next entry begins
    uint32_t m_lastEnd2 = 0;   // the end of the last row (or of the head) of the open entry
};

void captureError(void* user, xmlErrorPtr error) {
    if (error)
        static_cast<Reader*>(user)->noteError(*error);
}

} // namespace

const char* entryNoun(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return "satellite";
    case Kind::Cable:
        return "cable network";
    case Kind::Terrestrial:
        return "terrestrial region";
    case Kind::Atsc:
        return "ATSC region";
    }
    return "entry";
}

std::string describeValuePlace(const ValuePlace& place) {
    const char* problem = place.reason == ValuePlace::Reason::NotBoolean   ? "is not a valid boolean value"
                          : place.reason == ValuePlace::Reason::OutOfRange ? "is out of range"
                                                                           : "is not a whole number";
    return place.file + ", line " + std::to_string(place.line) + ", " +
           entryNoun(static_cast<Kind>(place.entryKind)) + " " + place.entryName + ", attribute " +
           place.attribute + ": '" + place.value + "' " + problem;
}

std::vector<std::string> introLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string line(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    if (!lines.empty() && lines.front().empty())
        lines.erase(lines.begin());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

ReadOutcome readTuningFile(const KindDesc& kind, const std::string& path, int32_t& entryIds,
                           int32_t& transIds, const ProgressFn& progress, bool keepText) {
    Reader reader(kind, entryIds, transIds, progress);
    return reader.read(path, keepText);
}

} // namespace velmora
