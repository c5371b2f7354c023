#include "receiver/ReceiverUpload.h"
#include "ReceiverTestSupport.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"
#include "base/Errors.h"
#include "store/TDM.h"

#include <gtest/gtest.h>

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

// The log lines of the stop step, from the start line to "Enigma is stopped".
std::vector<LogLine> stopLines(Kind kind) {
    return {dated(receiverKindTexts(kind).uploadStart),
            plain(Msg::linWriteXml),
            plain(Msg::linTelnetCon),
            plain(Msg::linTelnetConOK),
            plain(Msg::linTelnetLogin),
            plain(Msg::linUserOK),
            plain(Msg::linCmd4),
            plain(Msg::linCmd4Yes)};
}
const std::vector<LogLine> kFtpStart{plain(Msg::linDownStart), plain(Msg::linFtpConTime)};
const std::vector<LogLine> kRestarted{plain(Msg::linRecRst), plain(Msg::linRecRstYes)};
const std::vector<LogLine> kEnd{plain(Msg::linSaveIni), dated(Msg::linUpEnd)};

// An upload from a fresh folder; the receiver's services are set up by each test.
struct UploadRun {
    TempDir dir;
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
        connection.pathSatellites = "/etc/tuxbox/";
        connection.ftpPort = closed.port();
        connection.telnetPort = closed.port();
        connection.ftpTimeouts = {5000, 3000, 5000};
        connection.telnetTimeouts = {5000, 3000};
    }

    // Writes the kind's test file through the store's reader and writer, as the editor would.
    UploadResult run(Kind kind) {
        UploadActions actions;
        actions.writeTuningFile = [kind](const std::string& path) {
            TDM dm;
            dm.load(kind, (receiverData() / receiverKindTexts(kind).remoteFile).string());
            dm.save(kind, path);
        };
        return uploadToReceiver(kind, connection, workFile, actions, recorder.hooks());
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

TEST(ReceiverUpload, UploadsEachKindStopsAndRestartsTheReceiverWithTheFullLog) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        UploadRun r;
        FtpServer::Options keepBytes;
        keepBytes.binaryAscii = true;
        FtpServer ftp(r.root, keepBytes);
        TelnetServer telnet(r.dir.path() / "telnet");
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        const ReceiverKindTexts& k = receiverKindTexts(kind);

        const UploadResult result = r.run(kind);

        EXPECT_TRUE(result.succeeded());
        EXPECT_TRUE(result.stored);
        EXPECT_EQ(r.recorder.lines, concat({stopLines(kind),
                                            kFtpStart,
                                            {plain(Msg::linFtpConOK), plain(k.sending), plain(k.sent)},
                                            kRestarted,
                                            kEnd}));
        EXPECT_TRUE(r.recorder.failures.empty());
        EXPECT_EQ(r.recorder.settingsWrites, 1);
        EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        EXPECT_EQ(telnet.logins(), (std::vector<std::string>{"root", "secret", "root", "secret"}));
        // The work file stays behind, and the receiver has exactly its bytes.
        const std::string sent = readFile(r.workFile);
        EXPECT_NE(sent.find("\r\n"), std::string::npos);
        EXPECT_EQ(readFile(r.root / "etc/tuxbox" / k.remoteFile), sent);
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

TEST(ReceiverUpload, UnreachableReceiverFailsBothTelnetStepsAndStoresNothing) {
    UploadRun r;
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::TelnetConnect);
    EXPECT_EQ(result.restart, RestartFailure::TelnetConnect);
    EXPECT_FALSE(result.stored);
    const std::vector<LogLine> telnetNo{plain(Msg::linTelnetNo), dated(Msg::linUpEnd)};
    EXPECT_EQ(r.recorder.lines,
              concat({{dated(Msg::linUpSStart), plain(Msg::linWriteXml), plain(Msg::linTelnetCon)},
                      telnetNo,
                      {plain(Msg::linRecRst)},
                      telnetNo,
                      kEnd}));
    EXPECT_EQ(r.recorder.failures,
              (std::vector<std::string>{text(Msg::msgErrTelnet), text(Msg::msgErrTelnet)}));
    EXPECT_EQ(r.recorder.settingsWrites, 1);
}

TEST(ReceiverUpload, ReceiverWithoutFtpIsStillRestarted) {
    UploadRun r;
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.telnetPort = telnet.port();
    const UploadResult result = r.run(Kind::Cable);
    EXPECT_EQ(result.upload, UploadFailure::FtpConnect);
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(r.recorder.lines,
              concat({stopLines(Kind::Cable), kFtpStart, {dated(Msg::linErrFtp)}, kRestarted, kEnd}));
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(Msg::msgErrCon)});
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

