// The input of velmora-tool's reading commands: a tuning file or each tuning entry of a ZIP
// archive, and info/resave run on archives.
#include "app/ToolInput.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include "base/Errors.h"
#include "base/ZipArchive.h"
#include "lang/Catalogue.h"
#include "store/TuningTables.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Ends in a slash, so a file name can be appended directly.
const std::string kCorpus = std::string(VELMORA_CORPUS) + "/openpli/";

// What a callback saw, copied during the call. An unpacked entry is gone after its call, so
// whether its file existed has to be recorded while it runs.
struct Seen {
    std::string label, entry;
    Kind kind;
    bool existed;
};

struct ToolRun {
    // Stays -1 if the program did not exit by itself, a value no exit status can have.
    int status = -1;
    std::string out, err;
};

// Makes one word for the shell out of any string. Inside single quotes only the quote itself is
// special, so it is written as close, escaped quote, reopen: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Goes through a shell, since popen() takes a command line and gives back only standard output.
// Standard error goes to a file in dir, which the next run in the same directory overwrites.
ToolRun runTool(const TempDir& dir, const std::vector<std::string>& args) {
    std::string command = quoted(VELMORA_TOOL);
    for (const std::string& a : args)
        command += " " + quoted(a);
    const std::string errFile = dir.file("stderr.txt");
    command += " 2>" + quoted(errFile);
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    // Reads until the program closes its end; closing earlier could cut it off in the middle of
    // writing.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    // Waits for the program and returns a wait status, from which the macros take the exit code.
    // Only after this is the file with standard error complete.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = readFile(errFile);
    return run;
}

// Returns names and contents in the order of the archive, which lets a test check the order as
// well.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& path) {
    ZipArchive zip(path);
    TempDir out;
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 0; i < zip.entryCount(); ++i) {
        const std::string name = zip.entryName(i);
        std::string bytes;
        // A name that ends in a slash is a directory: it stays in the list with empty content.
        if (name.back() != '/') {
            // The index serves as file name, so "sub/terrestrial.xml" needs no directory and equal
            // names do not collide.
            const std::string target = out.file(std::to_string(i));
            zip.extract(i, target);
            bytes = readFile(target);
        }
        entries.emplace_back(name, bytes);
    }
    return entries;
}

} // namespace

TEST(ToolInput, APlainFileIsItsOwnInput) {
    std::vector<Seen> seen;
    const std::string path = kCorpus + "cables.xml";
    const auto failed = forEachToolInput(path, [&](const ToolInput& in) {
        seen.push_back({in.label(), in.entry, in.kind, fs::exists(in.path)});
        EXPECT_EQ(in.path, path);
    });
    EXPECT_TRUE(failed.empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].label, path);
    EXPECT_EQ(seen[0].kind, Kind::Cable);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_FALSE((ToolInput{path, {}, path, Kind::Cable}.inArchive()));
}

// The six entries go three ways: terrestrial, broken and cables reach the first callback,
// notes.txt and Upper.XML the second, and other.xml, whose root is no tuning kind, reaches neither
// and is only reported.
TEST(ToolInput, EveryTuningEntryOfAnArchiveInOrderTheOthersAside) {
    TempDir dir;
    const std::string zip = dir.file("mixed.bin"); // an archive by its content, whatever its name
    // Neither the order nor the mix is by chance: a readable entry comes after the two that fail,
    // to show that the run goes on.
    test::writeZip(zip, {{"sub/terrestrial.xml", readFile(kCorpus + "terrestrial.xml")},
                         {"notes.txt", "hello"},
                         {"broken.xml", "<satellites><sat"},
                         {"other.xml", "<kml/>"},
                         {"cables.xml", readFile(kCorpus + "cables.xml")},
                         {"Upper.XML", "<satellites/>"}});
    std::vector<Seen> seen;
    std::vector<std::pair<std::string, std::string>> others;
    std::string lastPath;
    const auto failed = forEachToolInput(
        zip,
        [&](const ToolInput& in) {
            seen.push_back({in.label(), in.entry, in.kind, fs::exists(in.path)});
            lastPath = in.path;
            // Loading makes the broken entry fail inside the callback; the error ends up in the
            // returned list and the next entry follows.
            TuningTables tables;
            in.load(tables);
        },
        [&](const std::string& entry, const std::string& path) {
            // Read at once, as the path is only good during the call.
            others.emplace_back(entry, readFile(path));
        });
    // The broken entry has a kind by its root and reaches the command, whose reader fails.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].label, zip + ":sub/terrestrial.xml");
    EXPECT_EQ(seen[0].kind, Kind::Terrestrial);
    EXPECT_TRUE(seen[0].existed);
    EXPECT_EQ(seen[1].entry, "broken.xml");
    EXPECT_EQ(seen[2].entry, "cables.xml");
    EXPECT_EQ(seen[2].kind, Kind::Cable);
    // lastPath is that of cables.xml, the last entry handed over.
    EXPECT_FALSE(fs::exists(lastPath)) << "the unpacked entry outlived its call";
    // ".XML" is no tuning entry, as in the window.
    const std::vector<std::pair<std::string, std::string>> wantOthers = {{"notes.txt", "hello"},
                                                                         {"Upper.XML", "<satellites/>"}};
    EXPECT_EQ(others, wantOthers);
    // Both the broken entry and the one of no tuning kind are named.
    ASSERT_EQ(failed.size(), 2u);
    // rfind() with position 0 finds the text only at the very start, so this asks for the label
    // and leaves the reader's own words open.
    EXPECT_EQ(failed[0].rfind(zip + ":broken.xml: ", 0), 0u) << failed[0];
    EXPECT_EQ(failed[1], zip + ":other.xml: " + text(Msg::msgErrNoData));
}

