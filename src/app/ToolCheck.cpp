#include "app/ToolCheck.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/ZipArchive.h"
#include "check/Checker.h"
#include "check/FindingText.h"
#include "check/Fixes.h"
#include "lang/Catalogue.h"
#include "store/KindDetect.h"
#include "store/TuningReader.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <unordered_map>

namespace velmora {
namespace {

struct Options {
    bool quiet = false;
    std::string fixOut;
    std::vector<std::string> files;
};

bool isZip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in.gcount() == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

bool endsWithXml(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return end == ".xml";
}

// Each tuning file of a command-line argument: the file itself, or every ".xml" entry of a ZIP
// archive unpacked into a private folder, named "ARCHIVE:ENTRY" in the output.
void forEachInput(const std::string& path,
                  const std::function<void(const std::string&, const std::string&)>& each) {
    if (!isZip(path)) {
        each(path, path);
        return;
    }
    ZipArchive archive(path);
    PrivateTempFolder folder;
    bool any = false;
    for (size_t i = 0; i < archive.entryCount(); ++i) {
        const std::string name = archive.entryName(i);
        if (!endsWithXml(name))
            continue;
        any = true;
        const std::string target =
            folder.path() + "/" + std::to_string(i) + "-" + ZipArchive::lastPathComponent(name);
        archive.extract(i, target);
        each(path + ":" + name, target);
    }
    if (!any)
        throw VelmoraError(path + ": " + text(Msg::msgErrZipEntries));
}

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Checks one tuning file; returns whether it holds an error-level finding that stays.
bool checkFile(const std::string& label, const std::string& path, const Options& options) {
    const Detection d = detectKind(path);
    if (d.status != Detection::Found) {
        // The words of info and the window; an archive's entry is named in front.
        std::string why = text(Msg::msgErrNoData);
        if (d.status == Detection::NotXml && d.problem != XmlSyntaxError::Problem::Syntax)
            why = "Error: " + d.detail;
        else if (d.status == Detection::NotXml)
            why = "Error: The file being opened is not of type xml. (" + d.detail + ")";
        throw VelmoraError(label == path ? why : label + ": " + why);
    }
    const KindDesc& kind = kindDesc(d.kind);
    TuningTables dm;
    ReadOutcome outcome = readTuningFile(kind, path, dm.entryCounter(d.kind), dm.transponderCounter(d.kind));
    dm.data(d.kind) = std::move(outcome.data);
    dm.defaultEncoding = outcome.encoding;
    KindData& data = dm.data(d.kind);

    const std::vector<Finding> findings = checkAll(kind, data);
    std::unordered_map<int32_t, std::string> names;
    for (const EntryRow& e : data.entries)
        names.emplace(e.id, entryLabel(kind, e));
    const auto lineOf = [&](const Finding& f) {
        return f.onEntry ? outcome.entryLine(f.entryId) : outcome.transponderLine(f.transponderId);
    };
    const auto print = [&](const Finding& f, const char* what) {
        std::printf("%s:%u: %s %s: %s: %s\n", label.c_str(), lineOf(f), what, ruleInfo(f.rule).id,
                    names[f.entryId].c_str(), findingMessage(kind, f, data.entries).c_str());
    };
    size_t errors = 0, warnings = 0;
    for (const Finding& f : findings) {
        (f.level == Level::Error ? errors : warnings)++;
        if (!options.quiet)
            print(f, levelName(f.level));
    }
    std::printf("%s: %s, %s\n", label.c_str(), counted(errors, "error", "errors").c_str(),
                counted(warnings, "warning", "warnings").c_str());
    if (options.fixOut.empty())
        return errors > 0;

    // The message of a fix names the row as it was: print before the tables change.
    std::vector<Finding> fixable;
    for (const Finding& f : findings)
        if (f.fix.any() && f.fix.safe)
            fixable.push_back(f);
    std::vector<std::string> lines;
    if (!options.quiet)
        for (const Finding& f : fixable)
            lines.push_back(label + ":" + std::to_string(lineOf(f)) + ": fixed " + ruleInfo(f.rule).id +
                            ": " + names[f.entryId] + ": " + findingMessage(kind, f, data.entries));
    const std::vector<Finding> applied = applyFixes(kind, data, fixable, true);
    dm.save(d.kind, options.fixOut);
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    size_t errorsLeft = errors;
    for (const Finding& f : applied)
        if (f.level == Level::Error)
            --errorsLeft;
    std::printf("%s: %s written to %s\n", label.c_str(), counted(applied.size(), "fix", "fixes").c_str(),
                options.fixOut.c_str());
    return errorsLeft > 0;
}

} // namespace

std::string checkRulesHelp() {
    std::string out = "\nRules of check (LEVEL RULE-ID: what it holds the file to):\n";
    const auto wrapped = [&](const std::string& text) {
        std::string line = "     ";
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(start, end - start);
            if (line.size() + word.size() + 1 > 96) {
                out += line + "\n";
                line = "     ";
            }
            line += " " + word;
            start = end + 1;
        }
        out += line + "\n";
    };
    for (const RuleInfo& r : ruleTable()) {
        out += std::string("  ") + levelName(r.level) + " " + r.id + "\n";
        wrapped(r.why);
    }
    out += "  Bands (the frequency-band and frequency-unit rules):\n";
    for (const Band& b : bandTable())
        wrapped(std::string(kindDesc(b.kind).name) + " " + b.name + ": " + b.source);
    return out;
}

const char* checkUsage() {
    return "  velmora-tool check [--quiet] [--fix OUT] FILE...\n";
}

int runCheckCommand(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--quiet") {
            options.quiet = true;
        } else if (args[i] == "--fix" && i + 1 < args.size() && options.fixOut.empty()) {
            options.fixOut = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
            return 2;
        } else {
            options.files.push_back(args[i]);
        }
    }
    // A fixed copy is one file: several inputs, or an archive's several entries, would overwrite it.
    if (options.files.empty() || (!options.fixOut.empty() && options.files.size() != 1))
        return 2;
    bool failed = false;
    for (const std::string& file : options.files) {
        try {
            if (!options.fixOut.empty() && isZip(file))
                throw VelmoraError(file + ": --fix writes one tuning file; unpack the archive's entry first");
            forEachInput(file, [&](const std::string& label, const std::string& path) {
                try {
                    failed = checkFile(label, path, options) || failed;
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                    failed = true;
                }
            });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

} // namespace velmora
