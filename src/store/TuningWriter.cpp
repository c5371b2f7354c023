#include "store/TuningWriter.h"

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "store/TextEncoding.h"
#include "store/XmlEscape.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kEol = "\r\n";

void appendInt(std::string& out, int32_t value) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// Columns of a table that go into the file, in written order.
std::vector<const ColumnDesc*> writtenColumns(const TableDesc& table) {
    std::vector<const ColumnDesc*> cols;
    for (const ColumnDesc& c : table.columns)
        if (c.attribute && c.writePos >= 0)
            cols.push_back(&c);
    std::sort(cols.begin(), cols.end(), [](auto* a, auto* b) { return a->writePos < b->writePos; });
    return cols;
}

struct WrittenColumns {
    std::vector<const ColumnDesc*> entry, transponder;
};

const WrittenColumns& written(const KindDesc& kind) {
    static const auto all = [] {
        std::vector<WrittenColumns> v;
        for (Kind k : kAllKinds)
            v.push_back({writtenColumns(kindDesc(k).entry), writtenColumns(kindDesc(k).transponder)});
        return v;
    }();
    return all[kindIndex(kind.kind)];
}

template <typename Row> void appendIntAttribute(std::string& out, const ColumnDesc& c, const Row& row) {
    const bool has = row.ints.has(c.slot);
    if (!has && c.write != WriteRule::Always)
        return;
    out += ' ';
    out += c.attribute;
    out += "=\"";
    if (c.type == ColumnType::Boolean)
        out += has && row.ints.get(c.slot) ? "true" : "false";
    else
        appendInt(out, has ? row.ints.get(c.slot) : 0);
    out += '"';
}

void appendEntryAttributes(std::string& out, const KindDesc& kind, const EntryRow& row) {
    for (const ColumnDesc* c : written(kind).entry) {
        if (c->type == ColumnType::Text) {
            const std::string& text = row.texts[c->slot];
            if (text.empty() && c->write != WriteRule::Always)
                continue;
            out += ' ';
            out += c->attribute;
            out += "=\"";
            appendEscapedAttribute(out, text);
            out += '"';
        } else {
            appendIntAttribute(out, *c, row);
        }
    }
    out += row.extra;
}

} // namespace

void appendTransponderAttributes(std::string& out, const KindDesc& kind, const TransponderRow& row) {
    for (const ColumnDesc* c : written(kind).transponder)
        appendIntAttribute(out, *c, row);
}

void appendCommentPart(std::string& out, const std::string& comment) {
    if (comment.empty())
        return;
    // Any white space already separates the text from the comment marks (multi-line comments
    // start and end with a line break); only text that touches them gets a blank.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    out += "<!--";
    if (!isSpace(comment.front()))
        out += ' ';
    out += commentSafe(comment);
    if (!isSpace(comment.back()))
        out += ' ';
    out += "-->";
}

std::string localTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

std::string buildTuningText(const KindDesc& kind, KindData& data, const std::string& encoding,
                            const std::string& generatedAt, const ProgressFn& progress) {
    std::string out;
    out.reserve(256 + data.entries.size() * 128 + data.transponderCount() * 160);
    out += "<?xml version=\"1.0\" encoding=\"";
    appendEscapedAttribute(out, encoding);
    out += "\"?>";
    out += kEol;

    auto& intro = data.intro;
    while (!intro.empty() && intro.front().empty())
        intro.erase(intro.begin());
    while (!intro.empty() && intro.back().empty())
        intro.pop_back();
    if (!intro.empty()) {
        out += "<!--";
        out += kEol;
        for (const std::string& line : intro) {
            out += commentSafe(line);
            out += kEol;
        }
        out += "-->";
        out += kEol;
    }

    out += '<';
    out += kind.rootElement;
    out += '>';
    out += kEol;
    const int activeSlot = kind.transponder.activeSlot;
    for (const EntryRow& entry : data.entries) {
        if (progress)
            progress(kind.label, entry.texts[kNameSlot]);
        out += "    <";
        out += kind.entry.element;
        appendEntryAttributes(out, kind, entry);
        out += '>';
        appendCommentPart(out, entry.comment);
        out += kEol;
        for (const TransponderRow& t : entry.transponders) {
            const bool active = t.ints.has(activeSlot) && t.ints.get(activeSlot) != 0;
            out += active ? "        <transponder" : "        <!-- <transponder";
            appendTransponderAttributes(out, kind, t);
            out += active ? t.extra : commentSafe(t.extra);
            out += active ? "/>" : "/> -->";
            appendCommentPart(out, t.comment);
            out += kEol;
        }
        out += "    </";
        out += kind.entry.element;
        out += '>';
        out += kEol;
    }
    out += "</";
    out += kind.rootElement;
    out += '>';
    out += kEol;
    out += "<!-- This file was generated ";
    out += generatedAt;
    out += " by " VELMORA_VERSION_TEXT "   email: " VELMORA_EMAIL "   web: " VELMORA_WEB " -->";
    out += kEol;
    return out;
}

void writeTuningFile(const KindDesc& kind, KindData& data, const std::string& encoding,
                     const std::string& path, const ProgressFn& progress) {
    const std::string text = buildTuningText(kind, data, encoding, localTimestamp(), progress);
    const std::string bytes = encodeText(text, encoding);
    // A reader learns the encoding from the declaration, so the declaration must come out as
    // readable text. Some encodings iconv knows do not write it so (UTF-7 turns "<" into "+ADw-",
    // EBCDIC moves every letter): such a file could not be opened again, and is not written.
    if (sniffDeclaration(std::string_view(bytes).substr(0, 1024)).encoding != encoding)
        throw EncodingError("The file cannot be written in the encoding " + encoding +
                            ": its XML declaration would not be readable in it.");
    writeFileAtomically(path, bytes);
}

} // namespace velmora
