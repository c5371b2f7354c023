/*
 * Runs uploadToReceiver against Telnet and FTP servers on the local machine and checks the
 * returned result, the log, the message box texts and the files left on both sides. The tests
 * build an UploadRun, start the servers they need and put those ports into the connection; a port
 * left alone refuses connections. The sequence checked is: write the work file, stop the receiver
 * with init 4 over Telnet, back up and replace its file over FTP, restart it with init 6 in a
 * second Telnet session, save the settings, log the end. Expected logs are joined from shared
 * pieces for these steps, so a failure test spells out just the part that differs.
 */
#include "receiver/ReceiverUpload.h"
#include "ReceiverTestSupport.h"
#include "base/Errors.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace velmora;
using namespace velmora::test;
using Peer = ScriptedPeer;

namespace {

// The flag is LogLine's dated member; PrintTo shows it in a failure, so a mismatch in the flag
// alone can be told from one in the text.
LogLine plain(Msg m) {
    return {text(m), false};
}
LogLine dated(Msg m) {
    return {text(m), true};
}

// Joins the parts in order. Because the parameter is a list of vectors, a braced group of lines in
// a call becomes one part and can stand between the named pieces.
std::vector<LogLine> concat(std::initializer_list<std::vector<LogLine>> parts) {
    std::vector<LogLine> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The log lines of the stop step, from the start line to "Enigma is stopped".
std::vector<LogLine> stopLines(Kind kind) {
    // The start line is the one that depends on the kind and the one that is dated. A test whose
    // Telnet step breaks off earlier cannot use this list and writes out the lines up to the
    // break.
    return {dated(receiverKindTexts(kind).uploadStart),
            plain(Msg::linWriteXml),
            plain(Msg::linTelnetCon),
            plain(Msg::linTelnetConOK),
            plain(Msg::linTelnetLogin),
            plain(Msg::linUserOK),
            plain(Msg::linCmd4),
            plain(Msg::linCmd4Yes)};
}
// These lists are built before main runs, so text() has to work at that point without any set-up
// made in main or in a test.
const std::vector<LogLine> kFtpStart{plain(Msg::linDownStart), plain(Msg::linFtpConTime)};
const std::vector<LogLine> kRestarted{plain(Msg::linRecRst), plain(Msg::linRecRstYes)};
const std::vector<LogLine> kEnd{plain(Msg::linSaveIni), dated(Msg::linUpEnd)};
// In alphabetical order, because remoteNames() sorts what it finds and the vectors are compared
// element by element.
const std::vector<std::string> kTuningFiles{"atsc.xml", "cables.xml", "satellites.xml", "terrestrial.xml"};

// An upload from a fresh folder; the receiver's services are set up by each test.
struct UploadRun {
    // Has to stay the first member: root and workFile are computed from it, and members are
    // initialised in the order of their declaration. The tests declare their servers after the
    // UploadRun, so the servers are stopped before this folder object goes.
    TempDir dir;
    // One closed port stands in for both services. It refuses a connection, so a test without a
    // server gets a connect failure and does not have to sit out a timeout.
    ClosedPort closed; // where the receiver's services are, until a test starts them
    fs::path root = dir.path() / "root";
    std::string workFile = (dir.path() / "Temp.tmp").string();
    ReceiverConnection connection;
    HookRecorder recorder;

    UploadRun() {
        fillReceiverRoot(root);
        fs::create_directories(dir.path() / "telnet");
        connection.host = "127.0.0.1";
        connection.user = "root";
        connection.password = "secret";
        // An absolute path as the receiver sees it. The FTP server serves root, so it ends up in
        // root/etc/tuxbox, the folder remote() looks in. Despite the name it holds for the other
        // kinds too: the failed store test changes it and uploads the terrestrial file.
        connection.pathSatellites = "/etc/tuxbox/";
        connection.ftpPort = closed.port();
        connection.telnetPort = closed.port();
        // Meant for servers that answer. A test that provokes a timeout replaces the values with
        // shorter ones, or it would wait seconds for its result.
        connection.ftpTimeouts = {5000, 3000, 5000, 5000};
        connection.telnetTimeouts = {5000, 3000};
    }
    // Not created by the constructor, so a test can tell from its absence that no backup was
    // written.
    fs::path backups() const { return dir.path() / "backups"; }
    fs::path remote(const char* name) const { return root / "etc/tuxbox" / name; }
    // Files in the receiver's tuning folder: a temporary upload left behind shows here.
    std::vector<std::string> remoteNames() const {
        // A directory iterator gives the entries in no particular order, hence the sort before the
        // names are compared with kTuningFiles.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "etc/tuxbox"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes the kind's test file through the store's reader and writer, as the editor would.
    UploadResult run(Kind kind, const TransferHooks* hooks = nullptr) {
        // The upload calls the writer with the path of the work file, so what is sent is a real
        // load and save of the test data and not a copy of it. The tests therefore compare the
        // receiver's file with the work file after a success, and with the test data after a
        // failure.
        UploadActions actions;
        actions.writeTuningFile = [kind](const std::string& path) {
            TuningTables dm;
            dm.load(kind, (receiverData() / receiverKindTexts(kind).remoteFile).string());
            dm.save(kind, path);
        };
        actions.backupFolder = backups().string();
        // Without hooks of its own a test gets the recorder's. A test that passes hooks starts
        // from recorder.hooks() and changes single members, so that the recorder still sees the
        // rest.
        return uploadToReceiver(kind, connection, workFile, actions, hooks ? *hooks : recorder.hooks());
    }
};

// A receiver's Telnet conversation that goes well, answering command with a new prompt.
Peer::Script goodSession(const std::string& command) {
    // The three readLine steps take the user name, the password and the command. The last step
    // echoes the command as a terminal does and then gives the prompt that tells the client the
    // command is done. Fault scripts replace just this last step through back(), so it has to stay
    // the last one.
    return {Peer::send("box login: "),
            Peer::readLine(),
            Peer::send("Password: "),
            Peer::readLine(),
            Peer::send("root@box:~# "),
            Peer::readLine(),
            Peer::send(command + "\r\nroot@box:~# ")};
}

} // namespace

// The complete good case for each kind, with the log compared line by line, the backup's path
// included.
TEST(ReceiverUpload, UploadsEachKindStopsAndRestartsTheReceiverWithTheFullLog) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        UploadRun r;
        // This server would turn line ends in ASCII type: binary type keeps them.
        FtpServer ftp(r.root);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        const ReceiverKindTexts& k = receiverKindTexts(kind);
        // Read before the run, because the upload replaces this file; the backup is compared with
        // it at the end.
        const std::string before = readFile(r.remote(k.remoteFile));

        const UploadResult result = r.run(kind);

        EXPECT_TRUE(result.succeeded());
        EXPECT_TRUE(result.stored);
        EXPECT_LOG(r.recorder.lines, concat({stopLines(kind),
                                             kFtpStart,
                                             {plain(Msg::linFtpConOK),
                                              plain(k.sending),
                                              {text(Msg::linBackup) + result.backupPath, false},
                                              plain(k.sent)},
                                             kRestarted,
                                             kEnd}));
        EXPECT_TRUE(r.recorder.failures.empty());
        EXPECT_EQ(r.recorder.settingsWrites, 1);
        EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        // Two pairs, because the stop and the restart each log in with a session of their own.
        EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "secret", "root", "secret"}));
        // The work file stays behind, and the receiver has exactly its bytes and nothing else new.
        const std::string sent = readFile(r.workFile);
        // Text that the store's writer puts into the file; finding it shows that the work file
        // came from the writer.
        EXPECT_NE(sent.find("This file was generated"), std::string::npos);
        EXPECT_EQ(readFile(r.remote(k.remoteFile)), sent);
        EXPECT_EQ(r.remoteNames(), kTuningFiles);
        // The receiver's previous file is kept, named by receiver, file and time.
        const fs::path kept = result.backupPath;
        EXPECT_EQ(kept.parent_path(), r.backups());
        EXPECT_EQ(kept.filename().string().rfind("127.0.0.1-" + std::to_string(ftp.port()) + "_" +
                                                     fs::path(k.remoteFile).stem().string() + "_",
                                                 0),
                  0u)
            << kept;
        EXPECT_EQ(readFile(kept), before);
    }
}

