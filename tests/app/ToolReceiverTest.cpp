#include "../receiver/ReceiverTestSupport.h"
#include "lang/Catalogue.h"
#include "receiver/ReceiverKindTexts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// What one finished run left behind. The two streams are kept apart because the tests expect
// progress lines on standard output and error messages on standard error.
struct ToolRun {
    // The tool's exit code, or -1 when the process did not exit normally.
    int status = -1;
    std::vector<std::string> out; // standard output, line by line
    // Kept as one text, since the tests search it for fragments instead of comparing lines.
    std::string err;
};

// Makes one shell word of s. Nothing is special to the shell between single quotes except the
// quote itself, so each quote closes the word, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'. An empty string gives '', which still counts as an argument.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs velmora-tool with args and the password in the environment (none when password is null).
// home, when given, is the user's home folder (its .ssh holds the SSH keys and known_hosts).
ToolRun runTool(const TempDir& dir, const std::vector<std::string>& args, const char* password,
                const fs::path& home = {}) {
    // The backups of an upload go to the user's state folder: the test's own.
    std::string command = "XDG_STATE_HOME=" + quoted((dir.path() / "state").string()) + " ";
    // Emptying SSH_AUTH_SOCK keeps the keys of an agent running on the developer's machine out of
    // the test, so the login depends on the given home folder.
    if (!home.empty())
        command += "HOME=" + quoted(home.string()) + " SSH_AUTH_SOCK= ";
    // A null password removes the variable even if the test process inherited one. An empty
    // password is not null: the variable is then set, with an empty value. env has to come after
    // the assignments, because the shell accepts those in front of a command.
    command += password ? "VELMORA_PASSWORD=" + quoted(password) + " " : "env -u VELMORA_PASSWORD ";
    command += quoted(VELMORA_TOOL);
    // Each argument is quoted on its own, so paths with blanks or shell characters reach the tool
    // unchanged.
    for (const std::string& a : args)
        command += " " + quoted(a);
    // popen hands back standard output alone, so standard error goes through a file. A second run
    // in the same folder overwrites it, which is why each ToolRun keeps its own copy of the text.
    const fs::path errFile = dir.path() / "stderr.txt";
    command += " 2>" + quoted(errFile.string());
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[1024];
    std::string out;
    // Reads up to end of file before pclose. Closing earlier could end the tool with SIGPIPE while
    // it is still printing.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int raw = ::pclose(pipe);
    // pclose returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS gets the 2 back.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // getline drops the line ends and also accepts a last line without one. No output at all gives
    // an empty vector, not one empty line.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        run.out.push_back(line);
    run.err = readFile(errFile);
    return run;
}

