// velmora-tool's command line as GNU programs have it: one error prefix, the pointer to --help,
// "--", COMMAND --help and a failed write of standard output.
#include "app/ToolCommandLine.h"
#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A list that exists, so that in the usage cases the arguments are to blame and not an unreadable
// file.
const std::string kAtsc = std::string(VELMORA_CORPUS) + "/openpli/atsc.xml";
// The ending used as long as no command is recognized: none given, an unknown one, or a wrong
// option in its place. Once the command is known, tryCommand() gives the ending.
const std::string kTry = "Try 'velmora-tool --help' for more information.\n";

std::string tryCommand(const std::string& command) {
    return "Try 'velmora-tool " + command + " --help' for more information.\n";
}

} // namespace

// Each row is one run of the program with the complete text expected on standard error. The
// complaint names the command after the program's name as soon as the command is known, and its
// last line then points to that command's own help.
TEST(ToolCommandLine, WrongCommandLinesAreToldTheGnuWay) {
    struct Case {
        // Without the program's name, which the loop puts in front.
        std::vector<std::string> args;
        int status;
        std::string err; // the whole of standard error
    } cases[] = {
        {{}, 2, "velmora-tool: missing command\n" + kTry},
        {{"--bogus"}, 2, "velmora-tool: unrecognized option '--bogus'\n" + kTry},
        {{"-q"}, 2, "velmora-tool: invalid option -- 'q'\n" + kTry},
        {{"frob"}, 2, "velmora-tool: unknown command 'frob'\n" + kTry},
        {{"info"}, 2, "velmora-tool: info: missing operand\n" + tryCommand("info")},
        {{"info", "a.xml", "b.xml"}, 2, "velmora-tool: info: extra operand 'b.xml'\n" + tryCommand("info")},
        {{"info", "--bogus", kAtsc},
         2,
         "velmora-tool: info: unrecognized option '--bogus'\n" + tryCommand("info")},
        {{"resave", "in.xml"},
         2,
         "velmora-tool: resave: missing operand after 'in.xml'\n" + tryCommand("resave")},
        {{"download", "--host", "h", "--user", "u", "--bogus", "x"},
         2,
         "velmora-tool: download: unrecognized option '--bogus'\n" + tryCommand("download")},
        {{"upload", "--host"},
         2,
         "velmora-tool: upload: option '--host' requires an argument\n" + tryCommand("upload")},
        {{"upload", "--host=h", "--user=u", "a", "b"},
         2,
         "velmora-tool: upload: extra operand 'b'\n" + tryCommand("upload")},
        {{"check"}, 2, "velmora-tool: check: missing operand\n" + tryCommand("check")},
        {{"check", "-x", kAtsc}, 2, "velmora-tool: check: invalid option -- 'x'\n" + tryCommand("check")},
        {{"check", "--quiet=yes", kAtsc},
         2,
         "velmora-tool: check: option '--quiet' doesn't allow an argument\n" + tryCommand("check")},
        {{"check", "--fix", "a.xml", "--fix", "b.xml", kAtsc},
         2,
         "velmora-tool: check: --fix writes one file; it is named twice\n" + tryCommand("check")},
        {{"check", "--fix", "o.xml", kAtsc, kAtsc},
         2,
         "velmora-tool: check: --fix writes one file; name one FILE to check\n" + tryCommand("check")},
        {{"diff", "--bogus", kAtsc, kAtsc},
         2,
         "velmora-tool: diff: unrecognized option '--bogus'\n" + tryCommand("diff")},
        {{"diff", kAtsc},
         2,
         "velmora-tool: diff: missing operand after '" + kAtsc + "'\n" + tryCommand("diff")},
        // merge's options are not diff's.
        {{"diff", "--base", kAtsc, kAtsc, kAtsc},
         2,
         "velmora-tool: diff: unrecognized option '--base'\n" + tryCommand("diff")},
        {{"diff", "--tolerance-khz=x", kAtsc, kAtsc},
         2,
         "velmora-tool: diff: --tolerance-khz takes a whole number of kHz from 0 to 1000000, not 'x'\n" +
             tryCommand("diff")},
        {{"merge", kAtsc, kAtsc, "o.xml", "p.xml"},
         2,
         "velmora-tool: merge: extra operand 'p.xml'\n" + tryCommand("merge")},
        {{"merge", "--entries"},
         2,
         "velmora-tool: merge: option '--entries' requires an argument\n" + tryCommand("merge")},
        {{"merge", "--entries", ",", kAtsc, kAtsc, "o.xml"},
         2,
         "velmora-tool: merge: --entries needs at least one entry\n" + tryCommand("merge")},
        {{"import", "a"}, 2, "velmora-tool: import: missing operand after 'a'\n" + tryCommand("import")},
        {{"import", "--into", "x.xml"}, 2, "velmora-tool: import: missing operand\n" + tryCommand("import")},
        {{"import", "--position", "east", "a", "b"},
         2,
         "velmora-tool: import: invalid position 'east': --position takes tenths of a degree, west negative "
         "(192, -300), or degrees with E or W (19.2E, 30.0W)\n" +
             tryCommand("import")},
        {{"import", "--bogus", "a", "b"},
         2,
         "velmora-tool: import: unrecognized option '--bogus'\n" + tryCommand("import")},
        {{"export", kAtsc, "o.csv"},
         2,
         "velmora-tool: export: --format is needed: dvbv5 or csv\n" + tryCommand("export")},
        {{"export", "--format=xml", kAtsc, "o"},
         2,
         "velmora-tool: export: --format takes dvbv5 or csv, not 'xml'\n" + tryCommand("export")},
        {{"export", "--format", "csv", kAtsc},
         2,
         "velmora-tool: export: missing operand after '" + kAtsc + "'\n" + tryCommand("export")},
        // After "--" a name that starts with '-' is a file; this one does not exist.
        {{"info", "--", "--help"}, 1, "velmora-tool: --help: The file \"--help\" does not exist.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{VELMORA_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildOutcome run = runProgram(argv);
        // front() must not be called on the empty row, hence the test before it. The number of
        // arguments tells rows of one command apart: the row that names --fix twice is traced as
        // "check 6".
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front() + " " + std::to_string(c.args.size()));
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.code, c.status);
        // An exact comparison, so a second message or a missing pointer to --help fails as well.
        EXPECT_EQ(run.err, c.err);
        // A wrong command line must not put anything into the output a caller may be piping on.
        EXPECT_EQ(run.out, "");
    }
}

