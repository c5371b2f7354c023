#include "receiver/ReceiverUpload.h"
#include "ReceiverTestSupport.h"
#include "base/Errors.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

using namespace velmora;
using namespace velmora::test;
using Peer = ScriptedPeer;

namespace {

LogLine plain(Msg m) {
    return {text(m), false};
}
LogLine dated(Msg m) {
    return {text(m), true};
}

std::vector<LogLine> concat(std::initializer_list<std::vector<LogLine>> parts) {
    std::vector<LogLine> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The lines of the file transfer's log-in and of finding the folder.
std::vector<LogLine> openLines(const std::string& path) {
    return {plain(Msg::linDownStart),
            plain(Msg::linFtpConTime),
            plain(Msg::linFtpConOK),
            {text(Msg::linRemoteFile) + path, false}};
}
// The lines of one command over Telnet, from the connection to its announcement.
std::vector<LogLine> commandLines(Msg announce) {
    return {plain(Msg::linTelnetCon), plain(Msg::linTelnetConOK), plain(Msg::linTelnetLogin),
            plain(Msg::linUserOK), plain(announce)};
}
std::vector<LogLine> startLines(Kind kind) {
    return {dated(receiverKindTexts(kind).uploadStart), plain(Msg::linWriteXml)};
}
const std::vector<LogLine> kStopped = concat({commandLines(Msg::linCmd4), {plain(Msg::linCmd4Yes)}});
const std::vector<LogLine> kRestarted = concat({commandLines(Msg::linRecRst), {plain(Msg::linRecRstYes)}});
const std::vector<LogLine> kEnd{plain(Msg::linSaveIni), dated(Msg::linUpEnd)};
const std::vector<std::string> kTuningFiles{"atsc.xml", "cables.xml", "satellites.xml", "terrestrial.xml"};
const std::string kTuxbox = "/etc/tuxbox/";

// An upload from a fresh folder; the receiver's services are set up by each test.
struct UploadRun {
    TempDir dir;
    ClosedPort closed; // where the receiver's services are, until a test starts them
    fs::path root = dir.path() / "root";
    std::string workFile = (dir.path() / "Temp.tmp").string();
    ReceiverConnection connection;
    HookRecorder recorder;
    std::string sent; // the bytes the writer wrote

    UploadRun() {
        fillReceiverRoot(root);
        fs::create_directories(dir.path() / "telnet");
        connection.host = "127.0.0.1";
        connection.user = "root";
        connection.password = "secret";
        connection.ftpPort = closed.port();
        connection.telnetPort = closed.port();
        connection.webPort = closed.port();
        connection.ftpTimeouts = {5000, 3000, 5000, 5000};
        connection.telnetTimeouts = {5000, 3000};
        connection.restartRetryMs = 10;
    }
    fs::path backups() const { return dir.path() / "backups"; }
    fs::path remote(const char* name) const { return root / "etc/tuxbox" / name; }
    // Files in the receiver's tuning folder: a temporary upload left behind shows here.
    std::vector<std::string> remoteNames(const char* folder = "etc/tuxbox") const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root / folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes the kind's test file through the store's reader and writer, as the editor would.
    UploadResult run(Kind kind, const TransferHooks* hooks = nullptr) {
        UploadActions actions;
        actions.writeTuningFile = [this, kind](const std::string& path) {
            TuningTables dm;
            dm.load(kind, (receiverData() / receiverKindTexts(kind).remoteFile).string());
            dm.save(kind, path);
            sent = readFile(path);
        };
        actions.backupFolder = backups().string();
        return uploadToReceiver(kind, connection, workFile, actions, hooks ? *hooks : recorder.hooks());
    }
};

// A receiver's Telnet conversation that goes well, answering command with a new prompt.
Peer::Script goodSession(const std::string& command) {
    return {Peer::send("box login: "),
            Peer::readLine(),
            Peer::send("Password: "),
            Peer::readLine(),
            Peer::send("root@box:~# "),
            Peer::readLine(),
            Peer::send(command + "\r\nroot@box:~# ")};
}

} // namespace

TEST(ReceiverUpload, UploadsEachKindAfterItsBackupThenStopsStoresAndRestarts) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        UploadRun r;
        // This server would turn line ends in ASCII type: binary type keeps them.
        FtpServer ftp(r.root);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        const ReceiverKindTexts& k = receiverKindTexts(kind);
        const std::string before = readFile(r.remote(k.remoteFile));
        fs::permissions(r.remote(k.remoteFile), fs::perms(0640));