// The lines as the tool prints them: without the blank a dated text ends in.
std::vector<std::string> texts(std::initializer_list<Msg> msgs) {
    std::vector<std::string> result;
    for (Msg m : msgs) {
        std::string line = text(m);
        // Strips as many blanks as there are; the empty() test protects back() when a text
        // consists of blanks alone.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

} // namespace

// Runs the same download for three kinds. The first case passes no --kind and still expects the
// satellite file, which fixes the default.
TEST(ToolReceiver, DownloadWritesTheTuningFileAndTheSettingsBesideIt) {
    struct Case {
        std::vector<std::string> kindArgs;
        Kind kind;
    } cases[] = {
        {{}, Kind::Satellite}, {{"--kind", "cables"}, Kind::Cable}, {{"--kind", "atsc"}, Kind::Atsc}};
    for (const Case& c : cases) {
        const ReceiverKindTexts& k = receiverKindTexts(c.kind);
        SCOPED_TRACE(k.remoteFile);
        TempDir dir;
        fillReceiverRoot(dir.path() / "root");
        // Started once the root is filled; its port goes into the arguments below, so no fixed
        // port has to be free.
        FtpServer ftp(dir.path() / "root");
        const std::string out = (dir.path() / "mine.xml").string();
        std::vector<std::string> args{"download",
                                      "--host",
                                      "127.0.0.1",
                                      "--user",
                                      "root",
                                      "--ftp-port",
                                      std::to_string(ftp.port()),
                                      "--settings-dir",
                                      "/etc/enigma2/"};
        // The options of the case go in before the output path, which stays the last argument.
        args.insert(args.end(), c.kindArgs.begin(), c.kindArgs.end());
        args.push_back(out);

        const ToolRun run = runTool(dir, args, "secret");

        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines =
            texts({Msg::linDownStart, Msg::linFtpConTime, Msg::linFtpConOK, k.downloading, k.loading,
                   Msg::linFtpDownSet, k.fetched, Msg::linDownEnd});
        const std::string remote = std::string("/etc/tuxbox/") + k.remoteFile;
        // Belongs after the first three lines, the last of which reports the FTP connection. It is
        // built with text() and not texts(), so a blank that ends the label stays between label
        // and path.
        lines.insert(lines.begin() + 3, text(Msg::linRemoteFile) + remote);
        lines.push_back("read from " + remote + ", written to " + out);
        EXPECT_EQ(run.out, lines);
        EXPECT_EQ(readFile(out), readFile(receiverData() / k.remoteFile));
        // The settings file takes the full output name plus a suffix: mine.xml gives
        // mine.xml.settings.
        EXPECT_EQ(readFile(out + ".settings"), readFile(receiverData() / "settings"));
    }
}

// Four runs share one server, one argument list and one output file, and each fails for a
// different reason: a wrong password, a file of another kind, a missing settings file and
// unreadable XML. The output file must hold its old text throughout.
TEST(ToolReceiver, FailedOrUnreadableDownloadsExitWithOneAndLeaveTheOldFile) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    // The receiver's satellites.xml holds cable networks.
    fs::copy_file(receiverData() / "cables.xml", dir.path() / "root/etc/tuxbox/satellites.xml",
                  fs::copy_options::overwrite_existing);
    FtpServer ftp(dir.path() / "root");
    const std::string out = dir.write("mine.xml", "my own file");
    const std::vector<std::string> args{
        "download", "--host", "127.0.0.1", "--user", "root", "--ftp-port", std::to_string(ftp.port()), out};

    ToolRun run = runTool(dir, args, "Wr0ng-Pa55");
    EXPECT_EQ(run.status, 1);
    // The failure line, then what the receiver said.
    ASSERT_EQ(run.out.size(), 4u);
    // The range stops before the fourth line, whose wording is the server's; that one is searched
    // for 530, the FTP reply for a login that failed.
    EXPECT_EQ(std::vector<std::string>(run.out.begin(), run.out.begin() + 3),
              texts({Msg::linDownStart, Msg::linFtpConTime, Msg::linErrFtp}));
    EXPECT_NE(run.out[3].find("530"), std::string::npos) << run.out[3];
    EXPECT_NE(run.err.find(text(Msg::msgErrCon)), std::string::npos);
    // The password must not be echoed in the error text.
    EXPECT_EQ(run.err.find("Wr0ng-Pa55"), std::string::npos);

    // The login now succeeds, so the failure comes from the contents: with no --kind the tool
    // expects satellites and finds cable networks.
    run = runTool(dir, args, "secret");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("another kind"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(out), "my own file");
    EXPECT_FALSE(fs::exists(out + ".settings"));

    // OUT is replaced only when the whole command succeeds: a missing settings file leaves it, and
    // an error names the file on the receiver, never a temporary one.
    fs::copy_file(receiverData() / "satellites.xml", dir.path() / "root/etc/tuxbox/satellites.xml",
                  fs::copy_options::overwrite_existing);
    // The valid satellites file was put back just before, which leaves the missing settings file
    // as the one cause of this failure.
    fs::remove(dir.path() / "root/etc/enigma2/settings");
    run = runTool(dir, args, "secret");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readFile(out), "my own file");
    EXPECT_FALSE(fs::exists(out + ".settings"));
    // The settings file is still missing here, yet the message has to be about the XML file.
    writeFile(dir.path() / "root/etc/tuxbox/satellites.xml", "not xml at all");
    run = runTool(dir, args, "secret");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/etc/tuxbox/satellites.xml on the receiver"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Temp.tmp"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(out), "my own file");
}