// The connection still holds a password here, so the client has to decide by what the receiver
// asks for and not by what is configured.
TEST(ReceiverUpload, ReceiverWithoutRootPasswordGetsNoPasswordTyped) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer::Options noPassword;
    noPassword.askPassword = false;
    TelnetServer telnet(r.dir.path() / "telnet", noPassword);
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    // The FTP server wants the password; the shell must not see it as a command.
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_TRUE(result.succeeded());
    // One entry for each of the two sessions. A password typed anyway would show up in commands()
    // as a line before init 4.
    EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "root"}));
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

// No server is started, so both Telnet steps are refused. The restart is tried even though the
// stop failed, and it reports its own failure.
TEST(ReceiverUpload, UnreachableReceiverFailsBothTelnetStepsAndStoresNothing) {
    UploadRun r;
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::TelnetConnect);
    EXPECT_EQ(result.restart, RestartFailure::TelnetConnect);
    EXPECT_FALSE(result.stored);
    // The end line comes once, at the end.
    const std::vector<LogLine> telnetNo{plain(Msg::linTelnetNo), anyLine()};
    // kFtpStart is missing on purpose: when the stop step fails, the FTP part is not begun, and
    // the log goes straight on to the restart.
    EXPECT_LOG(r.recorder.lines,
               concat({{dated(Msg::linUpSStart), plain(Msg::linWriteXml), plain(Msg::linTelnetCon)},
                       telnetNo,
                       {plain(Msg::linRecRst)},
                       telnetNo,
                       kEnd}));
    // One text for the stop and one for the restart, although they are the same.
    EXPECT_EQ(r.recorder.failures,
              (std::vector<std::string>{text(Msg::msgErrTelnet), text(Msg::msgErrTelnet)}));
    EXPECT_EQ(r.recorder.settingsWrites, 1);
}

