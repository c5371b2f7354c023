/*
 * Starts the tool's check command as a child process on small lists written to a temporary
 * directory, then compares exit status and output with fixed text. The tests share two lists, one
 * with three findings and one with none, and a helper that puts the program and the command before
 * the arguments. The lists go in as plain files, as entries of an archive and through --fix, whose
 * result is checked once more. Paths are part of the expected output, so they are kept in
 * variables.
 */
#include "ChildProcess.h"
#include "TempDir.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected findings count the lines of this text: the rate of 27500 is on its fourth line,
// system 0 with modulation 2 on the fifth and the second satellite at 192 on the seventh. Adding
// or removing a "\n" moves those numbers.
const std::string kFaulty =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<satellites>\n"
    "\t<sat name=\"19.2E Astra\" flags=\"1\" position=\"192\">\n"
    "\t\t<transponder frequency=\"11494000\" symbol_rate=\"27500\" polarization=\"0\" />\n"
    "\t\t<transponder frequency=\"11538000\" symbol_rate=\"22000000\" polarization=\"0\" "
    "system=\"0\" modulation=\"2\" />\n"
    "\t</sat>\n"
    "\t<sat name=\"Astra 1\" flags=\"1\" position=\"192\">\n"
    "\t</sat>\n"
    "</satellites>\n";

const std::string kClean = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cables>\n"
                           "\t<cable name=\"Net\" flags=\"9\">\n"
                           "\t\t<transponder frequency=\"386000\" symbol_rate=\"6900000\" />\n"
                           "\t</cable>\n</cables>\n";

ChildOutcome tool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VELMORA_TOOL, "check"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv);
}

} // namespace

// One finding per line with the file's line, a summary per file, and the exit status by level.
TEST(ToolCheck, ListsFindingsWithLinesAndExitsByLevel) {
    TempDir dir;
    const std::string faulty = dir.write("satellites.xml", kFaulty);
    const std::string clean = dir.write("cables.xml", kClean);
    const ChildOutcome run = tool({faulty, clean});
    ASSERT_TRUE(run.exited) << run.describe();
    // One file with errors is enough for status 1, although the other has no finding.
    EXPECT_EQ(run.code, 1) << run.describe();
    // The whole output is compared, so the files must come in the order of the arguments, with
    // each summary after its findings.
    EXPECT_EQ(run.out,
              faulty +
                  ":4: warning symbol-rate-unit: 19.2E Astra: transponder 11 494 000 H: symbol_rate 27 500 "
                  "looks like kS/s: did you mean 27 500 000?\n" +
                  faulty +
                  ":5: error system-modulation: 19.2E Astra: transponder 11 538 000 H: DVB-S cannot carry "
                  "8PSK: the system must be DVB-S2\n" +
                  faulty +
                  ":7: error duplicate-position: Astra 1: position 192 is also that of 19.2E Astra: the "
                  "receiver keeps one list per position and mixes the two\n" +
                  faulty + ": 2 errors, 1 warning\n" + clean + ": 0 errors, 0 warnings\n");

    const ChildOutcome quiet = tool({"--quiet", clean});
    EXPECT_EQ(quiet.code, 0) << quiet.describe();
    EXPECT_EQ(quiet.out, clean + ": 0 errors, 0 warnings\n");
}

// --fix writes a copy with the safe fixes and lists them; what is left decides the exit status.
TEST(ToolCheck, FixWritesTheSafeFixesAndListsThem) {
    TempDir dir;
    const std::string faulty = dir.write("satellites.xml", kFaulty);
    const std::string out = dir.file("fixed.xml");
    const ChildOutcome run = tool({"--quiet", "--fix", out, faulty});
    ASSERT_TRUE(run.exited) << run.describe();
    EXPECT_EQ(run.code, 1) << run.describe(); // the second satellite at 19.2E has no safe fix
    // Two of the three findings can be fixed: the rate becomes 27500 * 1000 = 27500000 and the
    // system is set to suit 8PSK.
    EXPECT_NE(run.out.find(faulty + ": 2 fixes written to " + out), std::string::npos) << run.out;

    // From 2 errors and 1 warning the fixes take one of each, which leaves the duplicate position
    // as the 1 error.
    const ChildOutcome again = tool({out});
    EXPECT_EQ(again.code, 1) << again.describe();
    EXPECT_NE(again.out.find(out + ": 1 error, 0 warnings"), std::string::npos) << again.out;
    EXPECT_NE(readFile(out).find("symbol_rate=\"27500000\""), std::string::npos);
    EXPECT_EQ(readFile(faulty), kFaulty); // the input stays as it was

    const ChildOutcome listed = tool({"--fix", dir.file("listed.xml"), faulty});
    EXPECT_NE(listed.out.find(faulty + ":4: fixed symbol-rate-unit: 19.2E Astra: "), std::string::npos)
        << listed.out;
}

// Archives are checked entry by entry; unreadable files and wrong command lines fail as usual.
TEST(ToolCheck, ArchivesUnreadableFilesAndUsage) {
    TempDir dir;
    const std::string zip = dir.file("lists.zip");
    // The text file comes first and must leave no trace in the output.
    velmora::test::writeZip(zip,
                            {{"readme.txt", "x"}, {"sub/satellites.xml", kFaulty}, {"cables.xml", kClean}});
    const ChildOutcome run = tool({"--quiet", zip});
    EXPECT_EQ(run.code, 1) << run.describe();
    EXPECT_EQ(run.out, zip + ":sub/satellites.xml: 2 errors, 1 warning\n" + zip +
                           ":cables.xml: 0 errors, 0 warnings\n");

    const ChildOutcome missing = tool({dir.file("none.xml")});
    EXPECT_EQ(missing.code, 1) << missing.describe();
    EXPECT_FALSE(missing.err.empty());
    const std::string broken = dir.write("broken.xml", "<satellites><sat name=\"x\"");
    EXPECT_EQ(tool({broken}).code, 1);

    EXPECT_EQ(tool({}).code, 2);
    EXPECT_EQ(tool({"--bogus", broken}).code, 2);
    EXPECT_EQ(tool({"--fix", dir.file("o.xml"), broken, broken}).code, 2);
    // One operand is what --fix asks for, so this is status 1 for an unsuitable file and not 2 for
    // a wrong command line.
    EXPECT_EQ(tool({"--fix", dir.file("o.xml"), zip}).code, 1);
}