// A full upload over FTP and Telnet. No --kind is passed and the local name gives no hint, so the
// tool has to learn from the contents that the target is terrestrial.xml.
TEST(ToolReceiver, UploadStopsStoresAndRestartsForTheFilesKind) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    fs::create_directories(dir.path() / "telnet");
    FtpServer::Options keepBytes;
    // The stored file is compared byte for byte at the end, CR LF included, so the server must not
    // convert line ends.
    keepBytes.binaryAscii = true;
    FtpServer ftp(dir.path() / "root", keepBytes);
    TelnetServer telnet(dir.path() / "telnet");
    // A terrestrial file with CR LF line ends, under a name that says nothing about its kind.
    std::string bytes = readFile(receiverData() / "terrestrial.xml");
    // After the insertion the LF sits at at + 1, so the search resumes at at + 2. In "a\nb" the LF
    // is found at 1, the text becomes "a\r\nb" and the search goes on at 3. A smaller step would
    // find the same LF again and never end.
    for (size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; at += 2)
        bytes.insert(at, "\r");
    const std::string file = dir.write("upload-me.xml", bytes);

    const ToolRun run =
        runTool(dir,
                {"upload", "--host", "127.0.0.1", "--user", "root", "--ftp-port", std::to_string(ftp.port()),
                 "--telnet-port", std::to_string(telnet.port()), "--remote-dir", "/etc/tuxbox", file},
                "secret");

    EXPECT_EQ(run.status, 0) << run.err;
    const ReceiverKindTexts& t = receiverKindTexts(Kind::Terrestrial);
    // The receiver's previous file went to the backups folder of the user's state folder.
    const fs::path backups = dir.path() / "state/velmora/backups";
    ASSERT_TRUE(fs::is_directory(backups));
    // The test does not know the backup's name in advance, so it takes the entry from the folder
    // and uses its path in the expected output below.
    const fs::path kept = fs::directory_iterator(backups)->path();
    // The backup has the old contents with their own line ends, not the uploaded bytes.
    EXPECT_EQ(readFile(kept), readFile(receiverData() / "terrestrial.xml"));
    EXPECT_EQ(run.out, [&] {
        // The backup before the stop; the line naming the file where the receiver reads it.
        std::vector<std::string> lines =
            texts({t.uploadStart,    Msg::linWriteXml,  Msg::linDownStart,   Msg::linFtpConTime,
                   Msg::linFtpConOK, Msg::linTelnetCon, Msg::linTelnetConOK, Msg::linTelnetLogin,
                   Msg::linUserOK,   Msg::linCmd4,      Msg::linCmd4Yes,     t.sending,
                   t.sent,           Msg::linTelnetCon, Msg::linTelnetConOK, Msg::linTelnetLogin,
                   Msg::linUserOK,   Msg::linRecRst,    Msg::linRecRstYes,   Msg::linUpEnd});
        lines.insert(lines.begin() + 5, text(Msg::linRemoteFile) + "/etc/tuxbox/terrestrial.xml");
        // Index 6 already counts the line inserted just above, so the backup line follows the
        // remote file line and precedes the first Telnet line. Swapping the two inserts would
        // change the order.
        lines.insert(lines.begin() + 6, text(Msg::linBackup) + kept.string());
        lines.push_back("stored to /etc/tuxbox/terrestrial.xml");
        return lines;
    }());
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/terrestrial.xml"), bytes);
    // With no --restart option the restart command is init 6; the SSH test below asks for software
    // and gets init 3.
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

// Every case must fail before a connection is opened. One peer serves as both FTP and Telnet port
// and counts what it accepts, so a single attempt on either would show at the end.
TEST(ToolReceiver, UnreadableUploadsAndWrongCommandLinesReachNoReceiver) {
    TempDir dir;
    ScriptedPeer receiver({});
    const std::string port = std::to_string(receiver.port());
    const std::string broken = dir.write("broken.xml", "<satellites><sat name=\"x\"");
    const std::string good = (receiverData() / "satellites.xml").string();
    const std::vector<std::string> base{"--host",     "127.0.0.1", "--user",        "root",
                                        "--ftp-port", port,        "--telnet-port", port};
    // Puts the command first, then the valid connection options, then the extras. An option given
    // again in the extras therefore comes after the valid one, as with --ftp-port 70000, which
    // lies above the highest port, 65535.
    auto with = [&](std::string command, std::vector<std::string> extra) {
        std::vector<std::string> args{std::move(command)};
        args.insert(args.end(), base.begin(), base.end());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Status 1 stands for a file that cannot be read, 2 for a wrong command line; err is a
    // fragment the message must contain. The last case is written out in full because with() would
    // supply the --host it has to lack.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {with("upload", {broken}), 1, "broken.xml"},
        {with("upload", {(dir.path() / "missing.xml").string()}), 1, "missing.xml"},
        {with("upload", {"--password", "secret", good}), 2, "VELMORA_PASSWORD"},
        {with("upload", {"--ftp-port", "70000", good}), 2, "--ftp-port"},
        {with("download", {"--kind", "radio", "out.xml"}), 2, "radio"},
        {with("download", {}), 2, "name the file"},
        {with("upload", {"--transport", "scp", good}), 2, "scp"},
        {with("upload", {"--restart", "later", good}), 2, "later"},
        {with("upload", {"--accept-host-key", "MD5:ab", good}), 2, "SHA256"},
        {with("download", {"--restart", "none", "out.xml"}), 2, "--restart"},
        {{"upload", "--user", "root", good}, 2, "--host"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(dir, c.args, "secret");
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(receiver.accepted(), 0);
}

// Ctrl+C or a kill during a transfer: the transfer stops at once, the temporary folder goes, OUT
// stays as it was, and the exit status says which signal ended it.
TEST(ToolReceiver, AnInterruptedDownloadRemovesItsTemporaryFolder) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        fillReceiverRoot(dir.path() / "root");
        // Far larger than the 1000 bytes after which the server stalls, so the download cannot
        // finish before the signal arrives.
        writeFile(dir.path() / "root/etc/tuxbox/satellites.xml", std::string(100000, ' '));
        FtpServer::Options stalling;
        stalling.stallAfter = 1000;
        FtpServer ftp(dir.path() / "root", stalling);
        // A temporary root of its own lets the test count what the tool creates there, undisturbed
        // by other programs.
        fs::create_directories(dir.path() / "tmp");
        const std::string out = dir.write("mine.xml", "my own file");
        ::setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
        ::setenv("VELMORA_PASSWORD", "secret", 1);
        // runTool would block until the tool ends. The child takes its environment from this
        // process, so the two variables are set just before it starts and removed straight after.
        ChildProcess tool({VELMORA_TOOL, "download", "--host", "127.0.0.1", "--user", "root", "--ftp-port",
                           std::to_string(ftp.port()), out});
        ::unsetenv("TMPDIR");
        ::unsetenv("VELMORA_PASSWORD");
        // The transfer has begun when the connection is announced; the data then stalls for good.
        for (std::string line; line != text(Msg::linFtpConOK);)
            line = tool.readLine(20000);
        // Shows that the temporary folder exists before the signal; without this the emptiness
        // check further down could pass with nothing ever created.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "tmp"), fs::directory_iterator()), 1);
        tool.signal(signal);
        // The shell convention for signals: SIGINT is 2 and gives 130, SIGTERM is 15 and gives
        // 143.
        EXPECT_EQ(tool.wait(), 128 + signal);
        EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
        EXPECT_EQ(readFile(out), "my own file");
    }
}