// Telnet works and the FTP port stays closed. By the time FTP fails, init 4 has already stopped
// the receiver, so init 6 has to follow or it would stay down.
TEST(ReceiverUpload, ReceiverWithoutFtpIsStillRestarted) {
    UploadRun r;
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.telnetPort = telnet.port();
    const UploadResult result = r.run(Kind::Cable);
    EXPECT_EQ(result.upload, UploadFailure::FtpConnect);
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_FALSE(result.stored);
    EXPECT_LOG(
        r.recorder.lines,
        concat({stopLines(Kind::Cable), kFtpStart, {dated(Msg::linErrFtp), anyLine()}, kRestarted, kEnd}));
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(Msg::msgRecRefused)});
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

TEST(ReceiverUpload, RefusedTelnetLoginFailsBothLogins) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    // Differs from the password the Telnet server expects. The FTP server runs as well, so the
    // unchanged file at the end comes from the upload not getting that far and not from a missing
    // server.
    r.connection.password = "Wr0ng-Pa55";
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::TelnetLogin);
    EXPECT_EQ(result.restart, RestartFailure::TelnetLogin);
    const std::vector<LogLine> noLogin{plain(Msg::linTelnetNoLog), anyLine()};
    EXPECT_LOG(r.recorder.lines,
               concat({{dated(Msg::linUpSStart), plain(Msg::linWriteXml), plain(Msg::linTelnetCon),
                        plain(Msg::linTelnetConOK), plain(Msg::linTelnetLogin)},
                       noLogin,
                       {plain(Msg::linRecRst)},
                       noLogin,
                       kEnd}));
    EXPECT_EQ(r.recorder.failures,
              (std::vector<std::string>{text(Msg::linTelnetNoLog), text(Msg::linTelnetNoLog)}));
    // Neither log-in reached a shell prompt, so neither init command may have been typed.
    EXPECT_TRUE(telnet.commands().empty());
    EXPECT_EQ(readFile(r.root / "etc/tuxbox/satellites.xml"), readFile(receiverData() / "satellites.xml"));
}

