#include "receiver/SshTransport.h"
#include "ReceiverTestSupport.h"
#include "receiver/ReceiverDownload.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverUpload.h"
#include "store/TuningTables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using namespace velmora::test;

namespace {

// A receiver reached over SSH: sshd with the test's host key, the client's key in its own SSH
// folder, and the program's list of host keys in the test folder.
struct SshRun {
    TempDir dir;
    fs::path serverDir = dir.path() / "sshd";
    ReceiverConnection connection;
    HookRecorder recorder;
    std::vector<std::string> asked; // fingerprints the host key question showed
    bool accept = true;
    std::string sent;

    SshRun() {
        fs::create_directories(serverDir / "root");
        fillReceiverRoot(serverDir / "root");
        connection.host = "127.0.0.1";
        connection.user = userName();
        connection.transport = TransportKind::Ssh;
        connection.sshFolder = (serverDir / "client").string();
        connection.programKnownHosts = (dir.path() / "known_hosts").string();
        connection.ftpTimeouts = {5000, 3000, 5000, 5000};
        connection.telnetTimeouts = {5000, 3000};
        connection.restartRetryMs = 10;
    }
    static std::string userName() {
        const char* user = std::getenv("USER");
        return user && *user ? user : (::geteuid() == 0 ? "root" : "");
    }
    TransferHooks hooks() {
        TransferHooks h = recorder.hooks();
        h.acceptHostKey = [this](const std::string&, const std::string& fingerprint) {
            asked.push_back(fingerprint);
            return accept;
        };
        return h;
    }
    fs::path remote(const std::string& path) const { return serverDir / "root" / path.substr(1); }
    UploadResult upload(Kind kind) {
        UploadActions actions;
        actions.writeTuningFile = [this, kind](const std::string& path) {
            TuningTables dm;
            dm.load(kind, (receiverData() / receiverKindTexts(kind).remoteFile).string());
            dm.save(kind, path);
            sent = readFile(path);
        };
        actions.backupFolder = (dir.path() / "backups").string();
        return uploadToReceiver(kind, connection, (dir.path() / "Temp.tmp").string(), actions, hooks());
    }
    DownloadResult download(Kind kind, std::string& loaded) {
        DownloadActions actions;
        actions.loadTuningFile = [&loaded](const std::string& path) {
            loaded = readFile(path);
            return true;
        };
        actions.showSettingsFile = [](const std::string&) {};
        const DownloadFiles files{(dir.path() / "Temp.tmp").string(), (dir.path() / "settings.tmp").string()};
        return downloadFromReceiver(kind, connection, files, actions, hooks());
    }
};

} // namespace

// Over SSH every kind goes up and comes back byte for byte; the stop and the restart run as
// commands of the session, the file goes over SFTP with its temporary name and rename.
TEST(SshTransport, UploadsAndDownloadsEveryKindWithTheCommandsRun) {
    SshRun r;
    SshServer sshd(r.serverDir);
    r.connection.sshPort = sshd.port();
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const ReceiverKindTexts& k = receiverKindTexts(kind);
        const std::string path = std::string("/etc/tuxbox/") + k.remoteFile;
        fs::permissions(r.remote(path), fs::perms(0600));
        const UploadResult up = r.upload(kind);
        EXPECT_TRUE(up.succeeded()) << (r.recorder.failures.empty() ? "" : r.recorder.failures.front());
        EXPECT_TRUE(up.stored);
        EXPECT_EQ(up.remotePath, path);
        EXPECT_EQ(readFile(r.remote(path)), r.sent);
        EXPECT_EQ(fs::status(r.remote(path)).permissions() & fs::perms::all, fs::perms(0600));
        EXPECT_EQ(readFile(up.backupPath), readFile(receiverData() / k.remoteFile));
        std::string loaded;
        const DownloadResult down = r.download(kind, loaded);
        EXPECT_EQ(down.outcome, DownloadOutcome::Downloaded);
        EXPECT_EQ(loaded, r.sent);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {"init 4", "init 6"});
    EXPECT_EQ(sshd.commands(), expected);
    // Nothing of the uploads is left on the receiver.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(r.serverDir / "root/etc/tuxbox"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"atsc.xml", "cables.xml", "satellites.xml", "terrestrial.xml"}));
    // The host key was asked about once and then kept in the program's list.
    EXPECT_EQ(r.asked, std::vector<std::string>{sshd.fingerprint()});
}