        const UploadResult result = r.run(kind);

        EXPECT_TRUE(result.succeeded());
        EXPECT_TRUE(result.stored);
        EXPECT_TRUE(result.stopSent);
        EXPECT_EQ(result.remotePath, kTuxbox + k.remoteFile);
        // The backup comes before the stop: a receiver is never stopped before the file transfer,
        // the folder and the backup are known to work.
        EXPECT_LOG(r.recorder.lines, concat({startLines(kind),
                                             openLines(kTuxbox + k.remoteFile),
                                             {{text(Msg::linBackup) + result.backupPath, false}},
                                             kStopped,
                                             {plain(k.sending), plain(k.sent)},
                                             kRestarted,
                                             kEnd}));
        EXPECT_TRUE(r.recorder.failures.empty());
        EXPECT_EQ(r.recorder.settingsWrites, 1);
        EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "secret", "root", "secret"}));
        // The receiver has exactly the bytes written, with the old file's access rights, and
        // nothing else new; the local work copy is gone.
        EXPECT_NE(r.sent.find("This file was generated"), std::string::npos);
        EXPECT_EQ(readFile(r.remote(k.remoteFile)), r.sent);
        EXPECT_EQ(fs::status(r.remote(k.remoteFile)).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_EQ(r.remoteNames(), kTuningFiles);
        EXPECT_FALSE(fs::exists(r.workFile));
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

// The receiver reads /etc/enigma2/<file> when it is there: the upload goes there and leaves
// /etc/tuxbox/ alone; without it, /etc/tuxbox/ is used. A fixed folder is used as it is.
TEST(ReceiverUpload, StoresWhereTheReceiverReads) {
    struct Case {
        const char* name;
        bool inEnigma;
        bool automatic;
        std::string stored;
    } cases[] = {
        {"enigma2 has the file", true, true, "/etc/enigma2/satellites.xml"},
        {"only tuxbox has it", false, true, "/etc/tuxbox/satellites.xml"},
        {"fixed folder", true, false, "/etc/tuxbox/satellites.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        if (c.inEnigma)
            writeFile(r.root / "etc/enigma2/satellites.xml", "<satellites/>\n");
        FtpServer ftp(r.root);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.automaticFolder = c.automatic;
        r.connection.pathSatellites = "/etc/tuxbox";
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(result.remotePath, c.stored);
        EXPECT_EQ(readFile(r.root / c.stored.substr(1)), r.sent);
        const std::string other = c.stored == "/etc/tuxbox/satellites.xml" ? "etc/enigma2/satellites.xml"
                                                                           : "etc/tuxbox/satellites.xml";
        if (fs::exists(r.root / other)) {
            EXPECT_NE(readFile(r.root / other), r.sent);
        }
        const std::vector<std::string> log = r.recorder.texts();
        EXPECT_NE(std::find(log.begin(), log.end(), text(Msg::linRemoteFile) + c.stored), log.end());
    }
}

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
    EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "root"}));
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

