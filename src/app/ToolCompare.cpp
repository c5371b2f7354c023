// velmora-tool diff and merge: two tuning files compared, or a newer list merged into one's own.
#include "app/ToolCompare.h"

#include "app/ToolCommandLine.h"
#include "app/ToolInput.h"

#include "base/Errors.h"
#include "compare/Comparison.h"
#include "compare/Meaning.h"
#include "compare/Merge.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A tuning file named on the command line: a file, or an entry of a ZIP archive ("ARCHIVE:ENTRY",
// or the archive alone when it holds one ".xml" entry), read into tables of its own.
struct LoadedInput {
    // Names the input in messages: the argument at first, then the label of the entry that was
    // loaded.
    std::string label;
    // A placeholder until load() sets the kind found in the file; data() picks the table by it.
    Kind kind = Kind::Satellite;
    TuningTables tables;
    KindData& data() { return tables.data(kind); }
};

// Reads the file, or the one tuning entry of an archive that the argument names
// ("ARCHIVE:ENTRY", or the archive alone when it holds one), through the tool's shared input reading.
// saved: whether the tables will be written (merge's "mine"), which keeps the file's text for
// its layout; the others are only read.
std::unique_ptr<LoadedInput> load(const std::string& named, bool saved = false) {
    std::string path = named, entry;
    // An argument that is itself an archive is not split. Otherwise the last colon splits it, and
    // only when the part before is an archive: "lists.zip:sat.xml" becomes path "lists.zip" and
    // entry "sat.xml", while a colon in the name of a plain file stays part of the path.
    if (!isZipArchive(named)) {
        const size_t colon = named.rfind(':');
        if (colon != std::string::npos && isZipArchive(named.substr(0, colon))) {
            path = named.substr(0, colon);
            entry = named.substr(colon + 1);
        }
    }
    auto input = std::make_unique<LoadedInput>();
    input->label = named;
    // Must be set before forEachToolInput, whose callback fills the tables.
    input->tables.keepFileText = saved;
    std::vector<std::string> found;
    // Only the first match is loaded; further ones are just noted by label, so that the error
    // below can list them all.
    const std::vector<std::string> failed = forEachToolInput(path, [&](const ToolInput& in) {
        if (!entry.empty() && in.entry != entry)
            return;
        found.push_back(in.label());
        if (found.size() == 1) {
            input->kind = in.kind;
            in.load(input->tables);
            input->label = in.label();
        }
    });
    // When an entry was named, failures of the archive's other entries do not matter, so only
    // messages that begin with "PATH:ENTRY:" are kept. Without a named entry every failure counts.
    std::string problems;
    for (const std::string& f : failed)
        if (entry.empty() || f.rfind(path + ":" + entry + ":", 0) == 0)
            problems += (problems.empty() ? "" : "\n") + f;
    // Failures come before the check for an empty result, so an entry that could not be read is
    // reported with its own reason and not as absent.
    if (!problems.empty())
        throw VelmoraError(problems);
    if (found.empty())
        throw VelmoraError(path + ": the archive holds no tuning file " + entry);
    if (found.size() > 1) {
        std::string names;
        for (const std::string& f : found)
            names += "\n  " + f;
        throw VelmoraError(path + ": the archive holds several tuning files; name one of them:" + names);
    }
    return input;
}

// The command line of either command. An unset toleranceKhz means the default of the kind. files
// holds mine and theirs in that order, and for merge the output as the third.
struct Options {
    std::optional<int64_t> toleranceKhz;
    std::optional<std::string> base;
    bool takeRemovals = false;
    std::vector<std::string> entries;
    std::vector<std::string> files;
};

