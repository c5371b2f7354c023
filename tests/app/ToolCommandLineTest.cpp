// velmora-tool's command line as GNU programs have it: one error prefix, the pointer to --help,
// "--", COMMAND --help and a failed write of standard output.
#include "app/ToolCommandLine.h"
#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

const std::string kAtsc = std::string(VELMORA_CORPUS) + "/openpli/atsc.xml";
const std::string kTry = "Try 'velmora-tool --help' for more information.\n";

} // namespace

TEST(ToolCommandLine, WrongCommandLinesAreToldTheGnuWay) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // the whole of standard error
    } cases[] = {
        {{}, 2, "velmora-tool: missing command\n" + kTry},
        {{"--bogus"}, 2, "velmora-tool: unrecognized option '--bogus'\n" + kTry},
        {{"-q"}, 2, "velmora-tool: invalid option -- 'q'\n" + kTry},
        {{"frob"}, 2, "velmora-tool: unknown command 'frob'\n" + kTry},
        {{"info"}, 2, "velmora-tool: info: missing operand\n" + kTry},
        {{"info", "a.xml", "b.xml"}, 2, "velmora-tool: info: extra operand 'b.xml'\n" + kTry},
        {{"info", "--bogus", kAtsc}, 2, "velmora-tool: info: unrecognized option '--bogus'\n" + kTry},
        {{"resave", "in.xml"}, 2, "velmora-tool: resave: missing operand after 'in.xml'\n" + kTry},
        {{"download", "--host", "h", "--user", "u", "--bogus", "x"},
         2,
         "velmora-tool: download: unrecognized option '--bogus'\n" + kTry},
        {{"upload", "--host"}, 2, "velmora-tool: upload: option '--host' requires an argument\n" + kTry},
        {{"upload", "--host=h", "--user=u", "a", "b"}, 2, "velmora-tool: upload: extra operand 'b'\n" + kTry},
        // After "--" a name that starts with '-' is a file; this one does not exist.
        {{"info", "--", "--help"}, 1, "velmora-tool: --help: The file \"--help\" does not exist.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{VELMORA_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildOutcome run = runProgram(argv);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front() + " " + std::to_string(c.args.size()));
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.code, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(ToolCommandLine, CommandHelpPrintsThatCommandsPartAndSucceeds) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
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
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{VELMORA_TOOL};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildOutcome run = runProgram(argv);
        SCOPED_TRACE(c.args.front());
        ASSERT_TRUE(run.exited && run.code == 0) << run.describe();
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine);
        EXPECT_NE(run.out.find(c.alsoHas), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(ToolCommandLine, AFailedWriteOfStandardOutputFails) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", kAtsc}, {"--help"}, {"--version"}}) {
        const ChildOutcome run = runProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full", VELMORA_TOOL,
                                             args.front(), args.size() > 1 ? args[1] : "--"});
        SCOPED_TRACE(args.front());
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "velmora-tool: write error: No space left on device\n");
    }
}

TEST(ToolCommandLine, TheErrorPrefixIsSaidOnce) {
    testing::internal::CaptureStderr();
    toolError("Error: The file being opened is not of type xml.");
    toolError("a.zip:cables.xml: Error: The file being opened is not of type xml.");
    toolError("cables.xml: Cannot read: Error: inside");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "velmora-tool: The file being opened is not of type xml.\n"
              "velmora-tool: a.zip:cables.xml: The file being opened is not of type xml.\n"
              "velmora-tool: cables.xml: Cannot read: inside\n");
}
