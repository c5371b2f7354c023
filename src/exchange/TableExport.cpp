/*
 * Turns table entries into DVBv5 text files, one per entry, or into a single CSV file. Building
 * and writing are separate: dvbv5TableText and csvText return a complete string and count into the
 * caller's ExportReport, while exportDvbV5 and exportCsv own that report, write the strings out
 * and record the paths. The builders add to the counts and never reset them, so one report can run
 * over several entries. exportReportText turns the finished report into a message for the user.
 */
#include "exchange/TableExport.h"

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "exchange/DvbV5Codes.h"
#include "exchange/IniListReader.h"
#include "exchange/TableNaming.h"
#include "exchange/TransponderAttributes.h"
#include "lang/Catalogue.h"

#include <filesystem>
#include <set>

namespace velmora {

namespace {

namespace fs = std::filesystem;

const char* kindTag(Kind kind) {
    switch (kind) {
    case Kind::Satellite:
        return "satellite";
    case Kind::Cable:
        return "cable network";
    case Kind::Terrestrial:
        return "terrestrial region";
    case Kind::Atsc:
        return "ATSC plan";
    }
    return "";
}

// A comment or a name as one line of the format: no line breaks, brackets or comment marks.
std::string oneLine(std::string_view text, bool inBrackets) {
    std::string out;
    for (char c : text) {
        // Brackets are replaced just for section titles, where a ']' inside the comment would end
        // the title early; in the heading line they may stay.
        if (c == '\n' || c == '\r' || c == '\t' || c == '#' || (inBrackets && (c == '[' || c == ']')))
            c = ' ';
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

std::string safeFileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed, and would be replaced as control characters.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || c == '/' || c == '\\' || c == ' ' || c == ':' || c == '*' || c == '?' ||
                c == '"' || c == '<' || c == '>' || c == '|')
                   ? '-'
                   : c;
    }
    // A leading dot would make a hidden file or name a folder, so ".." becomes "_.."; an empty
    // name becomes "_".
    if (out.empty() || out.front() == '.')
        out.insert(out.begin(), '_');
    // The cut counts bytes and leaves room for the number exportDvbV5 may append to tell equal
    // names apart.
    if (out.size() > 200)
        out.resize(200);
    return out;
}

void csvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    // A quote inside is written twice: a"b becomes "a""b" with the outer quotes.
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

std::string dvbv5TableText(const KindDesc& kind, const EntryRow& entry, ExportReport& report) {
    std::string out =
        "# " + std::string(kindTag(kind.kind)) + ": " + oneLine(entry.texts[kNameSlot], false) + "\n";
    if (kind.kind == Kind::Satellite && entry.ints.has(1))
        out += "# position: " + positionText(entry.ints.get(1)) + "\n";
    // Attributes no key carries, for the report.
    std::set<std::string> carried{"system"};
    // The set starts with system because that is written as DELIVERY_SYSTEM below, outside the key
    // loop; without it the last loop could report it as left out.
    for (const DvbV5Key& k : dvbv5Keys(kind.kind))
        carried.insert(k.attribute);
    const std::vector<std::string> names = transponderAttributeNames(kind);
    for (const TransponderRow& t : entry.transponders) {
        ++report.transponders;
        const std::string comment = oneLine(t.comment.view(), true);
        out += "\n[" + (comment.empty() ? std::string("CHANNEL") : comment) + "]\n";
        out += "\tDELIVERY_SYSTEM = ";
        out += dvbv5SystemText(kind.kind, transponderAttribute(kind, t, "system"));
        out += '\n';
        for (const DvbV5Key& k : dvbv5Keys(kind.kind)) {
            const auto value = transponderAttribute(kind, t, k.attribute);
            // An absent value is not a loss, so it is skipped without being counted.
            if (!value)
                continue;
            std::string text;
            switch (k.conversion) {
            case DvbV5Conversion::Number:
                text = std::to_string(*value);
                break;
            case DvbV5Conversion::Thousandth:
                // Widened before multiplying: 11000000 times 1000 is past the range of a 32-bit
                // int.
                text = std::to_string(int64_t(*value) * 1000);
                break;
            case DvbV5Conversion::Code:
                // A code without a text leaves the string empty, which the check below counts as
                // left out.
                if (const char* t2 = dvbv5Text(k, *value))
                    text = t2;
                break;
            }
            if (text.empty()) {
                ++report.leftOut[k.attribute];
                continue;
            }
            out += '\t';
            out += k.key;
            out += " = ";
            out += text;
            out += '\n';
        }
        for (const std::string& name : names)
            if (!carried.count(name) && transponderAttribute(kind, t, name))
                ++report.leftOut[name];
    }
    return out;
}

std::string dvbv5FileName(const KindDesc& kind, const EntryRow& entry) {
    std::string name = entry.texts[kNameSlot];
    if (kind.kind == Kind::Satellite && entry.ints.has(1)) {
        // "19.2E Astra" at 192 loses its leading "19.2E " and becomes "Astra-19.2E"; a name that
        // is just the position is not written twice.
        const std::string position = positionText(entry.ints.get(1));
        if (name.rfind(position + " ", 0) == 0)
            name.erase(0, position.size() + 1);
        else if (name == position)
            name.clear();
        return safeFileName(name.empty() ? position : name + "-" + position);
    }
    if (kind.entryHasCountry && !entry.texts[kCountrySlot].empty()) {
        if (const Country* c = countryByAlpha3(entry.texts[kCountrySlot])) {
            const std::string suffix = std::string(" (") + c->name + ")";
            // The suffix must be that of the entry's own country, and something must stand before
            // it: "Berlin (Germany)" loses 10 characters and becomes "de-Berlin".
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                name.erase(name.size() - suffix.size());
            return safeFileName(std::string(c->alpha2) + "-" + name);
        }
    }
    return safeFileName(name);
}

ExportReport exportDvbV5(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                         const std::string& folder) {
    ExportReport report;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw FileError(formatText(Msg::msgExpFolder, {folder, ec ? ec.message() : text(Msg::msgErrFolder)}));
    std::set<std::string> used;
    for (int index : entries) {
        // An index outside the table throws std::out_of_range; a negative one turns into a huge
        // size_t and is caught too.
        const EntryRow& entry = data.entries.at(size_t(index));
        const std::string base = dvbv5FileName(kind, entry);
        std::string name = base;
        // The set covers the names of this run, not what the folder already holds, so a repeated
        // export replaces its files. Suffixed names count as well: a "Berlin-2" taken earlier
        // sends the next "Berlin" to "Berlin-3".
        for (int n = 2; used.count(name); ++n)
            name = base + "-" + std::to_string(n);
        used.insert(name);
        const std::string path = (fs::path(folder) / name).string();
        writeFileAtomically(path, dvbv5TableText(kind, entry, report));
        report.files.push_back(path);
    }
    return report;
}

std::string csvText(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                    const CodeTables& codes, ExportReport& report) {
    const std::vector<std::string> names = transponderAttributeNames(kind);
    std::string out;
    csvField(out, kind.entry.element);
    // The row code below repeats these conditions, and those of the _name columns; change both
    // together, or header and fields drift apart.
    out += kind.kind == Kind::Satellite ? ",position" : kind.entryHasCountry ? ",countrycode" : "";
    for (const std::string& name : names) {
        out += ',';
        out += name;
        const ColumnDesc* c = findColumnByAttribute(kind.transponder, name);
        if (c && c->codeTable != CodeTableId::None)
            out += "," + name + "_name";
    }
    out += ",comment\r\n";
    for (int index : entries) {
        const EntryRow& entry = data.entries.at(size_t(index));
        for (const TransponderRow& t : entry.transponders) {
            ++report.transponders;
            csvField(out, entry.texts[kNameSlot]);
            if (kind.kind == Kind::Satellite) {
                out += ',';
                if (entry.ints.has(1))
                    out += std::to_string(entry.ints.get(1));
            } else if (kind.entryHasCountry) {
                out += ',';
                csvField(out, entry.texts[kCountrySlot]);
            }
            for (const std::string& name : names) {
                const auto value = transponderAttribute(kind, t, name);
                out += ',';
                if (value)
                    out += std::to_string(*value);
                const ColumnDesc* c = findColumnByAttribute(kind.transponder, name);
                if (c && c->codeTable != CodeTableId::None) {
                    out += ',';
                    // The comma is already out, so an absent value or an unknown code leaves an
                    // empty field and keeps the columns aligned.
                    if (value)
                        if (const std::string* text = codes[c->codeTable].find(*value))
                            csvField(out, *text);
                }
            }
            out += ',';
            csvField(out, t.comment.view());
            out += "\r\n";
        }
    }
    return out;
}

ExportReport exportCsv(const KindDesc& kind, const KindData& data, const std::vector<int>& entries,
                       const CodeTables& codes, const std::string& path) {
    ExportReport report;
    writeFileAtomically(path, csvText(kind, data, entries, codes, report));
    report.files.push_back(path);
    return report;
}

std::string exportReportText(const ExportReport& report, size_t entries, const std::string& where) {
    std::string out =
        formatText(Msg::msgExpDone, {std::to_string(entries), std::to_string(report.transponders), where});
    for (const auto& [attribute, count] : report.leftOut)
        out += "\n" + formatText(Msg::msgExpLeftOut, {attribute, std::to_string(count)});
    return out;
}

} // namespace velmora