// Whatever keeps the file from arriving is found before the receiver is stopped: it is neither
// stopped nor restarted, and its file stays as it was.
TEST(ReceiverUpload, NoStopAndNoRestartWhenTheFileCannotArrive) {
    const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
    struct Case {
        const char* name;
        std::function<void(UploadRun&, int ftpPort)> setUp;
        UploadFailure failure;
        std::string message;
    } cases[] = {
        {"no FTP service", [](UploadRun&, int) {}, UploadFailure::FilesConnect, text(Msg::msgRecRefused)},
        {"wrong FTP password",
         [](UploadRun& r, int port) {
             r.connection.ftpPort = port;
             r.connection.password = "wrong";
         },
         UploadFailure::FilesConnect, text(Msg::msgErrCon)},
        {"unknown host name",
         [](UploadRun& r, int port) {
             r.connection.ftpPort = port;
             r.connection.host = "receiver.invalid";
         },
         UploadFailure::FilesConnect, text(Msg::msgRecHostUnknown)},
        {"missing folder",
         [](UploadRun& r, int port) {
             r.connection.ftpPort = port;
             r.connection.automaticFolder = false;
             r.connection.pathSatellites = "/etc/nothere/";
         },
         UploadFailure::Folder,
         text(s.notSent) + "\n" + text(Msg::msgRecFolderMissing) + "\n" + text(Msg::msgRecOldKept)},
        {"no folder at all",
         [](UploadRun& r, int port) {
             r.connection.ftpPort = port;
             fs::remove_all(r.root / "etc");
         },
         UploadFailure::Folder,
         text(s.notSent) + "\n" + text(Msg::msgRecFolderMissing) + "\n" + text(Msg::msgRecOldKept)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.telnetPort = telnet.port();
        c.setUp(r, ftp.port());
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, c.failure);
        EXPECT_EQ(result.restart, RestartFailure::NotRun);
        EXPECT_FALSE(result.stored);
        EXPECT_FALSE(result.stopSent);
        EXPECT_TRUE(telnet.commands().empty());
        EXPECT_TRUE(telnet.logins().empty());
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{c.message});
        if (fs::exists(r.root / "etc")) {
            EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
        }
        EXPECT_FALSE(fs::exists(r.workFile));
        EXPECT_EQ(r.recorder.lines.back(), dated(Msg::linUpEnd));
    }
}

// A Telnet stop that does not go through: nothing is stored and, since nothing was stopped,
// nothing is restarted (a reboot would end a recording).
TEST(ReceiverUpload, AStopThatCannotBeSentStoresNothingAndRestartsNothing) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    // The FTP server takes the password the Telnet log-in refuses.
    r.connection.password = "Wr0ng-Pa55";
    FtpServer ftpWithOther(r.root, {.password = "Wr0ng-Pa55"});
    r.connection.ftpPort = ftpWithOther.port();
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::TelnetLogin);
    EXPECT_EQ(result.restart, RestartFailure::NotRun);
    EXPECT_FALSE(result.stopSent);
    EXPECT_FALSE(result.stored);
    EXPECT_LOG(r.recorder.lines, concat({startLines(Kind::Satellite),
                                         openLines(kTuxbox + "satellites.xml"),
                                         {lineStartingWith(text(Msg::linBackup)), plain(Msg::linTelnetCon),
                                          plain(Msg::linTelnetConOK), plain(Msg::linTelnetLogin),
                                          plain(Msg::linTelnetNoLog), anyLine()},
                                         kEnd}));
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(Msg::linTelnetNoLog)});
    EXPECT_TRUE(telnet.commands().empty());
    EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "Wr0ng-Pa55"}));
    EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
}

