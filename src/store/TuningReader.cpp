#include "store/TuningReader.h"

#include "base/Errors.h"
#include "store/InactiveScan.h"
#include "store/TextEncoding.h"
#include "store/TuningWriter.h"
#include "store/Values.h"
#include "store/XmlEscape.h"

#include <cstring>
#include <fstream>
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
    capture->text = "line " + std::to_string(error->line) + ": " + message;
}

// The first bytes of a file, enough for a byte-order mark and the XML declaration.
std::string fileHead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

const char* str(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// A comment as markup, exactly as the file had it.
std::string commentMarkup(std::string_view text) {
    std::string out = "<!--";
    out += text;
    out += "-->";
    return out;
}

// Attribute name → column, for one table.
struct AttributeMap {
    std::vector<std::pair<const char*, const ColumnDesc*>> items;
    explicit AttributeMap(const TableDesc& table) {
        for (const ColumnDesc& c : table.columns)
            if (c.attribute)
                items.emplace_back(c.attribute, &c);
    }
    const ColumnDesc* find(const char* name) const {
        for (const auto& [attr, col] : items)
            if (std::strcmp(attr, name) == 0)
                return col;
        return nullptr;
    }
};

template <typename Row>
void storeAttribute(Row& row, const ColumnDesc& col, std::string_view value) {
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
          m_transIds(transIds), m_progress(progress) {}

    ReadOutcome read(const std::string& path) {
        ReadOutcome out;
        const std::string head = fileHead(path);
        const Declaration decl = sniffDeclaration(head);
        if (!markAgreesWithDeclaration(head, decl))
            throw XmlSyntaxError("The file \"" + path + "\" starts with a " + byteOrderMarkEncoding(head) +
                                 " byte-order mark but declares the encoding " + decl.encoding +
                                 "; it is not read, because either could be wrong.");
        out.encoding = decl.encoding.empty() ? "UTF-8" : decl.encoding;
        out.data.encoding = out.encoding;
        out.data.bigEndian = isBigEndianText(head);

        ErrorCapture errors;
        std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
            xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR),
            xmlFreeTextReader);
        if (!reader)
            throw XmlSyntaxError("The file \"" + path + "\" cannot be opened.");
        m_reader = reader.get();
        xmlTextReaderSetStructuredErrorHandler(m_reader, captureError, &errors);

        bool rootSeen = false;
        EntryRow* entry = nullptr;
        int childIndex = 0;
        // Comments and unknown elements between entries wait for the entry that follows them.
        std::vector<std::string> pending;
        int rc = xmlTextReaderRead(m_reader);
        while (rc == 1) {
            const int type = xmlTextReaderNodeType(m_reader);
            const int depth = xmlTextReaderDepth(m_reader);
            if (type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE ||
                type == XML_READER_TYPE_END_ELEMENT) {
            } else if (depth == 0) {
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
    template <typename Row> uint32_t readAttributes(Row& row, const AttributeMap& map, bool& known) {
        uint32_t seen = 0;
        known = false;
        if (xmlTextReaderHasAttributes(m_reader) != 1)
            return seen;
        while (xmlTextReaderMoveToNextAttribute(m_reader) == 1) {
            const char* name = str(xmlTextReaderConstName(m_reader));
            const std::string_view v = value();
            if (const ColumnDesc* col = map.find(name)) {
                known = true;
                if (col->type == ColumnType::Text) {
                    if constexpr (requires { row.texts; }) {
                        if (!v.empty())
                            row.texts[col->slot] = cutText(v, col->size);
                    }
                } else {
                    seen |= 1u << col->slot;
                    storeAttribute(row, *col, v);
                }
            } else if (std::strncmp(name, "xmlns", 5) != 0) {
                row.extra += ' ';
                row.extra += name;
                row.extra += "=\"";
                row.extra += escapeAttribute(v);
                row.extra += '"';
            }
        }
        xmlTextReaderMoveToElement(m_reader);
        return seen;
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
        entry.id = ++m_entryIds;
        for (const ColumnDesc& c : m_kind.entry.columns)
            if (c.type == ColumnType::Boolean && c.defaultValue >= 0)
                entry.ints.set(c.slot, c.defaultValue);
        bool known = false;
        const uint32_t seen = readAttributes(entry, m_entryAttrs, known);
        if (!known && !isNamed(m_kind.entry.element))
            return false;
        // A boolean with a default (satellite feed) is absent when the file has no such attribute.
        for (const ColumnDesc& c : m_kind.entry.columns)
            if (c.type == ColumnType::Boolean && c.attribute && !((seen >> c.slot) & 1u))
                entry.ints.clear(c.slot);
        m_scratch.clear();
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
        if (!known && !isNamed(m_kind.transponder.element)) {
            m_scratch.pop_back();
            --m_transIds;
        }
        return known;
    }

    void readComment(EntryRow& entry, int childIndex) {
        const std::string_view text = value();
        if (holdsTransponder(text)) {
            for (TransponderRow& scanned : scanInactiveComment(m_kind, text)) {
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
        // Moving into an exactly sized vector keeps the table free of growth slack.
        entry->transponders.reserve(m_scratch.size());
        for (TransponderRow& t : m_scratch)
            entry->transponders.push_back(std::move(t));
        m_scratch.clear();
        sortTransponders(m_kind, *entry);
        entry->count = static_cast<int32_t>(entry->transponders.size());
    }

    const KindDesc& m_kind;
    AttributeMap m_entryAttrs;
    AttributeMap m_transAttrs;
    int32_t& m_entryIds;
    int32_t& m_transIds;
    const ProgressFn& m_progress;
    xmlTextReaderPtr m_reader = nullptr;
    std::vector<TransponderRow> m_scratch;
};

}  // namespace

std::vector<std::string> introLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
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

ReadOutcome readTuningFile(const KindDesc& kind, const std::string& path, int32_t& entryIds, int32_t& transIds,
                           const ProgressFn& progress) {
    Reader reader(kind, entryIds, transIds, progress);
    return reader.read(path);
}

}  // namespace velmora
