#include "store/TuningReader.h"

#include "base/Errors.h"
#include "store/InactiveScan.h"
#include "store/TextEncoding.h"
#include "store/TuningWriter.h"
#include "store/Values.h"
#include "store/XmlEscape.h"
#include "store/XmlInput.h"

#include <algorithm>
#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>

namespace velmora {
namespace {

struct ErrorCapture {
    std::string text;
};

void captureError(void* arg, xmlErrorPtr error) {
    auto* capture = static_cast<ErrorCapture*>(arg);
    if (error == nullptr || error->level < XML_ERR_ERROR || !capture->text.empty())
        return;
    std::string message = error->message ? error->message : "unknown error";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    for (char& c : message)
        if (c == '\n')
            c = ' ';
    capture->text = "line " + std::to_string(error->line) + ": " + message;
}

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

    // The reader's dictionary gives every copy of a name the same pointer, so a name is looked up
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

// The value of an attribute of the element the reader stands on, as the reader would give it: the
// text of its one text child without a copy, else the text of its children joined.
class AttributeValue {
public:
    explicit AttributeValue(const xmlAttr* attr) {
        const xmlNode* child = attr->children;
        if (!child)
            m_chars = "";
        else if (child->type == XML_TEXT_NODE && !child->next && child->content)
            m_chars = str(child->content);
        else if ((m_joined = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr))))
            m_chars = str(m_joined);
        else
            m_chars = "";
    }
    ~AttributeValue() {
        if (m_joined)
            xmlFree(m_joined);
    }
    AttributeValue(const AttributeValue&) = delete;
    AttributeValue& operator=(const AttributeValue&) = delete;

    const char* chars() const { return m_chars; }
    std::string_view text() const { return m_chars; }

private:
    const char* m_chars;
    xmlChar* m_joined = nullptr;
};

// A plain whole number (a sign and at most nine digits, which cannot overflow) read from the text
// without measuring it first. Anything else is left to parseInteger, which knows every rule.
bool quickInteger(const char* p, int32_t& value) {
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int32_t v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (++digits > 9)
            return false;
        v = v * 10 + (*p - '0');
    }
    if (digits == 0 || *p != '\0')
        return false;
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

class Reader {
public:
    Reader(const KindDesc& kind, int32_t& entryIds, int32_t& transIds, const ProgressFn& progress)
        : m_kind(kind), m_entryAttrs(kind.entry), m_transAttrs(kind.transponder), m_entryIds(entryIds),
          m_transIds(transIds), m_progress(progress), m_inactive(kind) {}