TEST(ReceiverUpload, ScriptedReceiverFaults) {
    const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
    const std::vector<LogLine> begin = concat({startLines(Kind::Satellite),
                                               openLines(kTuxbox + "satellites.xml"),
                                               {lineStartingWith(text(Msg::linBackup))}});
    const std::vector<LogLine> loginStart{plain(Msg::linTelnetCon), plain(Msg::linTelnetConOK),
                                          plain(Msg::linTelnetLogin)};
    const std::vector<LogLine> timedOut{plain(Msg::msgRecTimeout), anyLine()};
    const std::vector<LogLine> stored{plain(s.sending), plain(s.sent)};
    Peer::Script silent{Peer::pause(3000)};
    Peer::Script flooding{Peer::flood("kernel: no prompt here\r\n", 3000)};
    Peer::Script noPromptAfterInit4 = goodSession("init 4");
    noPromptAfterInit4.back() = Peer::send("init 4\r\nsh: init: not permitted\r\n");
    noPromptAfterInit4.push_back(Peer::pause(3000));
    Peer::Script dropAfterInit6 = goodSession("init 6");
    dropAfterInit6.back() = Peer::close();
    // A real log-in program sends the kernel banner first; its "#1 SMP" is no shell prompt.
    auto withBanner = [](Peer::Script script) {
        script.insert(script.begin(), {Peer::send("\r\nLinux box 4.9.0 #1 SMP Thu Jan 1 2026 mips\r\n\r\n"),
                                       Peer::pause(100)});
        return script;
    };
    // A shell that asks for the cursor position after its prompt, and a log-in that echoes the
    // password: neither breaks the conversation.
    Peer::Script cursorQuery{Peer::send("box login: "),
                             Peer::readLine(),
                             Peer::send("Password: "),
                             Peer::readLine(),
                             Peer::send("secret\r\nroot@box:~# \x1b[6n"),
                             Peer::readLine(),
                             Peer::send("init 4\r\nroot@box:~# \x1b[6n")};
    const std::vector<LogLine> stillStopped{plain(Msg::msgRecStillStopped)};
    auto restartTry = [&](const std::vector<LogLine>& failure) { return concat({loginStart, failure}); };

    struct Case {
        const char* name;
        std::vector<Peer::Script> sessions;
        UploadFailure upload;
        RestartFailure restart;
        std::vector<LogLine> lines;
        std::vector<std::string> failures;
    } cases[] = {
        {"silent receiver",
         {silent},
         UploadFailure::TelnetLogin,
         RestartFailure::NotRun,
         concat({begin, loginStart, timedOut, kEnd}),
         {text(Msg::msgRecTimeout)}},
        {"endless text without a prompt",
         {flooding},
         UploadFailure::TelnetLogin,
         RestartFailure::NotRun,
         concat({begin, loginStart, timedOut, kEnd}),
         {text(Msg::msgRecTimeout)}},
        {"banner with a hash",
         {withBanner(goodSession("init 4")), withBanner(goodSession("init 6"))},
         UploadFailure::None,
         RestartFailure::None,
         concat({begin, kStopped, stored, kRestarted, kEnd}),
         {}},
        {"cursor query and echoed password",
         {cursorQuery, goodSession("init 6")},
         UploadFailure::None,
         RestartFailure::None,
         concat({begin, kStopped, stored, kRestarted, kEnd}),
         {}},
        // "init 4" went out: the receiver may be stopping, so it is restarted, but nothing is stored.
        {"no prompt after init 4",
         {noPromptAfterInit4, goodSession("init 6")},
         UploadFailure::StopCommand,
         RestartFailure::None,
         concat({begin, commandLines(Msg::linCmd4), {plain(Msg::linCmd4No), anyLine()}, kRestarted, kEnd}),
         {text(Msg::linCmd4No) + "\n" + text(Msg::msgRecTimeout)}},
        {"drop after init 6 is the restart under way",
         {goodSession("init 4"), dropAfterInit6},
         UploadFailure::None,
         RestartFailure::None,
         concat({begin,
                 kStopped,
                 stored,
                 commandLines(Msg::linRecRst),
                 {plain(Msg::linRecRestarting), plain(Msg::linRecRstYes)},
                 kEnd}),
         {}},
        // A restart that fails is tried twice more, then the message says the receiver is stopped.
        {"restart fails three times",
         {goodSession("init 4"), silent, silent, silent},
         UploadFailure::None,
         RestartFailure::TelnetLogin,
         concat({begin,
                 kStopped,
                 stored,
                 restartTry(timedOut),
                 {plain(Msg::linRetry)},
                 restartTry(timedOut),
                 {plain(Msg::linRetry)},
                 restartTry(timedOut),
                 stillStopped,
                 kEnd}),
         {text(Msg::msgRecTimeout) + "\n" + text(Msg::msgRecStillStopped)}},
        {"restart works at the second try",
         {goodSession("init 4"), silent, goodSession("init 6")},
         UploadFailure::None,
         RestartFailure::None,
         concat({begin, kStopped, stored, restartTry(timedOut), {plain(Msg::linRetry)}, kRestarted, kEnd}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root);
        Peer telnet(c.sessions);
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.telnetTimeouts.waitMs = 300;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, c.upload);
        EXPECT_EQ(result.restart, c.restart);
        EXPECT_EQ(result.stored, c.upload == UploadFailure::None);
        EXPECT_LOG(r.recorder.lines, c.lines);
        EXPECT_EQ(r.recorder.failures, c.failures);
        EXPECT_EQ(telnet.accepted(), static_cast<int>(c.sessions.size()));
        if (c.upload == UploadFailure::None)
            EXPECT_EQ(readFile(r.remote("satellites.xml")), r.sent);
        else
            EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
        // The password never reaches the log, even from a receiver that echoes it.
        for (const LogLine& line : r.recorder.lines)
            EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    }
}