// Reads the options a command allows into o; returns an error text, empty when the command line is
// good. help is set for COMMAND --help.
std::string parse(const std::vector<std::string>& args, bool merge, Options& o, bool& help) {
    // diff knows only the tolerance, so merge's options are refused there as unrecognized, and the
    // lookups of them further down find nothing.
    std::vector<ToolOption> known{{"--tolerance-khz", true}};
    if (merge)
        known.insert(known.end(), {{"--base", true}, {"--take-removals"}, {"--entries", true}});
    const ToolCommandLine line = parseCommandLine(args, known);
    if (!line.error.empty())
        return line.error;
    // The assignment is intended. Help returns before the operands are counted, so "merge --help"
    // needs no files; a wrong option is still reported first.
    if ((help = line.help))
        return {};
    if (const auto v = line.value("--tolerance-khz")) {
        try {
            size_t used = 0;
            const long long n = std::stoll(*v, &used);
            // stoll stops at the first character that is no digit, so comparing used with the
            // length refuses "50kHz" and "2.5". Text without digits and numbers too large for long
            // long throw by themselves and end in the same message.
            if (used != v->size() || n < 0 || n > 1000000)
                throw std::invalid_argument(*v);
            o.toleranceKhz = n;
        } catch (const std::exception&) {
            return "--tolerance-khz takes a whole number of kHz from 0 to 1000000, not '" + *v + "'";
        }
    }
    o.base = line.value("--base");
    o.takeRemovals = line.has("--take-removals");
    if (const auto v = line.value("--entries")) {
        size_t start = 0;
        while (start <= v->size()) {
            // Without a further comma the end of the text serves as one, and start then passes the
            // size and ends the loop. "A,B" has size 3: the passes take "A" from 0 to 1 and "B"
            // from 2 to 3, and start becomes 4. Empty pieces are dropped, so "A,,B" gives two
            // entries and "," gives none, which is refused.
            const size_t comma = std::min(v->find(',', start), v->size());
            if (comma > start)
                o.entries.push_back(v->substr(start, comma - start));
            start = comma + 1;
        }
        if (o.entries.empty())
            return "--entries needs at least one entry";
    }
    o.files = line.files;
    if (const auto error = operandCountError(o.files, merge ? 3 : 2, merge ? 3 : 2))
        return *error;
    return {};
}

