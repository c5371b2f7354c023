/*
 * Runs the tool's check command and builds the rules part of its help. The command turns its
 * arguments into options, lets forEachToolInput hand over the tuning files found in each operand,
 * and checks them one at a time. Each check loads the file into tables of its own, prints the
 * findings and, when a fixed copy is wanted, applies the fixes marked for it and saves the result.
 * The exit status is 1 when an error-level finding stays or an input could not be processed.
 */
#include "app/ToolCheck.h"

#include "app/ToolCommandLine.h"
#include "app/ToolInput.h"
#include "base/Errors.h"
#include "check/Checker.h"
#include "check/FindingText.h"
#include "check/Fixes.h"
#include "lang/Catalogue.h"
#include "store/TuningReader.h"
#include "store/TuningTables.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace velmora {
namespace {

struct Options {
    bool quiet = false;
    std::string fixOut;
    std::vector<std::string> files;
};

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Checks one tuning file; returns whether it holds an error-level finding that stays.
bool checkFile(const std::string& label, const std::string& path, Kind kindOfFile, const Options& options) {
    const Kind k = kindOfFile;
    const KindDesc& kind = kindDesc(k);
    TuningTables dm;
    // The text is kept only for the fixed file, which is saved in the file's layout.
    ReadOutcome outcome =
        readTuningFile(kind, path, dm.entryCounter(k), dm.transponderCounter(k), {}, !options.fixOut.empty());
    // Only the data moves out; the outcome stays in use below, since it maps row ids to line
    // numbers.
    dm.data(k) = std::move(outcome.data);
    dm.defaultEncoding = outcome.encoding;
    KindData& data = dm.data(k);

    const std::vector<Finding> findings = checkAll(kind, data);
    // Labels are taken before fixes change the rows. If an id occurs twice, the first entry's
    // label is kept.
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
    // Counting ignores --quiet, which hides the single findings but not the summary line.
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
    // The save comes before the "fixed" lines are printed, so a save that throws leaves no claim
    // of a fix on the output.
    dm.save(k, options.fixOut);
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    // The fixed tables are not checked again: with 5 errors found and 3 error-level fixes applied,
    // 2 stay and the file still counts as failed.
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
    // Breaks text at spaces into lines of at most 96 characters, without splitting a word. On a
    // line of 90, a word of 5 still fits (90 + 5 + 1 = 96); one of 6 starts the next line.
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
            // After the last word this lands one past the end of the text, which ends the loop.
            start = end + 1;
        }
        out += line + "\n";
    };
    for (const RuleInfo& r : ruleTable()) {
        out += std::string("  ") + levelName(r.level) + " " + r.id + "\n";
        wrapped(r.why);
    }
    out += "  Bands (the frequency-band and frequency-unit rules):\n";
    for (const KindBand& b : bandTable())
        wrapped(std::string(kindDesc(b.kind).name) + " " + b.name + ": " + b.source);
    return out;
}

int runCheckCommand(const std::vector<std::string>& args, const std::string& help) {
    const ToolCommandLine line = parseCommandLine(args, {{"--quiet"}, {"--fix", true}});
    if (!line.error.empty())
        return usageError("check", line.error);
    // Answered before the operands are counted, so asking for help needs no file name.
    if (line.help)
        return printCommandUsage(help, "check");
    Options options;
    options.quiet = line.has("--quiet");
    // A missing --fix and an empty name both become "" here, which is why the check below also
    // asks whether the option was given.
    options.fixOut = line.value("--fix").value_or("");
    options.files = line.files;
    if (line.count("--fix") > 1)
        return usageError("check", "--fix writes one file; it is named twice");
    if (line.has("--fix") && options.fixOut.empty())
        return usageError("check", "--fix needs the name of the file to write");
    if (const auto error = operandCountError(options.files, 1, SIZE_MAX))
        return usageError("check", *error);
    // A fixed copy is one file: several inputs, or an archive's several entries, would overwrite it.
    if (!options.fixOut.empty() && options.files.size() != 1)
        return usageError("check", "--fix writes one file; name one FILE to check");
    bool failed = false;
    for (const std::string& file : options.files) {
        // Whether an operand is an archive shows only from the file itself, so this is reported as
        // a failed input and not as a usage error.
        if (!options.fixOut.empty() && isZipArchive(file)) {
            toolError(file + ": --fix writes one tuning file; unpack the archive's entry first");
            failed = true;
            continue;
        }
        const std::vector<std::string> problems = forEachToolInput(file, [&](const ToolInput& input) {
            // checkFile stands left of || so that it runs for each input; the other way round, the
            // first failure would skip the remaining checks.
            failed = checkFile(input.label(), input.path, input.kind, options) || failed;
        });
        for (const std::string& problem : problems)
            toolError(problem);
        failed = failed || !problems.empty();
    }
    return failed ? 1 : 0;
}

} // namespace velmora
