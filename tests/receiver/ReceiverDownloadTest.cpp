/*
 * Runs downloadFromReceiver against local FTP servers and compares its result, log, messages and
 * leftover files with what is expected. The log shows the path taken: connect, find the tuning
 * folder, fetch the tuning file and hand it to loadTuningFile, fetch the settings file and hand it
 * to showSettingsFile, then write the program's settings. DownloadRun supplies the folder, the
 * actions and the recorder for a run, connectionTo supplies working connection data, and a test
 * changes only what it is about.
 */
#include "receiver/ReceiverDownload.h"
#include "ReceiverTestSupport.h"
#include "base/Errors.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using namespace velmora::test;

namespace {

// The second member says whether the line carries the date; it is false here and true in dated().
// The text is looked up when the helper is called, so it follows the language in use at that
// moment.
LogLine plain(Msg m) {
    return {text(m), false};
}
LogLine dated(Msg m) {
    return {text(m), true};
}

LogLine remoteFile(const std::string& path) {
    return {text(Msg::linRemoteFile) + path, false};
}

// These values match the folder that fillReceiverRoot prepares, so a download with them succeeds.
// The automatic choice of folder is left at its default, and tests that need a fixed folder switch
// it off.
ReceiverConnection connectionTo(int ftpPort) {
    ReceiverConnection c;
    c.host = "127.0.0.1";
    c.user = "root";
    c.password = "secret";
    c.pathSatellites = "/etc/tuxbox/";
    c.pathSettings = "/etc/enigma2/";
    c.ftpPort = ftpPort;
    // The values go by position: the second is the time allowed for accepting a data connection
    // and the third the time for a reply, as the test of blocked active mode relies on.
    c.ftpTimeouts = {5000, 3000, 5000, 5000};
    return c;
}

// A download into a fresh folder against a pyftpdlib receiver; what the actions saw is kept.
struct DownloadRun {
    // This member must stay first: root and files are built from its path, and members are
    // initialised in the order they are declared. It is also destroyed last.
    TempDir dir;
    fs::path root = dir.path() / "root";
    DownloadFiles files{(dir.path() / "Temp.tmp").string(), (dir.path() / "settings.tmp").string()};
    HookRecorder recorder;
    std::vector<std::string> loaded; // contents handed to loadTuningFile
    std::vector<std::string> shown;  // contents handed to showSettingsFile
    // The answer that loadTuningFile gives; false stands for a file that arrived but could not be
    // loaded.
    bool loadAnswer = true;

    // The receiver's folder is filled before a test gets the object, so a test can still remove or
    // add files before it starts the run.
    DownloadRun() { fillReceiverRoot(root); }

    // The actions read the files while they are being called, because the work files are deleted
    // by the time the download returns. Repeated runs on one object append to the same lists.
    DownloadResult run(Kind kind, const ReceiverConnection& connection) {
        DownloadActions actions;
        actions.loadTuningFile = [this](const std::string& path) {
            loaded.push_back(readFile(path));
            return loadAnswer;
        };
        actions.showSettingsFile = [this](const std::string& path) { shown.push_back(readFile(path)); };
        return downloadFromReceiver(kind, connection, files, actions, recorder.hooks());
    }
};

} // namespace

