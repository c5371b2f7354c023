// velmora-tool diff and merge, run as the program they are.
#include "ChildProcess.h"
#include "TempDir.h"
#include "ZipBuilder.h"
#include "compare/CompareFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::test;

namespace {

// Takes its arguments by value because the program's path is put in front of them. The command
// comes first in args, so diff and merge share this helper.
ChildOutcome tool(std::vector<std::string> args) {
    args.insert(args.begin(), VELMORA_TOOL);
    return runProgram(args);
}

// Against kTheirs this list differs in three ways: 10744000 has moved by 1000 kHz to 10745000, the
// row at 11000000 has a symbol rate of 22000000 in place of 27500000, and 12000000 is missing.
const std::string kMine = tuningFile(Kind::Satellite, astra(sat(10744000) + sat(11000000)));
const std::string kTheirs =
    tuningFile(Kind::Satellite, astra(sat(10745000) + sat(11000000, 0, "", 22000000) + sat(12000000)));

// Status 0 means the same content, 1 a difference, and a spelt-out default is no difference.
TEST(ToolDiff, ExitStatusSaysWhetherTheFilesMeanTheSame) {
    TempDir dir;
    const std::string a = dir.write("a.xml", kMine);
    const std::string b = dir.write("b.xml", kTheirs);
    // The same list written with a default spelt out.
    const std::string same = dir.write(
        "same.xml", tuningFile(Kind::Satellite, astra(sat(10744000, 0, "modulation=\"1\"") + sat(11000000))));
    EXPECT_EQ(tool({"diff", a, same}).code, 0);

    const ChildOutcome differ = tool({"diff", a, b});
    EXPECT_EQ(differ.code, 1) << differ.describe();
    // The moved frequency counts as a change because the default tolerance covers its 1000 kHz;
    // with the new symbol rate that makes 2 changed, and 12000000 is the 1 added.
    EXPECT_NE(differ.out.find("satellites transponders: 1 added, 0 removed, 2 changed"), std::string::npos)
        << differ.out;
    EXPECT_NE(differ.out.find("+ 192 19.2E Astra / 12 000 000 H\n"), std::string::npos) << differ.out;
    // A changed row goes by the frequency it has in the first file, with the new value after the
    // arrow.
    EXPECT_NE(differ.out.find("~ 192 19.2E Astra / 10 744 000 H: frequency 10 744 000 -> 10 745 000\n"),
              std::string::npos)
        << differ.out;
    EXPECT_NE(differ.out.find("~ 192 19.2E Astra / 11 000 000 H: symbol_rate 27 500 000 -> 22 000 000\n"),
              std::string::npos)
        << differ.out;

    // Without a tolerance the moved frequency is one transponder gone and another one new.
    const ChildOutcome exact = tool({"diff", "--tolerance-khz", "0", a, b});
    // Now 10745000 and 12000000 are added, 10744000 is removed, and the symbol rate at 11000000 is
    // the one change left.
    EXPECT_NE(exact.out.find("2 added, 1 removed, 1 changed"), std::string::npos) << exact.out;
}

// As 1 already means "they differ", a script can tell trouble from an answer only if trouble has a
// status of its own.
TEST(ToolDiff, TroubleIsExitStatusTwo) {
    TempDir dir;
    const std::string a = dir.write("a.xml", kMine);
    const std::string cables =
        dir.write("c.xml", tuningFile(Kind::Cable, "<cable name=\"N\" flags=\"0\"/>\n"));
    const std::string broken = dir.write("broken.xml", "<satellites><sat");
    EXPECT_EQ(tool({"diff", a}).code, 2);
    EXPECT_EQ(tool({"diff", a, dir.file("missing.xml")}).code, 2);
    EXPECT_EQ(tool({"diff", a, broken}).code, 2);
    EXPECT_EQ(tool({"diff", "--tolerance-khz", "x", a, a}).code, 2);
    // Both files read well; it is the pairing of satellites with cables that is refused.
    const ChildOutcome kinds = tool({"diff", a, cables});
    EXPECT_EQ(kinds.code, 2);
    EXPECT_NE(kinds.err.find("only files of one kind compare"), std::string::npos) << kinds.err;
}

TEST(ToolDiff, ReadsAnEntryOfAZipArchive) {
    TempDir dir;
    const std::string a = dir.write("a.xml", kMine);
    const std::string one = dir.file("one.zip");
    // The only tuning entry is used without being named, and the text file is passed over.
    writeZip(one, {{"readme.txt", "x"}, {"satellites.xml", kTheirs}});
    const std::string two = dir.file("two.zip");
    // With two tuning entries the choice is open, so the path needs ":" and the entry's name.
    // Without it the error lists the candidates.
    writeZip(two, {{"satellites.xml", kMine}, {"cables.xml", kTheirs}});
    EXPECT_EQ(tool({"diff", a, one}).code, 1);
    EXPECT_EQ(tool({"diff", a, two + ":satellites.xml"}).code, 0);
    const ChildOutcome which = tool({"diff", a, two});
    EXPECT_EQ(which.code, 2);
    EXPECT_NE(which.err.find(two + ":cables.xml"), std::string::npos) << which.err;
}

// Merging without a base: theirs wins where both have a row, rows only in mine stay, and text in
// mine that is not a live row is kept.
TEST(ToolMerge, KeepsMineCommentsSwitchedOffRowsAndUnknownAttributes) {
    TempDir dir;
    const std::string mine =
        dir.write("mine.xml", tuningFile(Kind::Satellite,
                                         astra(sat(10744000, 0, "x_mine=\"keep\"") + "<!-- my note -->\n" +
                                               "<!-- " + sat(10773000) + " -->\n" + sat(12500000))));
    // Theirs changes the rate at 10744000, has 10773000 as a live row where mine has it commented
    // out, adds 11000000 and lacks 12500000.
    const std::string theirs = dir.write(
        "theirs.xml",
        tuningFile(Kind::Satellite, astra(sat(10744000, 0, "", 22000000) + sat(10773000) + sat(11000000))));
    const std::string out = dir.file("out.xml");
    const ChildOutcome r = tool({"merge", mine, theirs, out});
    ASSERT_EQ(r.code, 0) << r.describe();
    // 11000000 is the 1 added and 10744000 the 1 changed. The commented-out 10773000 is not
    // counted as added, and 12500000 not as removed.
    EXPECT_NE(r.out.find("satellites transponders: 1 added, 0 removed, 1 changed"), std::string::npos)
        << r.out;
    const std::string text = readFile(out);
    EXPECT_NE(text.find("x_mine=\"keep\""), std::string::npos) << text;
    EXPECT_NE(text.find("my note"), std::string::npos) << text;
    EXPECT_NE(text.find("symbol_rate=\"22000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("frequency=\"12500000\""), std::string::npos) << text;
    EXPECT_NE(text.find("frequency=\"11000000\""), std::string::npos) << text;
    // The switched-off row stays switched off.
    const ChildOutcome check = tool({"diff", out, mine});
    EXPECT_NE(check.out.find("0 switched on or off"), std::string::npos) << check.out;

    // With removals taken, mine's own row goes as well.
    EXPECT_EQ(tool({"merge", "--take-removals", mine, theirs, out}).code, 0);
    // This run wrote over the out.xml of the first merge. A row that theirs lacks now counts as
    // removed.
    EXPECT_EQ(readFile(out).find("frequency=\"12500000\""), std::string::npos);
}

// At 11000000 both sides moved away from the base's 27500000, which is a conflict. At 12000000
// only theirs has changed something, so its fec_inner is taken without a question.
TEST(ToolMerge, ThreeWayListsConflictsKeepsMineAndExitsWithOne) {
    TempDir dir;
    const std::string base =
        dir.write("base.xml", tuningFile(Kind::Satellite, astra(sat(11000000) + sat(12000000))));
    const std::string mine = dir.write(
        "mine.xml", tuningFile(Kind::Satellite, astra(sat(11000000, 0, "", 22000000) + sat(12000000))));
    const std::string theirs =
        dir.write("theirs.xml", tuningFile(Kind::Satellite, astra(sat(11000000, 0, "", 30000000) +
                                                                  sat(12000000, 0, "fec_inner=\"3\""))));
    const std::string out = dir.file("out.xml");
    const ChildOutcome r = tool({"merge", "--base", base, mine, theirs, out});
    // Status 1 reports the conflict, yet the merged file is written all the same.
    EXPECT_EQ(r.code, 1) << r.describe();
    EXPECT_NE(r.out.find("! conflict 192 19.2E Astra / 11 000 000 H symbol_rate: base \"27 500 000\", mine "
                         "\"22 000 000\", theirs \"30 000 000\" (mine kept)"),
              std::string::npos)
        << r.out;
    const std::string text = readFile(out);
    EXPECT_NE(text.find("symbol_rate=\"22000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("fec_inner=\"3\""), std::string::npos) << text;
}

TEST(ToolMerge, AFailedReadLeavesOutUnwritten) {
    TempDir dir;
    const std::string mine = dir.write("mine.xml", kMine);
    const std::string broken = dir.write("broken.xml", "<satellites><sat");
    // Existing content shows whether the failed merge so much as emptied its output.
    const std::string out = dir.write("out.xml", "old");
    EXPECT_EQ(tool({"merge", mine, broken, out}).code, 2);
    EXPECT_EQ(readFile(out), "old");
    EXPECT_EQ(tool({"merge", "--entries", "", mine, mine, out}).code, 2);
}

} // namespace
