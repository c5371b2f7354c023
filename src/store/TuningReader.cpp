#include "store/TuningReader.h"

#include "base/Errors.h"
#include "store/InactiveScan.h"
#include "store/TextEncoding.h"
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

const char* str(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

// A comment longer than its column first loses the blanks the writer puts around it, so that
// a comment at the column size survives any number of saves and loads.
std::string cutComment(std::string_view text, int size) {
    if (charCount(text) > static_cast<size_t>(size) && text.size() >= 2 && text.front() == ' ' &&
        text.back() == ' ')
        text = text.substr(1, text.size() - 2);
    return cutText(text, size);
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

        ErrorCapture errors;
        std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
            xmlReaderForFile(path.c_str(), nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR),
            xmlFreeTextReader);
        if (!reader)
            throw XmlSyntaxError("The file \"" + path + "\" cannot be opened.");
        m_reader = reader.get();
        xmlTextReaderSetStructuredErrorHandler(m_reader, captureError, &errors);

        bool firstNode = true, rootSeen = false;
        EntryRow* entry = nullptr;
        int childIndex = 0;
        int rc;
        while ((rc = xmlTextReaderRead(m_reader)) == 1) {
            const int type = xmlTextReaderNodeType(m_reader);
            if (type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE ||
                type == XML_READER_TYPE_END_ELEMENT)
                continue;
            const int depth = xmlTextReaderDepth(m_reader);
            if (depth == 0) {
                if (firstNode && !rootSeen && type == XML_READER_TYPE_COMMENT)
                    out.data.intro = introLines(value());
                if (type == XML_READER_TYPE_ELEMENT)
                    rootSeen = true;
                firstNode = false;
            } else if (depth == 1) {
                if (type != XML_READER_TYPE_ELEMENT)
                    continue; // comments and stray text between entries are not kept
                finishEntry(entry);
                out.data.entries.emplace_back();
                entry = &out.data.entries.back();
                startEntry(*entry);
                childIndex = 0;
            } else if (depth == 2 && entry) {
                if (type == XML_READER_TYPE_ELEMENT) {
                    readActiveTransponder(*entry);
                    ++childIndex;
                } else if (type == XML_READER_TYPE_COMMENT) {
                    readComment(*entry, childIndex);
                    ++childIndex;
                }
            }
        }
        if (rc < 0 || !errors.text.empty())
            throw XmlSyntaxError("The file \"" + path + "\" is not well-formed XML (" +
                                 (errors.text.empty() ? std::string("read error") : errors.text) + ").");
        if (!rootSeen)
            throw XmlSyntaxError("The file \"" + path + "\" holds no XML element.");
        finishEntry(entry);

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
    template <typename Row> uint32_t readAttributes(Row& row, const AttributeMap& map) {
        uint32_t seen = 0;
        if (xmlTextReaderHasAttributes(m_reader) != 1)
            return seen;
        while (xmlTextReaderMoveToNextAttribute(m_reader) == 1) {
            const char* name = str(xmlTextReaderConstName(m_reader));
            const std::string_view v = value();
            if (const ColumnDesc* col = map.find(name)) {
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

    void startEntry(EntryRow& entry) {
        entry.id = ++m_entryIds;
        for (const ColumnDesc& c : m_kind.entry.columns)
            if (c.type == ColumnType::Boolean && c.defaultValue >= 0)
                entry.ints.set(c.slot, c.defaultValue);
        const uint32_t seen = readAttributes(entry, m_entryAttrs);
        // A boolean with a default (satellite feed) is absent when the file has no such attribute.
        for (const ColumnDesc& c : m_kind.entry.columns)
            if (c.type == ColumnType::Boolean && c.attribute && !((seen >> c.slot) & 1u))
                entry.ints.clear(c.slot);
        m_scratch.clear();
        if (m_progress)
            m_progress(m_kind.label, entry.texts[kNameSlot]);
    }

    TransponderRow& addTransponder(bool active) {
        m_scratch.emplace_back();
        TransponderRow& row = m_scratch.back();
        row.id = ++m_transIds;
        row.ints.set(m_kind.transponder.activeSlot, active ? 1 : 0);
        return row;
    }

    void readActiveTransponder(EntryRow&) {
        TransponderRow& row = addTransponder(true);
        readAttributes(row, m_transAttrs);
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
                row.comment = cutComment(row.comment, m_kind.transponder.commentSize);
            }
        } else if (childIndex == 0) {
            entry.comment = cutComment(text, m_kind.entry.commentSize);
        } else if (!m_scratch.empty()) {
            m_scratch.back().comment = cutComment(text, m_kind.transponder.commentSize);
        } else {
            // A second comment before any transponder joins the entry comment.
            entry.comment = cutText(entry.comment + " " + std::string(text), m_kind.entry.commentSize);
        }
    }

    void finishEntry(EntryRow* entry) {
        if (!entry)
            return;
        // Moving into a vector of its own size keeps the table free of growth slack (a large entry
        // keeps room for a paste, which is address space only).
        entry->transponders.reserve(transponderRoom(m_scratch.size()));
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

} // namespace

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