    ReadOutcome read(const std::string& path) {
        ReadOutcome out;
        m_fileName =
            path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        XmlInput input(path);
        const std::string& head = input.head();
        const Declaration decl = sniffDeclaration(head);
        if (!markAgreesWithDeclaration(head, decl))
            throw XmlSyntaxError("The file \"" + path + "\" starts with a " + byteOrderMarkEncoding(head) +
                                 " byte-order mark but declares the encoding " + decl.encoding +
                                 "; it is not read, because either could be wrong.");
        out.encoding = decl.encoding.empty() ? "UTF-8" : decl.encoding;
        out.data.encoding = out.encoding;
        out.data.bigEndian = isBigEndianText(head);

        ErrorCapture errors;
        m_reader = input.reader();
        if (!m_reader)
            throw XmlSyntaxError("The file \"" + path + "\" cannot be opened.");
        xmlTextReaderSetStructuredErrorHandler(m_reader, captureError, &errors);

        bool rootSeen = false;
        EntryRow* entry = nullptr;
        int childIndex = 0;
        // Comments and unknown elements between entries wait for the entry that follows them.
        std::vector<std::string> pending;
        int rc = xmlTextReaderRead(m_reader);
        while (rc == 1) {
            const int type = xmlTextReaderNodeType(m_reader);
            // White space and end tags, most of the nodes, need nothing more.
            if (type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE ||
                type == XML_READER_TYPE_END_ELEMENT) {
                rc = xmlTextReaderRead(m_reader);
                continue;
            }
            const int depth = xmlTextReaderDepth(m_reader);
            if (depth == 0) {
                if (type == XML_READER_TYPE_COMMENT && !rootSeen) {
                    if (!out.data.intro.empty())
                        out.data.intro.emplace_back(kIntroBreak);
                    for (std::string& line : introLines(value()))
                        out.data.intro.push_back(std::move(line));
                } else if (type == XML_READER_TYPE_COMMENT) {
                    // The generated-by line is written anew by every save.
                    if (value().rfind(kGeneratedByStart, 0) != 0)
                        out.data.after.push_back(commentMarkup(value()));
                } else if (type == XML_READER_TYPE_ELEMENT) {
                    rootSeen = true;
                    out.data.rootAttributes = allAttributes();
                }
            } else if (depth == 1) {
                if (type == XML_READER_TYPE_COMMENT) {
                    pending.push_back(commentMarkup(value()));
                } else if (type == XML_READER_TYPE_ELEMENT) {
                    finishEntry(entry);
                    entry = nullptr;
                    out.data.entries.emplace_back();
                    if (startEntry(out.data.entries.back())) {
                        entry = &out.data.entries.back();
                        entry->before = std::move(pending);
                        pending.clear();
                        childIndex = 0;
                    } else {
                        // An element of another name that carries none of the entry attributes
                        // is no entry: it is kept as written, at its place.
                        out.data.entries.pop_back();
                        --m_entryIds;
                        if (std::string xml = outerXml(); !xml.empty())
                            pending.push_back(std::move(xml));
                        rc = xmlTextReaderNext(m_reader);
                        continue;
                    }
                }
            } else if (depth == 2 && entry) {
                if (type == XML_READER_TYPE_ELEMENT) {
                    if (readActiveTransponder()) {
                        ++childIndex;
                    } else {
                        if (std::string xml = outerXml(); !xml.empty())
                            entry->inner.push_back(std::move(xml));
                        rc = xmlTextReaderNext(m_reader);
                        continue;
                    }
                } else if (type == XML_READER_TYPE_COMMENT) {
                    readComment(*entry, childIndex);
                    ++childIndex;
                }
            }
            rc = xmlTextReaderRead(m_reader);
        }
        if (rc < 0 || !errors.text.empty())
            throw XmlSyntaxError("The file \"" + path + "\" is not well-formed XML (" +
                                 (errors.text.empty() ? std::string("read error") : errors.text) + ").");
        if (!rootSeen)
            throw XmlSyntaxError("The file \"" + path + "\" holds no XML element.");
        finishEntry(entry);
        out.data.tail = std::move(pending);

        sortEntries(m_kind, out.data.entries);
        if (!out.data.entries.empty()) {
            out.data.currentEntry = 0;
            out.data.currentTransponder = out.data.entries[0].transponders.empty() ? -1 : 0;
        }
        return out;
    }

private:
    std::string_view value() const {
        const xmlChar* v = xmlTextReaderConstValue(m_reader);
        return v ? std::string_view(str(v)) : std::string_view();
    }