// The receiver's file is either the old one or the complete new one, and the restart that follows
// a failed store brings the receiver back with the old one.
TEST(ReceiverUpload, AStoreThatFailsAfterTheStopLeavesTheOldFileAndRestarts) {
    struct Case {
        const char* name;
        FtpServer::Options options;
        Msg message;
    } cases[] = {
        {"drop mid-upload", {.dropAfter = 200, .uploadsOnly = true}, Msg::msgRecBroken},
        {"stall mid-upload", {.stallAfter = 200, .uploadsOnly = true}, Msg::msgRecTimeout},
        {"disk full", {.diskFull = true}, Msg::msgRecDiskFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root, c.options);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.ftpTimeouts = {5000, 3000, 1500, 1000};
        const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, UploadFailure::Store);
        EXPECT_EQ(result.restart, RestartFailure::None);
        EXPECT_FALSE(result.stored);
        EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
        EXPECT_EQ(r.remoteNames(), kTuningFiles);
        EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(s.notSent) + "\n" + text(c.message) +
                                                                "\n" + text(Msg::msgRecOldKept)});
        EXPECT_LOG(r.recorder.lines, concat({startLines(Kind::Satellite),
                                             openLines(kTuxbox + "satellites.xml"),
                                             {lineStartingWith(text(Msg::linBackup))},
                                             kStopped,
                                             {plain(s.sending), plain(s.notSent), anyLine(),
                                              plain(Msg::msgRecOldKept), dated(Msg::linDownEnd)},
                                             kRestarted,
                                             kEnd}));
    }
}

// What a broken-off upload left behind goes at the next connection; a previous file a broken swap
// moved aside comes back.
TEST(ReceiverUpload, LeftoversOfAnEarlierUploadAreRemoved) {
    UploadRun r;
    writeFile(r.remote("satellites.xml.velmora-new"), "<satel");
    writeFile(r.remote("cables.xml.velmora-new"), "<cab"); // another kind's: left alone
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    r.connection.restart = RestartMode::None;
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_TRUE(result.succeeded());
    const std::vector<std::string> log = r.recorder.texts();
    EXPECT_NE(
        std::find(log.begin(), log.end(), text(Msg::linLeftover) + "/etc/tuxbox/satellites.xml.velmora-new"),
        log.end());
    std::vector<std::string> expected = kTuningFiles;
    expected.insert(expected.begin() + 2, "cables.xml.velmora-new");
    EXPECT_EQ(r.remoteNames(), expected);
}