// Faults in the Telnet conversation, played by a scripted peer while the FTP server is a real one.
// Every case has two scripts: the first is for the stop, the second for the restart.
TEST(ReceiverUpload, ScriptedReceiverFaults) {
    const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
    const std::vector<LogLine> stored{plain(Msg::linFtpConOK), plain(s.sending),
                                      lineStartingWith(text(Msg::linBackup)), plain(s.sent)};
    const std::vector<LogLine> loginStart{dated(s.uploadStart), plain(Msg::linWriteXml),
                                          plain(Msg::linTelnetCon), plain(Msg::linTelnetConOK),
                                          plain(Msg::linTelnetLogin)};
    const std::vector<LogLine> timedOut{plain(Msg::msgRecTimeout), anyLine()};
    // The pause is ten times the 300 ms wait set in the loop below, so the client has to give up
    // first. If the peer hung up first, the case would test a broken connection and not a timeout.
    Peer::Script silent{Peer::pause(3000)};
    // Text keeps arriving for 3000 ms, yet the 300 ms wait has to end the log-in. A wait that
    // began anew with each piece of text would last as long as the flood.
    Peer::Script flooding{Peer::flood("kernel: no prompt here\r\n", 3000)};
    Peer::Script noPromptAfterInit4 = goodSession("init 4");
    // The command is echoed and answered, but no prompt follows, and the added pause keeps the
    // connection open. The stop then counts as failed, and the file is not sent.
    noPromptAfterInit4.back() = Peer::send("init 4\r\nsh: init: not permitted\r\n");
    noPromptAfterInit4.push_back(Peer::pause(3000));
    Peer::Script dropAfterInit6 = goodSession("init 6");
    // The peer hangs up in place of the echo and prompt. After init 6 this counts as success,
    // because a receiver that goes down drops its connections; the log has one extra line for it.
    dropAfterInit6.back() = Peer::close();
    // A real log-in program sends the kernel banner first; its "#1 SMP" is no shell prompt.
    auto withBanner = [](Peer::Script script) {
        // The script is taken by value, so the session passed in is not changed. The pause gives
        // the banner time to reach the client on its own, before the log-in prompt is sent.
        script.insert(script.begin(), {Peer::send("\r\nLinux box 4.9.0 #1 SMP Thu Jan 1 2026 mips\r\n\r\n"),
                                       Peer::pause(100)});
        return script;
    };

    struct Case {
        const char* name;
        std::vector<Peer::Script> sessions;
        UploadFailure upload;
        RestartFailure restart;
        std::vector<LogLine> lines;
        std::vector<std::string> failures;
    } cases[] = {
        {"silent receiver",
         {silent, silent},
         UploadFailure::TelnetLogin,
         RestartFailure::TelnetLogin,
         concat({loginStart, timedOut, {plain(Msg::linRecRst)}, timedOut, kEnd}),
         {text(Msg::msgRecTimeout), text(Msg::msgRecTimeout)}},
        {"endless text without a prompt",
         {flooding, flooding},
         UploadFailure::TelnetLogin,
         RestartFailure::TelnetLogin,
         concat({loginStart, timedOut, {plain(Msg::linRecRst)}, timedOut, kEnd}),
         {text(Msg::msgRecTimeout), text(Msg::msgRecTimeout)}},
        {"banner with a hash",
         {withBanner(goodSession("init 4")), withBanner(goodSession("init 6"))},
         UploadFailure::None,
         RestartFailure::None,
         concat({stopLines(Kind::Satellite), kFtpStart, stored, kRestarted, kEnd}),
         {}},
        {"no prompt after init 4",
         {noPromptAfterInit4, goodSession("init 6")},
         UploadFailure::StopCommand,
         RestartFailure::None,
         concat({loginStart,
                 {plain(Msg::linUserOK), plain(Msg::linCmd4), plain(Msg::linCmd4No), anyLine()},
                 kRestarted,
                 kEnd}),
         {text(Msg::linCmd4No) + "\n" + text(Msg::msgRecTimeout)}},
        {"drop after init 6 is the restart under way",
         {goodSession("init 4"), dropAfterInit6},
         UploadFailure::None,
         RestartFailure::None,
         concat({stopLines(Kind::Satellite),
                 kFtpStart,
                 stored,
                 {plain(Msg::linRecRst), plain(Msg::linRecRestarting), plain(Msg::linRecRstYes)},
                 kEnd}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root);
        // Scripts are used up one per connection, so their order has to match the order of the
        // sessions: stop, then restart.
        Peer telnet(c.sessions);
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.telnetTimeouts.waitMs = 300;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, c.upload);
        EXPECT_EQ(result.restart, c.restart);
        // In these cases FTP works, so whether the file was stored depends on the Telnet stop
        // alone.
        EXPECT_EQ(result.stored, c.upload == UploadFailure::None);
        EXPECT_LOG(r.recorder.lines, c.lines);
        EXPECT_EQ(r.recorder.failures, c.failures);
        // Also holds when the first session failed: the restart opens a new connection and does
        // not reuse the old one.
        EXPECT_EQ(telnet.accepted(), 2);
        // After a success, the typed lines show that both sessions ran in full and in order. After
        // a failed stop, the receiver's file has to be the old one still.
        if (c.upload == UploadFailure::None)
            EXPECT_EQ(telnet.lines(),
                      (std::vector<std::string>{"root", "secret", "init 4", "root", "secret", "init 6"}));
        else
            EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
    }
}