// An unknown key is used only when the user accepts it; a changed key is refused with a warning.
TEST(SshTransport, HostKeysAreCheckedAcceptedAndRefusedWhenChanged) {
    SshRun r;
    {
        SshServer sshd(r.serverDir);
        r.connection.sshPort = sshd.port();
        r.accept = false;
        const UploadResult refused = r.upload(Kind::Satellite);
        EXPECT_EQ(refused.upload, UploadFailure::FilesConnect);
        EXPECT_FALSE(refused.stopSent);
        EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(Msg::msgRecHostKeyUnknown)});
        EXPECT_TRUE(sshd.commands().empty());
        EXPECT_FALSE(fs::exists(r.connection.programKnownHosts));

        r.accept = true;
        std::string loaded;
        EXPECT_EQ(r.download(Kind::Satellite, loaded).outcome, DownloadOutcome::Downloaded);
        EXPECT_EQ(loaded, readFile(receiverData() / "satellites.xml"));
        EXPECT_EQ(r.asked, (std::vector<std::string>{sshd.fingerprint(), sshd.fingerprint()}));
        // Known now: no question.
        EXPECT_EQ(r.download(Kind::Satellite, loaded).outcome, DownloadOutcome::Downloaded);
        EXPECT_EQ(r.asked.size(), 2u);
    }
    // The receiver answers with another key: the key kept for its address is the old one.
    const std::string kept = readFile(r.connection.programKnownHosts); // "[127.0.0.1]:port type key"
    SshServer::newHostKey(r.serverDir);
    SshServer changed(r.serverDir);
    r.connection.sshPort = changed.port();
    writeFile(r.connection.programKnownHosts,
              "[127.0.0.1]:" + std::to_string(changed.port()) + kept.substr(kept.find(' ')));
    r.recorder = {};
    r.asked.clear();
    const UploadResult result = r.upload(Kind::Satellite);
    EXPECT_EQ(result.upload, UploadFailure::FilesConnect);
    EXPECT_TRUE(r.asked.empty());
    EXPECT_EQ(r.recorder.failures, std::vector<std::string>{text(Msg::msgRecHostKeyChanged)});
    EXPECT_TRUE(changed.commands().empty());
}

// A restart that fails over SSH is tried three times, then the message says the receiver is
// stopped; the file is on the receiver all the same.
TEST(SshTransport, AFailingRestartIsRetriedAndReported) {
    SshRun r;
    SshServer sshd(r.serverDir);
    r.connection.sshPort = sshd.port();
    r.connection.restart = RestartMode::Software;
    sshd.failCommand("init 3");
    const UploadResult result = r.upload(Kind::Cable);
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(result.restart, RestartFailure::RestartCommand);
    EXPECT_EQ(result.restartTries, 3);
    EXPECT_EQ(sshd.commands(), (std::vector<std::string>{"init 4", "init 3", "init 3", "init 3"}));
    ASSERT_EQ(r.recorder.failures.size(), 1u);
    EXPECT_NE(r.recorder.failures[0].find(text(Msg::msgRecStillStopped)), std::string::npos);
}

TEST(SshTransport, WorksOverIpv6) {
    SshRun r;
    SshServer sshd(r.serverDir, {.ipv6 = true});
    r.connection.sshPort = sshd.port();
    r.connection.host = "::1";
    std::string loaded;
    EXPECT_EQ(r.download(Kind::Terrestrial, loaded).outcome, DownloadOutcome::Downloaded)
        << (r.recorder.failures.empty() ? "" : r.recorder.failures.front());
    EXPECT_EQ(loaded, readFile(receiverData() / "terrestrial.xml"));
}

TEST(SshTransport, QuotesPathsForTheSftpCommands) {
    EXPECT_EQ(SshTransport::quoted("/etc/tuxbox/satellites.xml"), "\"/etc/tuxbox/satellites.xml\"");
    EXPECT_EQ(SshTransport::quoted("/my \"dir\"\\x"), "\"/my \\\"dir\\\"\\\\x\"");
}