// The optional tells an absent option from a zero: --tolerance-khz 0 is converted and used, not
// replaced by the kind's default.
int64_t toleranceFor(Kind kind, const Options& o) {
    return o.toleranceKhz ? toleranceInKindUnits(kind, *o.toleranceKhz) : defaultTolerance(kind);
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

void printSummary(Kind kind, const ComparisonSummary& s) {
    const char* name = kindDesc(kind).name;
    std::printf("%s entries: %zu added, %zu removed, %zu renamed, %zu changed\n", name, s.entriesAdded,
                s.entriesRemoved, s.entriesRenamed, s.entriesChanged);
    std::printf("%s transponders: %zu added, %zu removed, %zu changed, %zu switched on or off, %zu comments "
                "changed\n",
                name, s.transpondersAdded, s.transpondersRemoved, s.transpondersChanged,
                s.transpondersSwitched, s.transponderComments);
}

// Prints what differs in one entry: "+" for added, "-" for removed, "~" for changed. e.mine and
// e.theirs are indexes into the two tables. An added entry has no row in mine and a removed one
// has none in theirs, so both cases must return before the missing side is indexed.
void printEntryLines(Kind kind, const KindData& mine, const KindData& theirs, const EntryDifference& e) {
    const KindDesc& desc = kindDesc(kind);
    if (e.entryAdded()) {
        const EntryRow& t = theirs.entries[e.theirs];
        std::printf("+ %s (%zu transponders)\n", entryLabel(kind, t).c_str(), t.transponders.size());
        return;
    }
    const EntryRow& m = mine.entries[e.mine];
    const std::string label = entryLabel(kind, m);
    if (e.entryRemoved()) {
        std::printf("- %s (%zu transponders)\n", label.c_str(), m.transponders.size());
        return;
    }
    const EntryRow& t = theirs.entries[e.theirs];
    // A new name gets a line of its own; the lines that follow still use the label from mine.
    if (e.renamed)
        std::printf("~ %s: renamed to %s\n", label.c_str(), quoted(t.texts[kNameSlot]).c_str());
    std::string changes;
    auto add = [&](const std::string& part) { changes += (changes.empty() ? "" : ", ") + part; };
    // Bit n of the mask stands for slot n, and the shift binds tighter than the &: a mask of 5
    // lists slots 0 and 2.
    for (int slot = 0; slot < desc.entry.intSlots; ++slot)
        if (e.intSlots >> slot & 1u)
            add(std::string(entryIntSlotName(kind, slot)) + " " + std::to_string(m.ints.valueOrZero(slot)) +
                " -> " + std::to_string(t.ints.valueOrZero(slot)));
    for (int slot = 1; slot < desc.entry.textSlots; ++slot)
        if (e.textSlots >> slot & 1u)
            add(std::string(entryTextSlotName(kind, slot)) + " " + quoted(m.texts[slot]) + " -> " +
                quoted(t.texts[slot]));
    // An empty name in the result stands for differences that have no single attribute to name.
    if (e.extra)
        for (const std::string& n : differingExtra(kind, m.extra, t.extra))
            add(n.empty() ? "other attributes" : n);
    if (e.comment)
        add("comment " + quoted(m.comment) + " -> " + quoted(t.comment));
    // An entry that differs only in its transponders gets no line of its own here.
    if (!changes.empty())
        std::printf("~ %s: %s\n", label.c_str(), changes.c_str());
    for (const TransponderDifference& d : e.transponders) {
        // As with entries, added and removed transponders are handled before the row of the
        // missing side would be read.
        if (d.added()) {
            std::printf("+ %s / %s\n", label.c_str(),
                        transponderLabel(kind, t.transponders[d.theirs]).c_str());
            continue;
        }
        const TransponderRow& mr = m.transponders[d.mine];
        if (d.removed()) {
            std::printf("- %s / %s\n", label.c_str(), transponderLabel(kind, mr).c_str());
            continue;
        }
        const TransponderRow& tr = t.transponders[d.theirs];
        std::string parts;
        auto part = [&](const std::string& p) { parts += (parts.empty() ? "" : ", ") + p; };
        for (int slot = 0; slot < desc.transponder.intSlots; ++slot)
            if (d.changedSlots >> slot & 1u)
                part(std::string(transponderSlotName(kind, slot)) + " " + slotValueText(kind, mr, slot) +
                     " -> " + slotValueText(kind, tr, slot));
        if (d.extra)
            for (const std::string& n : differingExtra(kind, mr.extra.view(), tr.extra.view()))
                part(n.empty() ? "other attributes" : n);
        // The wording follows theirs: a transponder that is off in mine and on in theirs is
        // "switched on".
        if (d.switched)
            part(isActive(kind, tr) ? "switched on" : "switched off");
        if (d.comment)
            part("comment " + quoted(mr.comment.str()) + " -> " + quoted(tr.comment.str()));
        std::printf("~ %s / %s: %s\n", label.c_str(), transponderLabel(kind, mr).c_str(), parts.c_str());
    }
}

// Reports the mismatch itself, so callers only have to return their status.
bool sameKind(const LoadedInput& a, const LoadedInput& b) {
    if (a.kind == b.kind)
        return true;
    toolError(a.label + " holds " + kindDesc(a.kind).name + ", " + b.label + " holds " +
              kindDesc(b.kind).name + ": only files of one kind compare");
    return false;
}

} // namespace