TEST(ReceiverUpload, FailedStoreIsReportedAndTheReceiverRestarted) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    // A folder that does not exist under root: the FTP log-in succeeds and the store fails. Telnet
    // is in order, so the restart has to run.
    r.connection.pathSatellites = "/etc/nothere/";
    const ReceiverKindTexts& t = receiverKindTexts(Kind::Terrestrial);
    const UploadResult result = r.run(Kind::Terrestrial);
    EXPECT_EQ(result.upload, UploadFailure::Store);
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_FALSE(result.stored);
    // No backup line is expected between the sending line and the failure. The reason line is left
    // to anyLine() because its wording comes from outside the test.
    EXPECT_LOG(r.recorder.lines, concat({stopLines(Kind::Terrestrial),
                                         kFtpStart,
                                         {plain(Msg::linFtpConOK), plain(t.sending), plain(t.notSent),
                                          anyLine(), plain(Msg::msgRecOldKept), dated(Msg::linDownEnd)},
                                         kRestarted,
                                         kEnd}));
    // One message box with three lines: the file was not sent, why, and that the old one was kept.
    // The vector therefore has one element, not three.
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(t.notSent) + "\n" + text(t.notFound) + "\n" +
                                                            text(Msg::msgRecOldKept)});
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

// The receiver's file is either the old one or the complete new one, and the restart that follows
// a failed store brings the receiver back with the old one.
TEST(ReceiverUpload, AStoreThatBreaksOffLeavesTheOldFileAndNoTemporaryOne) {
    // uploadsOnly keeps the limit away from the backup download, which has to finish first. The
    // store is then cut after 200 bytes: a closed data connection is reported as broken, one left
    // open without data as a timeout.
    struct Case {
        const char* name;
        FtpServer::Options options;
        Msg message;
    } cases[] = {
        {"drop mid-upload", {.dropAfter = 200, .uploadsOnly = true}, Msg::msgRecBroken},
        {"stall mid-upload", {.stallAfter = 200, .uploadsOnly = true}, Msg::msgRecTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root, c.options);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        // The last two values are lowered from the 5000 of UploadRun so that the stalled case ends
        // soon.
        r.connection.ftpTimeouts = {5000, 3000, 1500, 1000};
        const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, UploadFailure::Store);
        EXPECT_EQ(result.restart, RestartFailure::None);
        EXPECT_FALSE(result.stored);
        EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
        // The old content alone is not enough: a partly sent file under another name in the same
        // folder would show here.
        EXPECT_EQ(r.remoteNames(), kTuningFiles);
        EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(s.notSent) + "\n" + text(c.message) +
                                                                "\n" + text(Msg::msgRecOldKept)});
        EXPECT_LOG(r.recorder.lines,
                   concat({stopLines(Kind::Satellite),
                           kFtpStart,
                           {plain(Msg::linFtpConOK), plain(s.sending), lineStartingWith(text(Msg::linBackup)),
                            plain(s.notSent), anyLine(), plain(Msg::msgRecOldKept), dated(Msg::linDownEnd)},
                           kRestarted,
                           kEnd}));
    }
}