// A file with exact duplicate transponders reads (exit 0); info names them on standard error.
TEST(ToolInfo, NamesDuplicatesOnStandardErrorAndSucceeds) {
    TempDir dir;
    const std::string file = dir.write(
        "dup.xml",
        "<satellites><sat name=\"Astra\" position=\"192\">"
        "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/>"
        "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/></sat></satellites>");
    const ToolRun run = runTool(dir, {"info", file}, nullptr);
    EXPECT_EQ(run.status, 0);
    // Both copies count towards the total, while the message on standard error speaks of one
    // repeat.
    EXPECT_NE(std::find(run.out.begin(), run.out.end(), "transponders: 2"), run.out.end());
    EXPECT_NE(run.err.find("1 transponder repeats another one"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Astra: 11 494 000 0"), std::string::npos) << run.err;
}

// Over SSH a script names the host key it accepts; a key it does not name is refused before
// anything is sent, with the fingerprint on standard error.
TEST(ToolReceiver, UploadsOverSshWithTheHostKeyItNames) {
    TempDir dir;
    const fs::path serverDir = dir.path() / "sshd";
    fillReceiverRoot(serverDir / "root");
    SshServer sshd(serverDir);
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    fs::create_directory_symlink(sshd.clientFolder(), home / ".ssh");
    // Logs in as the account running the tests. USER may be unset, and a std::string must not be
    // built from a null pointer, hence the fallback in the list below.
    const char* user = std::getenv("USER");
    const std::string file = (receiverData() / "cables.xml").string();
    std::vector<std::string> args{"upload",
                                  "--host",
                                  "127.0.0.1",
                                  "--user",
                                  user ? user : "root",
                                  "--transport",
                                  "ssh",
                                  "--ssh-port",
                                  std::to_string(sshd.port()),
                                  "--restart",
                                  "software"};

    // Copied before the host key option is added, so this list stays without it and can serve
    // again for the last run.
    std::vector<std::string> refused = args;
    refused.push_back(file);
    ToolRun run = runTool(dir, refused, "", home);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--accept-host-key " + sshd.fingerprint()), std::string::npos) << run.err;
    // The refusal comes before any command runs on the server.
    EXPECT_TRUE(sshd.commands().empty());

    args.insert(args.end(), {"--accept-host-key", sshd.fingerprint(), file});
    run = runTool(dir, args, "", home);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(serverDir / "root/etc/tuxbox/cables.xml"), readFile(file));
    EXPECT_EQ(sshd.commands(), (std::vector<std::string>{"init 4", "init 3"}));
    EXPECT_EQ(run.out.back(), "stored to /etc/tuxbox/cables.xml");
    // The key is kept in the program's own list: the next run needs no --accept-host-key.
    EXPECT_TRUE(fs::exists(dir.path() / "state/velmora/known_hosts"));
    // The last element is the file and the one before it the value of --restart, so software
    // becomes none. The command is otherwise the one refused at first; it now passes because
    // runTool points at the same state folder, where the key was stored.
    refused[refused.size() - 2] = "none";
    run = runTool(dir, refused, "", home);
    EXPECT_EQ(run.status, 0) << run.err;
}