TEST(ReceiverUpload, RefusedTelnetLoginFailsBothLogins) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    r.connection.password = "Wr0ng-Pa55";
    const UploadResult result = r.run(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::TelnetLogin);
    EXPECT_EQ(result.restart, RestartFailure::TelnetLogin);
    const std::vector<LogLine> noLogin{plain(Msg::linTelnetNoLog), dated(Msg::linUpEnd)};
    EXPECT_EQ(r.recorder.lines,
              concat({{dated(Msg::linUpSStart), plain(Msg::linWriteXml), plain(Msg::linTelnetCon),
                       plain(Msg::linTelnetConOK), plain(Msg::linTelnetLogin)},
                      noLogin,
                      {plain(Msg::linRecRst)},
                      noLogin,
                      kEnd}));
    EXPECT_EQ(r.recorder.failures,
              (std::vector<std::string>{text(Msg::linTelnetNoLog), text(Msg::linTelnetNoLog)}));
    EXPECT_TRUE(telnet.commands().empty());
    EXPECT_EQ(readFile(r.root / "etc/tuxbox/satellites.xml"), readFile(receiverData() / "satellites.xml"));
}

TEST(ReceiverUpload, ScriptedReceiverFaults) {
    const ReceiverKindTexts& s = receiverKindTexts(Kind::Satellite);
    const std::vector<LogLine> stored{plain(Msg::linFtpConOK), plain(s.sending), plain(s.sent)};
    const std::vector<LogLine> loginStart{dated(s.uploadStart), plain(Msg::linWriteXml),
                                          plain(Msg::linTelnetCon), plain(Msg::linTelnetConOK),
                                          plain(Msg::linTelnetLogin)};
    Peer::Script silent{Peer::pause(3000)};
    Peer::Script noPromptAfterInit4 = goodSession("init 4");
    noPromptAfterInit4.back() = Peer::send("init 4\r\nsh: init: not permitted\r\n");
    noPromptAfterInit4.push_back(Peer::pause(3000));
    Peer::Script dropAfterInit6 = goodSession("init 6");
    dropAfterInit6.back() = Peer::close();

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
         concat({loginStart,
                 {plain(Msg::linTelnetNoLog), dated(Msg::linUpEnd), plain(Msg::linRecRst),
                  plain(Msg::linTelnetNoLog), dated(Msg::linUpEnd)},
                 kEnd}),
         {text(Msg::linTelnetNoLog), text(Msg::linTelnetNoLog)}},
        {"no prompt after init 4",
         {noPromptAfterInit4, goodSession("init 6")},
         UploadFailure::StopCommand,
         RestartFailure::None,
         concat({loginStart,
                 {plain(Msg::linUserOK), plain(Msg::linCmd4), plain(Msg::linCmd4No), dated(Msg::linUpEnd)},
                 kRestarted,
                 kEnd}),
         {text(Msg::linCmd4No)}},
        {"drop after init 6",
         {goodSession("init 4"), dropAfterInit6},
         UploadFailure::None,
         RestartFailure::RestartCommand,
         concat({stopLines(Kind::Satellite),
                 kFtpStart,
                 stored,
                 {plain(Msg::linRecRst), plain(Msg::linRecRstNo), dated(Msg::linUpEnd)},
                 kEnd}),
         {text(Msg::linRecRstNo)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRun r;
        FtpServer ftp(r.root);
        Peer telnet(c.sessions);
        r.connection.ftpPort = ftp.port();
        r.connection.telnetPort = telnet.port();
        r.connection.telnetTimeouts.readMs = 300;
        const UploadResult result = r.run(Kind::Satellite);
        EXPECT_EQ(result.upload, c.upload);
        EXPECT_EQ(result.restart, c.restart);
        EXPECT_EQ(result.stored, c.upload == UploadFailure::None);
        EXPECT_EQ(r.recorder.lines, c.lines);
        EXPECT_EQ(r.recorder.failures, c.failures);
        EXPECT_EQ(telnet.accepted(), 2);
    }
}

TEST(ReceiverUpload, FailedStoreIsReportedAndTheReceiverRestarted) {
    UploadRun r;
    FtpServer ftp(r.root);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    r.connection.pathSatellites = "/etc/nothere/";
    const ReceiverKindTexts& t = receiverKindTexts(Kind::Terrestrial);
    const UploadResult result = r.run(Kind::Terrestrial);
    EXPECT_EQ(result.upload, UploadFailure::Store);
    EXPECT_EQ(result.restart, RestartFailure::None);
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(r.recorder.lines,
              concat({stopLines(Kind::Terrestrial),
                      kFtpStart,
                      {plain(Msg::linFtpConOK), plain(t.sending), plain(t.notSent), dated(Msg::linDownEnd)},
                      kRestarted,
                      kEnd}));
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(t.notSent)});
    EXPECT_EQ(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
}

TEST(ReceiverUpload, BlockedActiveModeIsRetriedPassivelyWithOneLine) {
    UploadRun r;
    FtpServer::Options blocked;
    blocked.refuseActive = true;
    FtpServer ftp(r.root, blocked);
    TelnetServer telnet(r.dir.path() / "telnet");
    r.connection.ftpPort = ftp.port();
    r.connection.telnetPort = telnet.port();
    const ReceiverKindTexts& a = receiverKindTexts(Kind::Atsc);
    const UploadResult result = r.run(Kind::Atsc);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(r.recorder.lines,
              concat({stopLines(Kind::Atsc),
                      kFtpStart,
                      {plain(Msg::linFtpConOK), plain(a.sending), {kTextPassiveRetry, false}, plain(a.sent)},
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