TEST(ReceiverUpload, ReceiverWithoutSizeHasTheFileReadBackAndAFirstUploadNeedsNoBackup) {
    UploadRun r;
    // Takes away the receiver's own file, so there is nothing to back up. The log then has
    // linNoBackup in the place of the backup line, and backupPath stays empty.
    fs::remove(r.remote("cables.xml"));
    FtpServer ftp(r.root, {.noSize = true});
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    const ReceiverKindTexts& c = receiverKindTexts(Kind::Cable);
    const UploadResult result = r.run(Kind::Cable);
    EXPECT_TRUE(result.succeeded());
    EXPECT_TRUE(result.backupPath.empty());
    EXPECT_LOG(r.recorder.lines,
               concat({stopLines(Kind::Cable),
                       kFtpStart,
                       {plain(Msg::linFtpConOK), plain(c.sending), plain(Msg::linNoBackup), plain(c.sent)},
                       kRestarted,
                       kEnd}));
    // The length cannot be asked for here, since SIZE is answered 502, so the test compares the
    // stored bytes themselves.
    EXPECT_EQ(readFile(r.remote("cables.xml")), readFile(r.workFile));
    // The backup folder is not created either when there is nothing to keep.
    EXPECT_FALSE(fs::exists(r.backups()));
}

// Stop while the file is on its way: no message box, the old file stays, and the receiver, which
// was stopped, is restarted.
TEST(ReceiverUpload, StopDuringTheStoreStillRestartsTheReceiver) {
    UploadRun r;
    FtpServer ftp(r.root, {.stallAfter = 200, .uploadsOnly = true});
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    r.connection.ftpTimeouts = {5000, 3000, 600000, 600000}; // only Stop ends the stalled store
    std::atomic<bool> stop{false};
    // Set by the log hook and read by the progress hook. Without it, progress during the backup
    // download could set the stop flag too early, and the test would not reach the store.
    bool backupTaken = false; // the store comes after the backup
    TransferHooks hooks = r.recorder.hooks();
    hooks.stop = &stop;
    // record takes a copy of the recorder's function before hooks.log is replaced. Calling
    // hooks.log from inside the new function would call itself without end.
    hooks.log = [&, record = hooks.log](const LogLine& line) {
        record(line);
        backupTaken = backupTaken || line.text.rfind(text(Msg::linBackup), 0) == 0;
    };
    // Waits for done > 0 so that the stop comes when some bytes of the store are under way, not at
    // its start.
    hooks.progress = [&](std::uint64_t done, std::uint64_t) {
        if (backupTaken && done > 0)
            stop = true;
    };
    const UploadResult result = r.run(Kind::Satellite, &hooks);
    EXPECT_EQ(result.upload, UploadFailure::Stopped);
    // The stop flag is still set when the restart runs, so the restart must not obey it; otherwise
    // the receiver would stay stopped after init 4.
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_TRUE(r.recorder.failures.empty());
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
    EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
    EXPECT_EQ(r.remoteNames(), kTuningFiles);
    const std::vector<std::string> log = r.recorder.texts();
    // The stop is told in the log, while failures stays empty: the user asked for it, so no
    // message box is shown.
    EXPECT_NE(std::find(log.begin(), log.end(), text(Msg::msgRecStopped)), log.end());
    EXPECT_EQ(log.back(), text(Msg::linUpEnd));
}