TEST(ReceiverDownload, FetchesEachKindAndItsSettingsWithTheFullLog) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        DownloadRun r;
        FtpServer server(r.root);
        // Leftovers of an earlier run are gone before the transfer starts.
        writeFile(r.files.tuningFile, "stale");
        const ReceiverKindTexts& k = receiverKindTexts(kind);

        const DownloadResult result = r.run(kind, connectionTo(server.port()));

        EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
        EXPECT_TRUE(result.tuningFileLoaded);
        EXPECT_TRUE(result.settingsShown);
        // One entry with exactly the receiver's content proves that the action was called once and
        // did not see the stale leftover.
        EXPECT_EQ(r.loaded, std::vector<std::string>{readFile(receiverData() / k.remoteFile)});
        EXPECT_EQ(r.shown, std::vector<std::string>{readFile(receiverData() / "settings")});
        EXPECT_EQ(result.remotePath, std::string("/etc/tuxbox/") + k.remoteFile);
        // The order matters: the tuning file is loaded before the settings file is fetched, and
        // the line that reports success comes only after both.
        EXPECT_EQ(r.recorder.lines,
                  (std::vector<LogLine>{dated(Msg::linDownStart), plain(Msg::linFtpConTime),
                                        plain(Msg::linFtpConOK),
                                        remoteFile(std::string("/etc/tuxbox/") + k.remoteFile),
                                        plain(k.downloading), plain(k.loading), plain(Msg::linFtpDownSet),
                                        plain(k.fetched), plain(Msg::linSaveIni), dated(Msg::linDownEnd)}));
        EXPECT_TRUE(r.recorder.failures.empty());
        EXPECT_EQ(r.recorder.clears, 1);
        EXPECT_EQ(r.recorder.settingsWrites, 1);
        // Repaints are only required to happen at all, unlike the clearing of the log and the
        // writing of the settings, which must each happen exactly once.
        EXPECT_GE(r.recorder.repaints, 1);
        EXPECT_FALSE(fs::exists(r.files.tuningFile));
        EXPECT_FALSE(fs::exists(r.files.settingsFile));
    }
}