TEST(ReceiverUpload, RestartModes) {
    struct Case {
        RestartMode mode;
        std::vector<std::string> commands;
        std::vector<LogLine> after; // the lines after the store
    } cases[] = {
        {RestartMode::Software,
         {"init 4", "init 3"},
         concat({commandLines(Msg::linCmd3), {plain(Msg::linCmd3Yes)}})},
        {RestartMode::None, {}, {plain(Msg::linNoRestart)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(restartName(c.mode));
        UploadRun r;
        FtpServer ftp(r.root);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.restart = c.mode;
        const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_TRUE(result.succeeded());
        EXPECT_EQ(telnet.commands(), c.commands);
        EXPECT_LOG(r.recorder.lines, concat({startLines(Kind::Satellite),
                                             openLines(kTuxbox + "satellites.xml"),
                                             {lineStartingWith(text(Msg::linBackup))},
                                             c.mode == RestartMode::None ? std::vector<LogLine>{} : kStopped,
                                             {plain(s.sending), plain(s.sent)},
                                             c.after,
                                             kEnd}));
        EXPECT_EQ(readFile(r.remote("satellites.xml")), r.sent);
    }
}

// The web interface reloads the transponders: no stop, no Telnet at all; the user name and
// password go only to an interface that asks for them.
TEST(ReceiverUpload, ReloadThroughTheWebInterface) {
    struct Case {
        const char* name;
        WebServer::Options web;
        bool reloaded;
        std::vector<std::string> requests;
        std::vector<std::string> failures;
    } cases[] = {
        {"open interface", {}, true, {"/web/servicelistreload?mode=3 noauth"}, {}},
        {"interface with a log-in",
         {.user = "root", .password = "secret"},
         true,
         {"/web/servicelistreload?mode=3 noauth", "/web/servicelistreload?mode=3 auth"},
         {}},
        {"wrong password",
         {.user = "root", .password = "other"},
         false,
         {},
         {text(Msg::msgRecWebLogin) + "\n" + text(Msg::msgRecNotReloaded)}},
        {"state False",
         {.state = "False"},
         false,
         {},
         {text(Msg::linReloadNo) + "\n" + text(Msg::msgRecNotReloaded)}},
        {"stalled interface",
         {.stall = true},
         false,
         {},
         {text(Msg::msgRecTimeout) + "\n" + text(Msg::msgRecNotReloaded)}},
        {"not the interface",
         {.garbage = true},
         false,
         {},
         {text(Msg::linReloadNo) + "\n" + text(Msg::msgRecNotReloaded)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root);
        WebServer web(r.dir.path(), c.web);
        r.connection.ftpPort = ftp.port();
        r.connection.webPort = web.port();
        r.connection.webTimeouts = {2000, 500};
        r.connection.restart = RestartMode::Reload;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_TRUE(result.stored);
        EXPECT_FALSE(result.stopSent);
        EXPECT_EQ(result.restart, c.reloaded ? RestartFailure::None : RestartFailure::Reload);
        EXPECT_EQ(result.restartTries, c.reloaded ? 1 : 3);
        EXPECT_EQ(r.recorder.failures, c.failures);
        if (!c.requests.empty()) {
            EXPECT_EQ(web.requests(), c.requests);
        }
        EXPECT_EQ(readFile(r.remote("satellites.xml")), r.sent);
        const std::vector<std::string> log = r.recorder.texts();
        EXPECT_EQ(std::count(log.begin(), log.end(), text(Msg::linReload)), c.reloaded ? 1 : 3);
        EXPECT_EQ(std::find(log.begin(), log.end(), text(Msg::linTelnetCon)), log.end());
    }
}

TEST(ReceiverUpload, ReceiverWithoutSizeIsCheckedByItsListingAndAFirstUploadNeedsNoBackup) {
    UploadRun r;
    fs::remove(r.remote("cables.xml"));
    FtpServer ftp(r.root, {.noSize = true});
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    const ReceiverKindTexts& c = receiverKindTexts(Kind::Cable);
    const UploadResult result = r.run(Kind::Cable);
    EXPECT_TRUE(result.succeeded());
    EXPECT_TRUE(result.backupPath.empty());
    EXPECT_LOG(r.recorder.lines, concat({startLines(Kind::Cable),
                                         openLines(kTuxbox + "cables.xml"),
                                         {plain(Msg::linNoBackup)},
                                         kStopped,
                                         {plain(c.sending), plain(c.sent)},
                                         kRestarted,
                                         kEnd}));
    EXPECT_EQ(readFile(r.remote("cables.xml")), r.sent);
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
    bool stopped = false; // the store comes after the stop
    TransferHooks hooks = r.recorder.hooks();
    hooks.stop = &stop;
    hooks.log = [&, record = hooks.log](const LogLine& line) {
        record(line);
        stopped = stopped || line.text == text(Msg::linCmd4Yes);
    };
    hooks.progress = [&](std::uint64_t done, std::uint64_t) {
        if (stopped && done > 0)
            stop = true;
    };
    const UploadResult result = r.run(Kind::Satellite, &hooks);
    EXPECT_EQ(result.upload, UploadFailure::Stopped);
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_TRUE(r.recorder.failures.empty());
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
    EXPECT_EQ(readFile(r.remote("satellites.xml")), readFile(receiverData() / "satellites.xml"));
    EXPECT_EQ(r.remoteNames(), kTuningFiles);
    const std::vector<std::string> log = r.recorder.texts();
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
    EXPECT_LOG(r.recorder.lines, concat({startLines(Kind::Atsc),
                                         {plain(Msg::linDownStart),
                                          plain(Msg::linFtpConTime),
                                          plain(Msg::linFtpConOK),
                                          retry,
                                          retry,
                                          {text(Msg::linRemoteFile) + kTuxbox + "atsc.xml", false},
                                          retry,
                                          lineStartingWith(text(Msg::linBackup))},
                                         kStopped,
                                         {plain(a.sending), retry, retry, plain(a.sent)},
                                         kRestarted,
                                         kEnd}));
}

TEST(ReceiverUpload, NothingReachesTheReceiverWhenTheFileCannotBeWrittenOrTheCredentialsAreUnsafe) {
    Peer receiver({});
    {
        UploadRun r;
        r.connection.ftpPort = r.connection.telnetPort = receiver.port();
        UploadActions failing;
        failing.writeTuningFile = [](const std::string&) {
            throw FileError("Cannot write the file Temp.tmp");
        };
        const UploadResult result =
            uploadToReceiver(Kind::Satellite, r.connection, r.workFile, failing, r.recorder.hooks());
        EXPECT_EQ(result.upload, UploadFailure::WriteFailed);
        EXPECT_EQ(result.restart, RestartFailure::NotRun);
        EXPECT_EQ(r.recorder.lines, concat({{dated(Msg::linUpSStart),
                                             plain(Msg::linWriteXml),
                                             {"Cannot write the file Temp.tmp", false}},
                                            kEnd}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{"Cannot write the file Temp.tmp"});
    }
    for (auto [user, password] : {std::pair{"root\r\ninit 6", "secret"}, std::pair{"root", "sec\x1bret"}}) {
        UploadRun r;
        r.connection.ftpPort = r.connection.telnetPort = receiver.port();
        r.connection.user = user;
        r.connection.password = password;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, UploadFailure::UnsafeCredentials);
        EXPECT_EQ(result.restart, RestartFailure::NotRun);
        EXPECT_EQ(r.recorder.lines,
                  concat({{dated(Msg::linUpSStart), {kTextUnsafeCredentials, false}}, kEnd}));
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{kTextUnsafeCredentials});
        EXPECT_EQ(r.recorder.settingsWrites, 1);
    }
    EXPECT_EQ(receiver.accepted(), 0);
}

TEST(ReceiverUpload, SettingsThatCannotBeWrittenAreReportedBeforeTheLastLine) {
    UploadRun r;
    r.connection.user = "root\n";
    TransferHooks hooks = r.recorder.hooks();
    hooks.saveSettings = [] { throw VelmoraError("Cannot write Velmora.ini"); };
    uploadToReceiver(Kind::Satellite, r.connection, r.workFile, {}, hooks);
    EXPECT_EQ(r.recorder.lines, (std::vector<LogLine>{dated(Msg::linUpSStart),
                                                      {kTextUnsafeCredentials, false},
                                                      plain(Msg::linSaveIni),
                                                      {"Cannot write Velmora.ini", false},
                                                      dated(Msg::linUpEnd)}));
    EXPECT_EQ(r.recorder.failures.back(), "Cannot write Velmora.ini");
}

// The web interface of a receiver reached by its IPv6 address.
TEST(ReceiverUpload, ReloadsOverIpv6) {
    UploadRun r;
    FtpServer ftp(r.root, {.host = "::1"});
    WebServer web(r.dir.path(), {.host = "::1"});
    r.connection.host = "::1";
    r.connection.ftpPort = ftp.port();
    r.connection.webPort = web.port();
    r.connection.restart = RestartMode::Reload;
    const UploadResult result = r.run(Kind::Terrestrial);
    EXPECT_TRUE(result.succeeded()) << (r.recorder.failures.empty() ? "" : r.recorder.failures.front());
    EXPECT_EQ(web.requests(), std::vector<std::string>{"/web/servicelistreload?mode=3 noauth"});
    EXPECT_EQ(readFile(r.remote("terrestrial.xml")), r.sent);
}