TEST(ReceiverUpload, BlockedActiveModeIsRetriedPassivelyWithOneLine) {
    UploadRun r;
    FtpServer::Options blocked;
    blocked.reply425 = true;
    FtpServer ftp(r.root, blocked);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    const ReceiverKindTexts& a = receiverKindTexts(Kind::Atsc);
    const UploadResult result = r.run(Kind::Atsc);
    EXPECT_TRUE(result.succeeded());
    const LogLine retry{kTextPassiveRetry, false};
    // The retry line comes twice because there are two transfers: once before the backup line, for
    // the download, and once after it, for the store. Within one transfer it must not be repeated.
    EXPECT_LOG(r.recorder.lines, concat({stopLines(Kind::Atsc),
                                         kFtpStart,
                                         {plain(Msg::linFtpConOK), plain(a.sending), retry,
                                          lineStartingWith(text(Msg::linBackup)), retry, plain(a.sent)},
                                         kRestarted,
                                         kEnd}));
}

TEST(ReceiverUpload, NothingReachesTheReceiverWhenTheFileCannotBeWrittenOrTheCredentialsAreUnsafe) {
    // Has no scripts and is there to count connections. All runs in this test use it for both
    // ports, so the count of 0 at the end covers Telnet and FTP together.
    Peer receiver({});
    {
        UploadRun r;
        r.connection.ftpPort = r.connection.telnetPort = receiver.port();
        UploadActions failing;
        failing.writeTuningFile = [](const std::string&) {
            throw FileError("Cannot write the file Temp.tmp");
        };
        // Called directly because run() would supply a writer that works. The text of the
        // exception becomes both the log line and the message box.
        const UploadResult result =
            uploadToReceiver(Kind::Satellite, r.connection, r.workFile, failing, r.recorder.hooks());
        EXPECT_EQ(result.upload, UploadFailure::WriteFailed);
        // The file is written before the receiver is contacted, so a failure here leaves it
        // running and there is nothing to restart. This differs from a failed Telnet stop, after
        // which the restart is still tried.
        EXPECT_EQ(result.restart, RestartFailure::NotRun);
        EXPECT_EQ(r.recorder.lines, concat({{dated(Msg::linUpSStart),
                                             plain(Msg::linWriteXml),
                                             {"Cannot write the file Temp.tmp", false}},
                                            kEnd}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{"Cannot write the file Temp.tmp"});
    }
    // The first user name would be typed as two lines, the second being "init 6". The second pair
    // has an escape character inside the password; the hex escape ends before the "r", which is
    // not a hex digit.
    for (auto [user, password] : {std::pair{"root\r\ninit 6", "secret"}, std::pair{"root", "sec\x1bret"}}) {
        UploadRun r;
        r.connection.ftpPort = r.connection.telnetPort = receiver.port();
        r.connection.user = user;
        r.connection.password = password;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, UploadFailure::UnsafeCredentials);
        EXPECT_EQ(result.restart, RestartFailure::NotRun);
        // linWriteXml is missing, so the credentials are checked before even the work file is
        // written. The closing lines still come, and the settings are still saved.
        EXPECT_EQ(r.recorder.lines,
                  concat({{dated(Msg::linUpSStart), {kTextUnsafeCredentials, false}}, kEnd}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{kTextUnsafeCredentials});
        EXPECT_EQ(r.recorder.settingsWrites, 1);
    }
    EXPECT_EQ(receiver.accepted(), 0);
}

TEST(ReceiverUpload, SettingsThatCannotBeWrittenAreReportedBeforeTheLastLine) {
    UploadRun r;
    // A line end in the user name ends the upload early without a server. The empty actions passed
    // below are enough, since no file gets written.
    r.connection.user = "root\n";
    TransferHooks hooks = r.recorder.hooks();
    hooks.saveSettings = [] { throw VelmoraError("Cannot write Velmora.ini"); };
    uploadToReceiver(Kind::Satellite, r.connection, r.workFile, {}, hooks);
    // The error follows the line that announces the saving, and the dated end line stays last. The
    // exception must not leave uploadToReceiver, or the test would fail at the call.
    EXPECT_EQ(r.recorder.lines, (std::vector<LogLine>{dated(Msg::linUpSStart),
                                                      {kTextUnsafeCredentials, false},
                                                      plain(Msg::linSaveIni),
                                                      {"Cannot write Velmora.ini", false},
                                                      dated(Msg::linUpEnd)}));
    // back(), because the refused credentials have already put their own text into failures.
    EXPECT_EQ(r.recorder.failures.back(), "Cannot write Velmora.ini");
}