int runDiffCommand(const std::vector<std::string>& args, const std::string& help) {
    Options o;
    bool wantsHelp = false;
    const std::string error = parse(args, false, o, wantsHelp);
    if (!error.empty())
        return usageError("diff", error);
    if (wantsHelp)
        return printCommandUsage(help, "diff", {"--tolerance-khz"});
    try {
        auto a = load(o.files[0]);
        auto b = load(o.files[1]);
        // From here on one kind serves both tables.
        if (!sameKind(*a, *b))
            return 2;
        const Kind kind = a->kind;
        const Comparison c = compareTables(kind, a->data(), b->data(), toleranceFor(kind, o));
        printSummary(kind, c.summary);
        for (const EntryDifference& e : c.entries)
            printEntryLines(kind, a->data(), b->data(), e);
        // The status comes from the summary's sameMeaning(), not from whether any lines were
        // printed.
        return c.summary.sameMeaning() ? 0 : 1;
    } catch (const std::exception& e) {
        // Status 2 keeps a file that cannot be read apart from files that differ, which is 1.
        toolError(e.what());
        return 2;
    }
}

int runMergeCommand(const std::vector<std::string>& args, const std::string& help) {
    Options o;
    bool wantsHelp = false;
    const std::string error = parse(args, true, o, wantsHelp);
    if (!error.empty())
        return usageError("merge", error);
    if (wantsHelp)
        return printCommandUsage(help, "merge", {"--tolerance-khz", "--take-removals", "--entries"});
    try {
        // Only mine is loaded for saving, because the merge changes its tables and writes them;
        // theirs and base are just read.
        auto mine = load(o.files[0], true);
        auto theirs = load(o.files[1]);
        std::unique_ptr<LoadedInput> base;
        if (o.base)
            base = load(*o.base);
        // Comparing base with mine is enough, as mine and theirs are known to agree by then.
        if (!sameKind(*mine, *theirs) || (base && !sameKind(*base, *mine)))
            return 2;
        const Kind kind = mine->kind;
        MergeOptions options;
        options.tolerance = toleranceFor(kind, o);
        options.takeRemovals = o.takeRemovals;
        options.entries = o.entries;
        // With a base the plan is made from three tables, otherwise from mine and theirs alone.
        // The plan is complete before applyMerge changes mine.
        const MergePlan plan = base ? planMerge(kind, base->data(), mine->data(), theirs->data(), options)
                                    : planMerge(kind, mine->data(), theirs->data(), options);
        std::vector<std::string> refused;
        // Changes mine in memory only. The counters come from mine's tables, where the new rows
        // go, and refused collects the transponders that were not taken.
        applyMerge(kind, mine->data(), plan, mine->tables.entryCounter(kind),
                   mine->tables.transponderCounter(kind), &refused);
        // Saving comes before the report, so a failed save that throws leaves no lines on standard
        // output that claim a merge.
        mine->tables.save(kind, o.files[2]);
        const char* name = kindDesc(kind).name;
        // These counts are those of the plan; what applyMerge refused is listed after them.
        std::printf("%s entries: %zu added, %zu removed, %zu changed\n", name, plan.entriesAdded,
                    plan.entriesRemoved, plan.entriesChanged);
        std::printf("%s transponders: %zu added, %zu removed, %zu changed\n", name, plan.transpondersAdded,
                    plan.transpondersRemoved, plan.transpondersChanged);
        for (const std::string& r : refused)
            std::printf("! %s: not taken, the entry holds this transponder already\n", r.c_str());
        // A conflict about the entry itself has an empty transponder, and the " / " is then left
        // out.
        for (const MergeConflict& c : plan.conflicts)
            std::printf("! conflict %s%s%s %s: base %s, mine %s, theirs %s (mine kept)\n", c.entry.c_str(),
                        c.transponder.empty() ? "" : " / ", c.transponder.c_str(), c.attribute.c_str(),
                        quoted(c.base).c_str(), quoted(c.mine).c_str(), quoted(c.theirs).c_str());
        // The output is written in both cases. Refused transponders alone do not change the
        // status; only conflicts do.
        return plan.conflicts.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        toolError(e.what());
        return 2;
    }
}

} // namespace velmora
