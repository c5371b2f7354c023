/*
 * Runs the import and export commands. Import reads one or more lists into tables, plans how they
 * go into a new or existing tuning file, applies the plan in memory and saves at the end, so an
 * error before that leaves the target untouched. Export loads one tuning file and writes its
 * entries as DVBv5 or CSV. runExchangeCommand is the way in: an exception from either command
 * becomes a message and status 1, while a wrong command line gives 2 through usageError.
 */
#include "app/ToolExchange.h"

#include "app/ToolCommandLine.h"

#include "base/Errors.h"
#include "base/ProgramFolder.h"
#include "exchange/ImportFile.h"
#include "exchange/ImportPlan.h"
#include "exchange/IniListReader.h"
#include "exchange/TableExport.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningTables.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

namespace velmora {

namespace {

// A position as "192", "-300", "19.2E" or "30.0W": tenths of a degree, west negative.
std::optional<int32_t> parsePosition(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    std::string s = text;
    int sign = 1;
    const char last = char(std::toupper(static_cast<unsigned char>(s.back())));
    const bool degrees = last == 'E' || last == 'W';
    if (degrees) {
        sign = last == 'W' ? -1 : 1;
        s.pop_back();
    }
    try {
        size_t used = 0;
        if (degrees) {
            const double d = std::stod(s, &used);
            // The letter gives the side, so a minus sign together with E or W is refused.
            if (used != s.size() || d < 0 || d > 180)
                return std::nullopt;
            // The cast cuts off decimals, so 0.5 is added to round to the nearest tenth. The sign
            // comes last, so that east and west round alike: "30.0W" gives 300.5, then 300, then
            // -300.
            return sign * int32_t(d * 10 + 0.5);
        }
        const long v = std::stol(s, &used);
        // Without a letter the text must be whole tenths: "19.2" stops at the point after two of
        // its four characters and is refused.
        if (used != s.size() || v < -1800 || v > 1800)
            return std::nullopt;
        return int32_t(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Sets kind only when it returns true; otherwise it has already printed the error and the caller
// just returns.
bool readKind(const std::string& path, Kind& kind) {
    const Detection d = detectKind(path);
    if (d.status == Detection::Found) {
        kind = d.kind;
        return true;
    }
    toolError(path + ": " + (d.status == Detection::NotXml ? d.detail : text(Msg::msgErrNoData)));
    return false;
}

int runImport(const std::vector<std::string>& args, const std::string& help) {
    const ToolCommandLine line =
        parseCommandLine(args, {{"--into", true}, {"--name", true}, {"--position", true}});
    if (!line.error.empty())
        return usageError("import", line.error);
    if (line.help)
        return printCommandUsage(help, "import");
    std::vector<std::string> files = line.files;
    const std::optional<std::string> into = line.value("--into"), name = line.value("--name");
    std::optional<int32_t> position;
    // Assigns and tests in one step. The test asks whether a position was read, not whether it is
    // nonzero, so "0" is accepted.
    if (const auto v = line.value("--position"); v && !(position = parsePosition(*v)))
        return usageError("import", "invalid position '" + *v +
                                        "': --position takes tenths of a degree, west negative (192, -300), "
                                        "or degrees with E or W (19.2E, 30.0W)");
    std::string out;
    // Without --into the last operand is the output, so two are needed at least; with it all
    // operands are sources and one is enough.
    if (!into) {
        if (const auto error = operandCountError(files, 2, SIZE_MAX))
            return usageError("import", *error);
        out = files.back();
        files.pop_back();
    } else if (const auto error = operandCountError(files, 1, SIZE_MAX)) {
        return usageError("import", *error);
    }

    std::vector<ImportedTable> tables;
    for (const std::string& f : files) {
        ImportedTable t = readImportFile(f);
        // Notes go to standard error, which leaves standard output to the summary.
        for (const ImportNote& n : t.notes)
            std::fprintf(stderr, "%s\n", noteText(t.source, n).c_str());
        // An empty source is reported and passed over; the import fails only when no table is left
        // at all.
        if (t.rows.empty()) {
            toolError(formatText(Msg::msgImpEmpty, {t.source}));
            continue;
        }
        // The one name goes to every source's table.
        if (name)
            t.name = *name;
        if (position) {
            // Can only be checked here, since the kind is known once the source has been read.
            if (t.kind != Kind::Satellite)
                return usageError("import", "--position is for satellites only; " + t.source + " holds " +
                                                kindDesc(t.kind).name + " transponders");
            // The name's position follows the new one: "19.2E Astra" at 30.0W is "30.0W Astra".
            if (!name && t.position) {
                const std::string before = positionText(*t.position);
                if (t.name.rfind(before, 0) == 0)
                    t.name.replace(0, before.size(), positionText(*position));
            } else if (!name) {
                // A source without a position gets the new one in front of its name: "Astra" at
                // 192 becomes "19.2E Astra", and an empty name becomes just "19.2E".
                t.name = positionText(*position) + (t.name.empty() ? "" : " " + t.name);
            }
            // Set last, because the renaming above still needs the old position.
            t.position = position;
        }
        tables.push_back(std::move(t));
    }
    if (tables.empty())
        return 1;
    // The first table that is not empty decides the kind.
    const Kind kind = tables.front().kind;

    TuningTables dm;
    if (into) {
        Kind existing;
        if (!readKind(*into, existing))
            return 1;
        if (existing != kind) {
            toolError(formatText(Msg::msgImpKindDiffers,
                                 {tables.front().source, kindDesc(kind).name, kindDesc(existing).name}));
            return 1;
        }
        dm.load(kind, *into);
        // With --into the result is written back over the file it was loaded from.
        out = *into;
    } else {
        std::error_code ec;
        // symlink_status does not follow links, so even a link that leads nowhere counts as
        // existing and is not written through.
        if (std::filesystem::exists(std::filesystem::symlink_status(out, ec))) {
            toolError(formatText(Msg::msgImpOutExists, {out}));
            return 1;
        }
        // A new file is written in UTF-8, as the receivers' own files are.
        dm.defaultEncoding = "UTF-8";
    }
    const ImportPlan plan = planImport(dm, kind, tables);
    applyImport(dm, plan);
    dm.save(kind, out);
    std::printf("%s\n", importSummary(plan).c_str());
    return 0;
}

int runExport(const std::vector<std::string>& args, const std::string& help) {
    const ToolCommandLine line = parseCommandLine(args, {{"--format", true}});
    if (!line.error.empty())
        return usageError("export", line.error);
    if (line.help)
        return printCommandUsage(help, "export");
    const std::vector<std::string>& files = line.files;
    const std::string format = line.value("--format").value_or("");
    // Tested apart from the value, so that "--format=" is refused as a wrong format and not as a
    // missing one.
    if (!line.has("--format"))
        return usageError("export", "--format is needed: dvbv5 or csv");
    if (format != "dvbv5" && format != "csv")
        return usageError("export", "--format takes dvbv5 or csv, not '" + format + "'");
    if (const auto error = operandCountError(files, 2, 2))
        return usageError("export", *error);
    Kind kind;
    if (!readKind(files[0], kind))
        return 1;
    TuningTables dm;
    dm.load(kind, files[0]);
    const KindDesc& desc = kindDesc(kind);
    const KindData& data = dm.data(kind);
    // The exporters take a list of entry indexes; here it names the whole file in order, so three
    // entries give 0, 1, 2.
    std::vector<int> entries;
    for (size_t i = 0; i < data.entries.size(); ++i)
        entries.push_back(int(i));
    ExportReport report;
    if (format == "csv") {
        // The readable columns take their names from the program's code tables.
        const ProgramFolder folder;
        // The first callback ignores what it is given; the second turns a message name into its
        // text, or into an empty string when the name is unknown.
        dm.loadCodeTables(
            folder.dataFile("Explanation.xml").string(), [](const std::string&) {},
            [](const char* entry) { return msgByName(entry) ? text(*msgByName(entry)) : std::string(); });
        report = exportCsv(desc, data, entries, dm.codeTables(), files[1]);
    } else {
        report = exportDvbV5(desc, data, entries, files[1]);
    }
    std::printf("%s\n", exportReportText(report, entries.size(), files[1]).c_str());
    return 0;
}

} // namespace

// Ask this before runExchangeCommand, which treats any command other than "import" as an export.
bool isExchangeCommand(const std::string& command) {
    return command == "import" || command == "export";
}

int runExchangeCommand(const std::string& command, const std::vector<std::string>& args,
                       const std::string& help) {
    try {
        return command == "import" ? runImport(args, help) : runExport(args, help);
    } catch (const std::exception& e) {
        toolError(e.what());
        return 1;
    }
}

} // namespace velmora