// Files that give no input at all yield one message each and no call, which the FAIL() in the
// callbacks ensures.
TEST(ToolInput, WhatCannotBeReadIsNamedAndTheRestStillRuns) {
    TempDir dir;
    const std::string noXml = dir.file("none.zip");
    test::writeZip(noXml, {{"readme.txt", "x"}});
    // Starts with the signature of a ZIP archive, so it is taken for one and then fails on
    // opening. The space after \x04 also ends the escape, which would swallow a following hex
    // digit.
    const std::string cut = dir.write("cut.zip", "PK\x03\x04 not really an archive");
    const std::string text1 = dir.write("plain.txt", "just text");
    const std::string two = dir.file("two.zip");
    test::writeZip(two,
                   {{"a.xml", readFile(kCorpus + "atsc.xml")}, {"b.xml", readFile(kCorpus + "atsc.xml")}});

    EXPECT_EQ(forEachToolInput(noXml, [](const ToolInput&) { FAIL(); }),
              std::vector<std::string>{noXml + ": " + text(Msg::msgErrNoXml)});
    auto failed = forEachToolInput(cut, [](const ToolInput&) { FAIL(); });
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].rfind(cut + ": Cannot open the archive", 0), 0u) << failed[0];
    failed = forEachToolInput(text1, [](const ToolInput&) { FAIL(); });
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].rfind(text1 + ": " + text(Msg::msgErrNoXml), 0), 0u) << failed[0];
    failed = forEachToolInput(dir.file("missing.xml"), [](const ToolInput&) { FAIL(); });
    EXPECT_EQ(failed.size(), 1u);
    // A failure of the command on one entry does not keep the next from its turn.
    int calls = 0;
    // An exception from the callback becomes the message of that entry, with archive and entry
    // name in front. The count of 2 shows that b.xml had its turn after a.xml had failed.
    failed = forEachToolInput(two, [&](const ToolInput& in) {
        ++calls;
        if (in.entry == "a.xml")
            throw VelmoraError("no room");
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(failed, std::vector<std::string>{two + ":a.xml: no room"});
}

TEST(ToolInput, InfoOfAnArchiveGivesEachTuningEntry) {
    TempDir dir;
    const std::string zip = dir.file("set.zip");
    test::writeZip(zip, {{"atsc.xml", readFile(kCorpus + "atsc.xml")},
                         {"readme.txt", "x"},
                         {"cables.xml", readFile(kCorpus + "cables.xml")}});
    const ToolRun run = runTool(dir, {"info", zip});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each entry's figures are those of the file on its own.
    const std::string atsc = runTool(dir, {"info", kCorpus + "atsc.xml"}).out;
    const std::string cables = runTool(dir, {"info", kCorpus + "cables.xml"}).out;
    // Makes sure the single run gave real figures; two empty outputs would satisfy the comparison
    // below.
    ASSERT_NE(atsc.find("transponders: 259\n"), std::string::npos) << atsc;
    // Each part has a heading with the entry's name and a blank line stands between them. The text
    // file does not appear.
    EXPECT_EQ(run.out, "entry: atsc.xml\n" + atsc + "\nentry: cables.xml\n" + cables);
}

TEST(ToolInput, ResaveOfAnArchiveWritesAnArchiveOrNothing) {
    TempDir dir;
    const std::string zip = dir.file("set.zip");
    test::writeZip(zip, {{"atsc.xml", readFile(kCorpus + "atsc.xml")},
                         {"docs/readme.txt", "kept as it was"},
                         {"sub/terrestrial.xml", readFile(kCorpus + "terrestrial.xml")}});
    // What a resave of each file on its own writes, to compare the entries with.
    const std::string atsc = dir.file("atsc.xml"), terrestrial = dir.file("terrestrial.xml");
    // The program's own output for single files is the measure, so a change of the written format
    // does not touch this test.
    ASSERT_EQ(runTool(dir, {"resave", kCorpus + "atsc.xml", atsc}).status, 0);
    ASSERT_EQ(runTool(dir, {"resave", kCorpus + "terrestrial.xml", terrestrial}).status, 0);

    const std::string out = dir.file("out.zip");
    ToolRun run = runTool(dir, {"resave", zip, out});
    ASSERT_EQ(run.status, 0) << run.err;
    auto entries = entriesOf(out);
    ASSERT_EQ(entries.size(), 3u);
    // The closing generated-by comment carries the time: the entries are compared without it.
    auto body = [](const std::string& xml) {
        // Without that comment find() gives npos and the whole text is compared.
        return xml.substr(0, xml.find("<!-- This file was generated"));
    };
    EXPECT_EQ(entries[0].first, "atsc.xml");
    EXPECT_EQ(body(entries[0].second), body(readFile(atsc)));
    // An entry that is no tuning file is copied with its bytes and its place in the archive
    // unchanged.
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"docs/readme.txt", "kept as it was"}));
    EXPECT_EQ(entries[2].first, "sub/terrestrial.xml");
    EXPECT_EQ(body(entries[2].second), body(readFile(terrestrial)));

    // One entry that does not read: the output is not touched, and the entry is named.
    const std::string bad = dir.file("bad.zip");
    // The good entry comes first, so the failure happens when part of the work is done; writing
    // straight into the output would show.
    test::writeZip(bad, {{"atsc.xml", readFile(kCorpus + "atsc.xml")}, {"cables.xml", "<cables><cable"}});
    // The result of the resave above is the file that must survive.
    const std::string before = readFile(out);
    run = runTool(dir, {"resave", bad, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("velmora-tool: " + bad + ":cables.xml: "), std::string::npos) << run.err;
    EXPECT_EQ(readFile(out), before);
}