TEST(ReceiverDownload, EachFailureCaseHasItsLinesAndMessageAndStillWritesTheSettings) {
    const std::vector<LogLine> start{dated(Msg::linDownStart), plain(Msg::linFtpConTime)};
    // Puts the two opening lines that the failure cases share in front of their own. It works on a
    // copy, so start stays as it is for the next call.
    auto with = [&](std::vector<LogLine> tail) {
        std::vector<LogLine> all = start;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Each failure line is followed by what libcurl and the receiver said.
    const std::vector<LogLine> caseA = with({dated(Msg::linErrFtp), anyLine()});
    const LogLine tuxbox = remoteFile("/etc/tuxbox/satellites.xml");
    // The connection stands and the file has been named, but fetching it fails. Unlike a failed
    // connection, this closes the log with the dated end line.
    auto caseB = [&](Msg line) {
        return with({plain(Msg::linFtpConOK), tuxbox, plain(line), anyLine(), dated(Msg::linDownEnd)});
    };
    // No folder: no file is named either.
    const std::vector<LogLine> noFolder =
        with({plain(Msg::linFtpConOK), plain(Msg::msgRecFolderMissing), anyLine(), dated(Msg::linDownEnd)});
    // The tuning file has already been fetched and loaded when the settings file fails, so these
    // cases expect loaded to be true although the outcome is a failure.
    auto caseC = [&](Msg line) {
        return with({plain(Msg::linFtpConOK), tuxbox, plain(Msg::linFtpDownSXml), plain(Msg::linReadSXml),
                     plain(line), anyLine(), dated(Msg::linDownEnd)});
    };

    // Both helpers are declared before the cases because the lambdas hold references to them and
    // run later, in the loop.
    ClosedPort closed;
    ScriptedPeer silent({{ScriptedPeer::pause(5000)}});
    struct Case {
        const char* name;
        // Called once the receiver's folder is filled and the server is up, just before the
        // download, so it can alter the connection, the files or both.
        std::function<void(ReceiverConnection&, const fs::path& root)> change;
        DownloadOutcome outcome;
        std::vector<LogLine> lines;
        std::string message;
        bool loaded;
        // Has a default, so only the cases in which the server itself misbehaves need to give it.
        FtpServer::Options server = {};
    } cases[] = {
        {"wrong password", [](ReceiverConnection& c, const fs::path&) { c.password = "Wr0ng-Pa55"; },
         DownloadOutcome::ConnectFailed, caseA, text(Msg::msgErrCon), false},
        {"wrong user", [](ReceiverConnection& c, const fs::path&) { c.user = "admin"; },
         DownloadOutcome::ConnectFailed, caseA, text(Msg::msgErrCon), false},
        {"closed port", [&closed](ReceiverConnection& c, const fs::path&) { c.ftpPort = closed.port(); },
         DownloadOutcome::ConnectFailed, caseA, text(Msg::msgRecRefused), false},
        {"silent server",
         [&silent](ReceiverConnection& c, const fs::path&) {
             c.ftpPort = silent.port();
             // The peer stays silent for 5000 ms, so a limit of 500 ms makes the client give up
             // first and keeps the case short.
             c.ftpTimeouts.replyMs = 500;
         },
         DownloadOutcome::ConnectFailed, caseA, text(Msg::msgRecNoAnswer), false},
        // Past the folder listings, inside the tuning file.
        {"stall mid-download",
         [](ReceiverConnection& c, const fs::path&) { c.ftpTimeouts.idleMs = 1000; },
         DownloadOutcome::TuningFileFailed,
         caseB(Msg::msgRecTimeout),
         text(Msg::msgRecTimeout),
         false,
         {.stallAfter = 450}},
        {"drop mid-download",
         [](ReceiverConnection&, const fs::path&) {},
         DownloadOutcome::TuningFileFailed,
         caseB(Msg::msgRecBroken),
         text(Msg::msgRecBroken),
         false,
         {.dropAfter = 450}},
        {"no fixed tuning folder",
         [](ReceiverConnection& c, const fs::path&) {
             // With the automatic choice off, the download must not move on to another folder,
             // although /etc/tuxbox exists and holds the file.
             c.automaticFolder = false;
             c.pathSatellites = "/etc/tuxbox2/";
         },
         DownloadOutcome::TuningFileFailed, noFolder, text(Msg::msgRecFolderMissing), false},
        {"neither folder", [](ReceiverConnection&, const fs::path& root) { fs::remove_all(root / "etc"); },
         DownloadOutcome::TuningFileFailed, noFolder, text(Msg::msgRecFolderMissing), false},
        {"no tuning file",
         [](ReceiverConnection&, const fs::path& root) { fs::remove(root / "etc/tuxbox/satellites.xml"); },
         DownloadOutcome::TuningFileFailed, caseB(Msg::linErrPathSXml), text(Msg::linErrPathSXml), false},
        {"no settings folder",
         [](ReceiverConnection& c, const fs::path&) { c.pathSettings = "/etc/tuxbox/x"; },
         DownloadOutcome::SettingsFileFailed, caseC(Msg::msgRecFolderMissing), text(Msg::msgRecFolderMissing),
         true},
        {"no settings file",
         [](ReceiverConnection&, const fs::path& root) { fs::remove(root / "etc/enigma2/settings"); },
         DownloadOutcome::SettingsFileFailed, caseC(Msg::linErrPathSet), text(Msg::linErrPathSet), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadRun r;
        FtpServer server(r.root, c.server);
        // The change comes second because it may replace the port just set, as the cases with the
        // closed port and the silent server do.
        ReceiverConnection connection = connectionTo(server.port());
        c.change(connection, r.root);

        const DownloadResult result = r.run(Kind::Satellite, connection);

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.tuningFileLoaded, c.loaded);
        EXPECT_FALSE(result.settingsShown);
        EXPECT_TRUE(r.shown.empty());
        // A receiver that drops the data connection at once may have its "426" on the control
        // connection before libcurl took the data connection, which libcurl reads as an active
        // connection that failed: then the transfer is tried passively first and breaks off there.
        if (c.server.dropAfter > 0)
            std::erase(r.recorder.lines, LogLine{kTextPassiveRetry, false});
        EXPECT_LOG(r.recorder.lines, c.lines);
        // Exactly one message is shown for each failure, however many lines the log has.
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{c.message});
        EXPECT_EQ(r.recorder.settingsWrites, 1);
        // The password is the one this case really sent, so a wrong one must not turn up in the
        // log either, for instance inside an answer of the receiver.
        for (const LogLine& line : r.recorder.lines)
            EXPECT_EQ(line.text.find(connection.password), std::string::npos) << line.text;
        EXPECT_FALSE(fs::exists(r.files.tuningFile));
        EXPECT_FALSE(fs::exists(r.files.settingsFile));
    }
}