    // Reads the element's attributes into the row; returns a bit per integer slot that was present.
    // known tells whether the element carries any attribute of the table at all.
    template <typename Row> uint32_t readAttributes(Row& row, AttributeMap& map, bool& known) {
        uint32_t seen = 0;
        known = false;
        const xmlNode* node = xmlTextReaderCurrentNode(m_reader);
        if (!node || node->type != XML_ELEMENT_NODE || node->nsDef)
            return readAttributesInTurn(row, map, known);
        // The element's attributes straight from its node, in the order the reader gives them.
        const xmlDictPtr dict = node->doc ? node->doc->dict : nullptr;
        for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
            const AttributeValue value(attr);
            if (attr->ns && attr->ns->prefix) {
                // A prefixed name is none of the table's.
                std::string name = str(attr->ns->prefix);
                name += ':';
                name += str(attr->name);
                keepUnknown(row, name.c_str(), value.text());
                continue;
            }
            const ColumnDesc* col = map.find(attr->name, dict);
            int32_t number = 0;
            if (col && col->type == ColumnType::Integer && quickInteger(value.chars(), number)) {
                known = true;
                seen |= 1u << col->slot;
                row.ints.set(col->slot, number);
                continue;
            }
            takeAttribute(row, col, str(attr->name), value.text(), seen, known);
        }
        return seen;
    }

    // The same through the reader's attribute walk, which also shows namespace declarations: they
    // are kept like any other attribute, as a prefixed attribute written back without its
    // declaration would make the file unreadable.
    template <typename Row> uint32_t readAttributesInTurn(Row& row, const AttributeMap& map, bool& known) {
        uint32_t seen = 0;
        if (xmlTextReaderHasAttributes(m_reader) != 1)
            return seen;
        while (xmlTextReaderMoveToNextAttribute(m_reader) == 1) {
            const char* name = str(xmlTextReaderConstName(m_reader));
            takeAttribute(row, map.find(name), name, value(), seen, known);
        }
        xmlTextReaderMoveToElement(m_reader);
        return seen;
    }

    template <typename Row>
    void takeAttribute(Row& row, const ColumnDesc* col, const char* name, std::string_view v, uint32_t& seen,
                       bool& known) {
        if (!col) {
            keepUnknown(row, name, v);
            return;
        }
        known = true;
        if (col->type == ColumnType::Text) {
            if constexpr (requires { row.texts; }) {
                if (!v.empty())
                    row.texts[col->slot] = cutText(v, col->size);
            }
        } else {
            seen |= 1u << col->slot;
            try {
                storeAttribute(row, *col, v);
            } catch (const ConversionError&) {
                throwPlaced(col->type == ColumnType::Boolean, name, v);
            }
        }
    }

    template <typename Row> static void keepUnknown(Row& row, const char* name, std::string_view v) {
        row.extra += ' ';
        row.extra += name;
        row.extra += "=\"";
        appendEscapedAttribute(row.extra, v);
        row.extra += '"';
    }

    // The value's file, line, entry and attribute, so that the user can find it.
    [[noreturn]] void throwPlaced(bool boolean, const char* attribute, std::string_view value) {
        ValuePlace place;
        place.reason = boolean             ? ValuePlace::Reason::NotBoolean
                       : looksWhole(value) ? ValuePlace::Reason::OutOfRange
                                           : ValuePlace::Reason::NotWholeNumber;
        place.file = m_fileName;
        place.attribute = attribute;
        place.value = std::string(value);
        place.entryKind = static_cast<int>(m_kind.kind);
        xmlTextReaderMoveToElement(m_reader);
        place.line = xmlGetLineNo(xmlTextReaderCurrentNode(m_reader));
        if (m_inEntry) {
            place.entryName = m_entryName;
        } else if (xmlChar* name = xmlTextReaderGetAttribute(m_reader, BAD_CAST "name")) {
            place.entryName = str(name);
            xmlFree(name);
        }
        throw ConversionError(describeValuePlace(place), place);
    }

    bool isNamed(const char* element) const {
        const xmlChar* name = xmlTextReaderConstName(m_reader);
        return name && std::strcmp(str(name), element) == 0;
    }

    // The attributes of the root element, every one as written.
    std::string allAttributes() {
        std::string out;
        if (xmlTextReaderHasAttributes(m_reader) != 1)
            return out;
        while (xmlTextReaderMoveToNextAttribute(m_reader) == 1) {
            out += ' ';
            out += str(xmlTextReaderConstName(m_reader));
            out += "=\"";
            out += escapeAttribute(value());
            out += '"';
        }
        xmlTextReaderMoveToElement(m_reader);
        return out;
    }

    // The element the reader stands on with everything inside it, as XML text. A reference to an
    // entity of the file's own declarations would not read back without them: then nothing.
    std::string outerXml() {
        std::unique_ptr<xmlChar, void (*)(void*)> text(xmlTextReaderReadOuterXml(m_reader),
                                                       [](void* p) { xmlFree(p); });
        std::string xml = text ? std::string(str(text.get())) : std::string();
        for (size_t amp = xml.find('&'); amp != std::string::npos; amp = xml.find('&', amp + 1)) {
            const std::string_view rest = std::string_view(xml).substr(amp + 1);
            if (rest.empty() || rest.front() == '#')
                continue;
            if (rest.rfind("lt;", 0) != 0 && rest.rfind("gt;", 0) != 0 && rest.rfind("amp;", 0) != 0 &&
                rest.rfind("quot;", 0) != 0 && rest.rfind("apos;", 0) != 0)
                return {};
        }
        return xml;
    }

    // False when the element carries none of the entry attributes.
    bool startEntry(EntryRow& entry) {
        m_inEntry = false;
        entry.id = ++m_entryIds;
        applyColumnDefaults(m_kind.entry, entry.ints);
        bool known = false;
        const uint32_t seen = readAttributes(entry, m_entryAttrs, known);
        if (!known && !isNamed(m_kind.entry.element))
            return false;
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

    TransponderRow& addTransponder(bool active) {
        m_scratch.emplace_back();
        TransponderRow& row = m_scratch.back();
        row.id = ++m_transIds;
        row.ints.set(m_kind.transponder.activeSlot, active ? 1 : 0);
        return row;
    }

    // False (and no row) when the element carries none of the transponder attributes.
    bool readActiveTransponder() {
        TransponderRow& row = addTransponder(true);
        bool known = false;
        readAttributes(row, m_transAttrs, known);
        // A bare element of the transponder's own name is a transponder (the receiver reads it as
        // one); it must not also be kept as an unknown element, or a save would write it twice.
        const bool named = known || isNamed(m_kind.transponder.element);
        if (!named) {
            m_scratch.pop_back();
            --m_transIds;
        }
        return named;
    }

    void readComment(EntryRow& entry, int childIndex) {
        const std::string_view text = value();
        if (holdsTransponder(text)) {
            std::vector<TransponderRow> found;
            try {
                found = m_inactive.scan(text);
            } catch (const ConversionError& e) {
                throw ConversionError(m_fileName + ", line " +
                                      std::to_string(xmlGetLineNo(xmlTextReaderCurrentNode(m_reader))) +
                                      ", " + entryNoun(m_kind.kind) + " " + m_entryName +
                                      ", inactive transponder: " + e.what());
            }
            for (TransponderRow& scanned : found) {
                TransponderRow& row = addTransponder(false);
                const int32_t id = row.id;
                const int activeSlot = m_kind.transponder.activeSlot;
                row = std::move(scanned);
                row.id = id;
                row.ints.set(activeSlot, 0);
            }
        } else if (childIndex == 0) {
            entry.comment = std::string(text);
        } else if (!m_scratch.empty()) {
            // A second comment after a transponder joins the first one.
            joinComment(m_scratch.back().comment, text);
        } else {
            // A second comment before any transponder joins the entry comment.
            joinComment(entry.comment, text);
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
        // The rows move once, in key order, into a vector of their own size: that keeps the table
        // free of growth slack (a large entry keeps room for a paste, which is address space only).
        // Files are mostly in order already; otherwise the order comes from sorting row numbers,
        // stable, as rows of equal keys keep the order of the file.
        std::vector<TransponderRow>& rows = entry->transponders;
        const size_t n = m_scratch.size();
        rows.reserve(transponderRoom(n));
        size_t firstEqual = 0;
        bool inOrder = true;
        for (size_t i = 1; i < n && inOrder; ++i) {
            const int c = compareTransponders(m_kind, m_scratch[i - 1], m_scratch[i]);
            if (c > 0)
                inOrder = false;
            else if (c == 0 && firstEqual == 0)
                firstEqual = i;
        }
        if (inOrder) {
            for (TransponderRow& t : m_scratch)
                rows.push_back(std::move(t));
        } else {
            std::vector<uint32_t> order(n);
            for (size_t i = 0; i < n; ++i)
                order[i] = static_cast<uint32_t>(i);
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                return compareTransponders(m_kind, m_scratch[a], m_scratch[b]) < 0;
            });
            for (const uint32_t i : order)
                rows.push_back(std::move(m_scratch[i]));
            firstEqual = 0;
            for (size_t i = 1; i < n && firstEqual == 0; ++i)
                if (compareTransponders(m_kind, rows[i - 1], rows[i]) == 0)
                    firstEqual = i;
        }
        m_scratch.clear();
        if (m_kind.transponderKeyUnique && firstEqual != 0)
            throw DuplicateKeyError(duplicateKeyMessage(m_kind, *entry, rows[firstEqual]));
        entry->count = static_cast<int32_t>(rows.size());
    }

    const KindDesc& m_kind;
    AttributeMap m_entryAttrs;
    AttributeMap m_transAttrs;
    int32_t& m_entryIds;
    int32_t& m_transIds;
    const ProgressFn& m_progress;
    xmlTextReaderPtr m_reader = nullptr;
    std::vector<TransponderRow> m_scratch;
    InactiveScanner m_inactive;
    std::string m_fileName;
    bool m_inEntry = false; // the entry's own attributes are read: transponders follow
    std::string m_entryName;
};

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
                           int32_t& transIds, const ProgressFn& progress) {
    Reader reader(kind, entryIds, transIds, progress);
    return reader.read(path);
}

} // namespace velmora