// Asking for help beats the other checks of the command line: download gets it without --user and
// OUT, and import with an operand that names no file. The text goes to standard output with status
// 0, unlike the pointer printed after a wrong command line.
TEST(ToolCommandLine, CommandHelpPrintsThatCommandsPartAndSucceeds) {
    struct Case {
        std::vector<std::string> args;
        // Compared with the whole first line of the output, so a synopsis that is wrapped or cut
        // short fails.
        std::string firstLine;
        // Looked for anywhere in the output, as a sample of the description or the options below
        // the synopsis.
        std::string alsoHas;
    } cases[] = {
        {{"info", "--help"}, "Usage: velmora-tool info FILE", "  print the kind, encoding"},
        {{"resave", "-h"}, "Usage: velmora-tool resave IN OUT", "an archive is written"},
        {{"upload", "--help"},
         "Usage: velmora-tool upload --host H --user U [--restart MODE] FILE",
         "  --ftp-port N "},
        {{"download", "--host", "h", "--help"},
         "Usage: velmora-tool download --host H --user U [--kind K] OUT",
         "  --settings-dir DIR "},
        {{"check", "--help"}, "Usage: velmora-tool check [--quiet] [--fix OUT] FILE...", "--quiet prints"},
        {{"diff", "-h"},
         "Usage: velmora-tool diff [--tolerance-khz N] A B",
         "\nOptions:\n  --tolerance-khz N "},
        // A synopsis on two lines is one; the options of merge follow.
        {{"merge", "--help"},
         "Usage: velmora-tool merge [--base BASE] [--tolerance-khz N] [--take-removals] [--entries KEY,...] "
         "MINE THEIRS OUT",
         "  --entries KEY,...  "},
        // Both forms of import, each with its description.
        {{"import", "--help", "a"},
         "Usage: velmora-tool import [--name NAME] [--position POS] FILE... OUT",
         "\n  or:  velmora-tool import --into EXISTING [--name NAME] [--position POS] FILE...\n  make the"},
        {{"export", "--help"},
         "Usage: velmora-tool export FILE --format dvbv5|csv OUT",
         "  write every entry"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{VELMORA_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildOutcome run = runProgram(argv);
        SCOPED_TRACE(c.args.front());
        // The exit code counts only if the program ended by itself, so both are asked for before
        // the text is looked at.
        ASSERT_TRUE(run.exited && run.code == 0) << run.describe();
        // Should there be no newline, find() gives npos and substr() takes the whole output, which
        // then fails the comparison with a readable text.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine);
        EXPECT_NE(run.out.find(c.alsoHas), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// /dev/full is a Linux device that refuses each write with "No space left on device". Output is
// often buffered, so such an error may show up only when the program flushes at its end; the cases
// demand that it still reaches the exit status.
TEST(ToolCommandLine, AFailedWriteOfStandardOutputFails) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status; // diff and merge say 1 for an answer, so a write error is trouble for them
    } cases[] = {
        {{"info", kAtsc}, 1},
        {{"--help"}, 1},
        {{"--version"}, 1},
        {{"check", kAtsc}, 1},
        {{"export", "--format", "csv", kAtsc, dir.file("atsc.csv")}, 1},
        {{"diff", kAtsc, kAtsc}, 2},
        {{"merge", kAtsc, kAtsc, dir.file("merged.xml")}, 2},
    };
    for (const Case& c : cases) {
        // After -c and its script, sh takes the next argument as "$0" and the rest as "$@", so the
        // program's path is $0 and the quotes keep arguments with spaces whole. exec replaces the
        // shell, which makes the status seen here the tool's own. Standard error is not redirected
        // and can still be read.
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", VELMORA_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildOutcome run = runProgram(argv);
        SCOPED_TRACE(c.args.front());
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.code, c.status);
        // Compared as a whole: the failure is told once, even by the commands that also write a
        // file. The second half is the system's own text for the error.
        EXPECT_EQ(run.err, "velmora-tool: write error: No space left on device\n");
    }
}

// These failures come from the files and not from the command line: missing ones, one that is no
// XML, and two lists of different kinds. Their messages start in other parts of the program, so
// the prefix has to be added on the way out.
TEST(ToolCommandLine, EveryErrorOfACommandStartsWithThePrefix) {
    TempDir dir;
    // Only a path; the file is not created.
    const std::string missing = dir.file("missing.xml");
    // The name says XML and the content does not, so the refusal has to come from reading it.
    const std::string notXml = dir.write("notes.xml", "plain words\n");
    // Readable like kAtsc but of another kind, which diff refuses.
    const std::string sat = std::string(VELMORA_CORPUS) + "/openpli/satellites.xml";
    const std::vector<std::vector<std::string>> cases = {
        {"check", missing},
        {"diff", kAtsc, missing},
        {"diff", kAtsc, sat},
        {"merge", kAtsc, notXml, dir.file("o.xml")},
        {"import", "--into", notXml, missing},
        {"import", missing, dir.file("new.xml")},
        {"export", "--format", "csv", notXml, dir.file("o.csv")},
        {"export", "--format", "dvbv5", missing, dir.file("o")},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv{VELMORA_TOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        const ChildOutcome run = runProgram(argv);
        // Uses args[1], so a new row needs at least one argument after the command.
        SCOPED_TRACE(args.front() + " " + args[1]);
        ASSERT_TRUE(run.exited) << run.describe();
        // diff and merge give 2 for trouble where others give 1, so only success is ruled out
        // here.
        EXPECT_NE(run.code, 0);
        // Without this check an empty standard error would pass, as the loop below would not run
        // at all.
        ASSERT_FALSE(run.err.empty());
        // Moves from one line start to the next, so later messages are checked as well as the
        // first. The 14 is the length of "velmora-tool: " with its colon and space, and has to
        // change with the prefix.
        for (size_t line = 0; line < run.err.size(); line = run.err.find('\n', line) + 1)
            EXPECT_EQ(run.err.compare(line, 14, "velmora-tool: "), 0) << run.err;
    }
}

// Calls toolError() in the test's own process. "Error: " is dropped at the start of a message,
// behind a file's label and behind another text, while the label and that text stay.
TEST(ToolCommandLine, TheErrorPrefixIsSaidOnce) {
    // Has to come before the calls, as it redirects the process's standard error;
    // GetCapturedStderr() ends that and returns the three messages together.
    testing::internal::CaptureStderr();
    toolError("Error: The file being opened is not of type xml.");
    toolError("a.zip:cables.xml: Error: The file being opened is not of type xml.");
    toolError("cables.xml: Cannot read: Error: inside");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "velmora-tool: The file being opened is not of type xml.\n"
              "velmora-tool: a.zip:cables.xml: The file being opened is not of type xml.\n"
              "velmora-tool: cables.xml: Cannot read: inside\n");
}