TEST(ReceiverDownload, ALoadThatFailsDoesNotCountAsLoadedAndTheDownloadGoesOn) {
    DownloadRun r;
    FtpServer server(r.root);
    // The file arrives intact; only the action refuses it. That is not a failure of the download,
    // so the settings file is still fetched and the outcome stays Downloaded.
    r.loadAnswer = false;
    DownloadResult result = r.run(Kind::Cable, connectionTo(server.port()));
    EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
    EXPECT_FALSE(result.tuningFileLoaded);
    EXPECT_TRUE(result.settingsShown);
    // The log says the file was no tuning file, and never that it was downloaded successfully.
    EXPECT_LOG(
        r.recorder.lines,
        (std::vector<LogLine>{dated(Msg::linDownStart), plain(Msg::linFtpConTime), plain(Msg::linFtpConOK),
                              remoteFile("/etc/tuxbox/cables.xml"), plain(Msg::linFtpDownCXml),
                              plain(Msg::msgRecNotTuning), plain(Msg::linFtpDownSet), plain(Msg::linSaveIni),
                              dated(Msg::linDownEnd)}));

    DownloadActions throwing;
    // An exception counts like the answer false, except that its text is also reported as a
    // failure. It must not leave downloadFromReceiver, or the end line checked below would be
    // missing.
    throwing.loadTuningFile = [](const std::string&) -> bool { throw VelmoraError("not a tuning file"); };
    // A second recorder keeps the lines of the first run out of the checks that follow.
    HookRecorder recorder;
    result =
        downloadFromReceiver(Kind::Cable, connectionTo(server.port()), r.files, throwing, recorder.hooks());
    EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
    EXPECT_FALSE(result.tuningFileLoaded);
    EXPECT_EQ(recorder.failures, std::vector<std::string>{"not a tuning file"});
    EXPECT_EQ(recorder.lines.back(), dated(Msg::linDownEnd));
}

TEST(ReceiverDownload, UnwritableWorkFileEndsTheDownloadWithAMessageNamingIt) {
    DownloadRun r;
    FtpServer server(r.root);
    // The folder in this path does not exist, so the work file cannot be created although the
    // receiver is in order.
    r.files.tuningFile = (r.dir.path() / "missing-folder/Temp.tmp").string();
    const DownloadResult result = r.run(Kind::Satellite, connectionTo(server.port()));
    EXPECT_EQ(result.outcome, DownloadOutcome::LocalFileFailed);
    EXPECT_FALSE(result.tuningFileLoaded);
    ASSERT_EQ(r.recorder.failures.size(), 1u);
    // Only the path is looked for, which leaves the rest of the message free to change.
    EXPECT_NE(r.recorder.failures[0].find(r.files.tuningFile), std::string::npos);
    EXPECT_EQ(r.recorder.lines.back(), dated(Msg::linDownEnd));
    EXPECT_EQ(r.recorder.settingsWrites, 1);
}

TEST(ReceiverDownload, BlockedActiveModeIsRetriedPassivelyWithOneLinePerTransfer) {
    DownloadRun r;
    FtpServer::Options options;
    options.silentActive = true;
    FtpServer server(r.root, options);
    // The reply time is far longer than the accept time: the fall back must not wait for it.
    ReceiverConnection connection = connectionTo(server.port());
    // With 300 ms to accept and 120000 ms for a reply, a fall back that waited for the reply would
    // hold each transfer for two minutes.
    connection.ftpTimeouts = {5000, 300, 120000, 5000};
    const DownloadResult result = r.run(Kind::Terrestrial, connection);
    EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
    const ReceiverKindTexts& k = receiverKindTexts(Kind::Terrestrial);
    const LogLine retry{kTextPassiveRetry, false};
    // The four retry lines belong to four transfers: two before the remote file is named, while
    // the folders are looked through, then one for the tuning file and one for the settings file.
    EXPECT_EQ(
        r.recorder.lines,
        (std::vector<LogLine>{dated(Msg::linDownStart), plain(Msg::linFtpConTime), plain(Msg::linFtpConOK),
                              retry, retry, remoteFile("/etc/tuxbox/terrestrial.xml"), retry,
                              plain(k.downloading), plain(k.loading), retry, plain(Msg::linFtpDownSet),
                              plain(k.fetched), plain(Msg::linSaveIni), dated(Msg::linDownEnd)}));
}

TEST(ReceiverDownload, ControlCharactersInCredentialsStopItBeforeConnecting) {
    // The script is empty because nobody should connect; the peer is there to count connections.
    ScriptedPeer receiver({});
    // FTP commands end at a line break, so the first user name would reach the receiver as two
    // commands, the second of them DELE. A single line feed in the password must be refused just
    // the same.
    for (auto [user, password] :
         {std::pair{"root\r\nDELE settings", "secret"}, std::pair{"root", "se\ncret"}}) {
        DownloadRun r;
        ReceiverConnection connection = connectionTo(receiver.port());
        connection.user = user;
        connection.password = password;
        const DownloadResult result = r.run(Kind::Satellite, connection);
        EXPECT_EQ(result.outcome, DownloadOutcome::UnsafeCredentials);
        // The refusal is the whole log: the dated start line is missing because the check comes
        // before it.
        EXPECT_EQ(r.recorder.lines, (std::vector<LogLine>{{kTextUnsafeCredentials, false}}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{kTextUnsafeCredentials});
        // The program's settings are written even though no connection was tried.
        EXPECT_EQ(r.recorder.settingsWrites, 1);
    }
    EXPECT_EQ(receiver.accepted(), 0);
}

// The receiver reads /etc/enigma2/<file> first; the download takes the file it reads.
TEST(ReceiverDownload, ReadsTheFileTheReceiverReads) {
    DownloadRun r;
    // The prepared folder already has the file under /etc/tuxbox/, so now both places hold one,
    // and the different content shows which was read.
    writeFile(r.root / "etc/enigma2/satellites.xml", "<satellites/>\n");
    FtpServer server(r.root);
    DownloadResult result = r.run(Kind::Satellite, connectionTo(server.port()));
    EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
    EXPECT_EQ(result.remotePath, "/etc/enigma2/satellites.xml");
    EXPECT_EQ(r.loaded, std::vector<std::string>{"<satellites/>\n"});
    // Index 3 is the line that names the remote file, after the start line and the two connection
    // lines.
    EXPECT_EQ(r.recorder.lines[3], remoteFile("/etc/enigma2/satellites.xml"));
    // A fixed folder is read as set.
    ReceiverConnection fixed = connectionTo(server.port());
    // The file under /etc/enigma2/ is still there, so only this switch makes the download take the
    // one in the folder that was set.
    fixed.automaticFolder = false;
    result = r.run(Kind::Satellite, fixed);
    EXPECT_EQ(result.remotePath, "/etc/tuxbox/satellites.xml");
    // The list holds the contents of both runs, so the last entry is that of the second.
    EXPECT_EQ(r.loaded.back(), readFile(receiverData() / "satellites.xml"));
}

// IPv6 addresses reach the receiver like IPv4 ones.
TEST(ReceiverDownload, WorksOverIpv6) {
    DownloadRun r;
    FtpServer server(r.root, {.host = "::1"});
    ReceiverConnection connection = connectionTo(server.port());
    // connectionTo fills in the IPv4 address, which has to be replaced because this server listens
    // on ::1.
    connection.host = "::1";
    const DownloadResult result = r.run(Kind::Cable, connection);
    EXPECT_EQ(result.outcome, DownloadOutcome::Downloaded);
    EXPECT_EQ(r.loaded, std::vector<std::string>{readFile(receiverData() / "cables.xml")});
    EXPECT_TRUE(r.recorder.failures.empty());
}
