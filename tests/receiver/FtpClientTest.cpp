#include "receiver/FtpClient.h"
#include "ReceiverTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

void setUp(FtpClient& ftp, int port, const std::string& password = "secret") {
    ftp.setHost("127.0.0.1", port);
    ftp.setCredentials("root", password);
    FtpTimeouts t;
    t.connectMs = 10000;
    t.acceptMs = 3000;
    t.replyMs = 10000;
    ftp.setTimeouts(t);
}

} // namespace

TEST(FtpClient, DirectoriesBecomeEscapedPathSegments) {
    struct Case {
        const char* dir;
        const char* url;
    } cases[] = {
        {"/etc/tuxbox/", "ftp://box:21/%2Fetc/tuxbox/"},
        {"/etc//tuxbox", "ftp://box:21/%2Fetc/tuxbox/"},
        {"", "ftp://box:21/"},
        {"/", "ftp://box:21/%2F/"},
        {"lists/new", "ftp://box:21/lists/new/"},
        {"/my lists/a#b?c;type=I", "ftp://box:21/%2Fmy%20lists/a%23b%3Fc%3Btype%3DI/"},
        {"/etc\r\nDELE x", "ftp://box:21/%2Fetc%0D%0ADELE%20x/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpClient::directoryUrl("box", 21, c.dir), c.url) << c.dir;
}

TEST(FtpClient, FetchesAndStoresThroughSeparateSteps) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    // A file with CR LF line ends on the receiver arrives with LF ones, as one with LF ends does.
    writeFile(dir.path() / "root/etc/tuxbox/crlf.txt", "one\r\ntwo\r\n");
    FtpServer server(dir.path() / "root");
    FtpClient ftp;
    setUp(ftp, server.port());

    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    ASSERT_TRUE(ftp.fetch("satellites.xml", (dir.path() / "Temp.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "Temp.tmp"), readFile(receiverData() / "satellites.xml"));
    ASSERT_TRUE(ftp.fetch("crlf.txt", (dir.path() / "crlf.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "crlf.tmp"), "one\ntwo\n");

    // Fetching replaces a local file that is longer than the new one.
    writeFile(dir.path() / "settings.tmp", std::string(5000, 'x'));
    ASSERT_TRUE(ftp.changeDirectory("/etc/enigma2")) << ftp.lastError();
    ASSERT_TRUE(ftp.fetch("settings", (dir.path() / "settings.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "settings.tmp"), readFile(receiverData() / "settings"));

    writeFile(dir.path() / "up.xml", "<a>\r\n</a>\r\n");
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox")) << ftp.lastError();
    ASSERT_TRUE(ftp.store((dir.path() / "up.xml").string(), "cables.xml")) << ftp.lastError();
    ftp.disconnect();
    EXPECT_FALSE(ftp.isConnected());
    // This server turns ASCII-type line ends into its own LF ones.
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/cables.xml"), "<a>\n</a>\n");
}

TEST(FtpClient, StoredCrLfFileArrivesUnchangedAtAServerThatKeepsBytes) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    FtpServer::Options options;
    options.binaryAscii = true;
    FtpServer server(dir.path() / "root", options);
    FtpClient ftp;
    setUp(ftp, server.port());
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<satellites>\r\n</satellites>\r\n";
    writeFile(dir.path() / "Temp.tmp", bytes);

    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    ASSERT_TRUE(ftp.store((dir.path() / "Temp.tmp").string(), "satellites.xml")) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/satellites.xml"), bytes);
}

TEST(FtpClient, FallsBackToPassiveModeOncePerTransferWhenActiveModeIsBlocked) {
    // Refused at once, or the receiver never connects back within the accept time.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "silent");
        TempDir dir;
        fillReceiverRoot(dir.path() / "root");
        FtpServer::Options options;
        options.refuseActive = refused;
        options.silentActive = !refused;
        FtpServer server(dir.path() / "root", options);
        FtpClient ftp;
        setUp(ftp, server.port());
        FtpTimeouts t{10000, 300, 10000};
        ftp.setTimeouts(t);
        int fallbacks = 0;
        ftp.setPassiveFallbackListener([&] { ++fallbacks; });

        ASSERT_TRUE(ftp.connect()) << ftp.lastError();
        ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
        EXPECT_EQ(fallbacks, 0);
        ASSERT_TRUE(ftp.fetch("atsc.xml", (dir.path() / "Temp.tmp").string())) << ftp.lastError();
        EXPECT_EQ(fallbacks, 1);
        EXPECT_EQ(readFile(dir.path() / "Temp.tmp"), readFile(receiverData() / "atsc.xml"));
        ASSERT_TRUE(ftp.store((dir.path() / "Temp.tmp").string(), "copy.xml")) << ftp.lastError();
        EXPECT_EQ(fallbacks, 2);
        EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/copy.xml"), readFile(receiverData() / "atsc.xml"));
    }
}

TEST(FtpClient, EachStepFailsOnItsOwn) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    writeFile(dir.path() / "root/etc/tuxbox/keep.txt", "keep");
    FtpServer server(dir.path() / "root");

    FtpClient wrongPassword;
    setUp(wrongPassword, server.port(), "wrong");
    EXPECT_FALSE(wrongPassword.connect());
    EXPECT_FALSE(wrongPassword.isConnected());

    ClosedPort closed;
    FtpClient nobody;
    setUp(nobody, closed.port());
    EXPECT_FALSE(nobody.connect());

    FtpClient ftp;
    setUp(ftp, server.port());
    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    EXPECT_FALSE(ftp.changeDirectory("/etc/nothere/"));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::Remote);
    // A folder name with a line break in it stays a name: no command of it reaches the server.
    EXPECT_FALSE(ftp.changeDirectory("/etc/tuxbox\r\nDELE keep.txt"));
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/keep.txt"), "keep");

    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    const fs::path local = dir.path() / "Temp.tmp";
    writeFile(local, "old");
    EXPECT_FALSE(ftp.fetch("nothere.xml", local.string()));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::Remote);
    EXPECT_FALSE(fs::exists(local));

    EXPECT_FALSE(ftp.fetch("satellites.xml", (dir.path() / "no/such/folder/Temp.tmp").string()));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::LocalFile);
    EXPECT_FALSE(ftp.store((dir.path() / "missing.tmp").string(), "satellites.xml"));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::LocalFile);
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/satellites.xml"),
              readFile(receiverData() / "satellites.xml"));

    // The connection is still good after the failures.
    EXPECT_TRUE(ftp.fetch("satellites.xml", local.string())) << ftp.lastError();
}

TEST(FtpClient, RefusesHostsAndCredentialsThatWouldChangeTheConversation) {
    ScriptedPeer peer({});
    struct Case {
        const char* host;
        const char* user;
        const char* password;
    } cases[] = {
        {"127.0.0.1", "root\r\nDELE x", "secret"}, {"127.0.0.1", "root", "secret\n"},
        {"127.0.0.1", "root", "sec\tret"},         {"user@127.0.0.1", "root", "secret"},
        {"127.0.0.1/x", "root", "secret"},         {"", "root", "secret"},
    };
    for (const Case& c : cases) {
        FtpClient ftp;
        ftp.setHost(c.host, peer.port());
        ftp.setCredentials(c.user, c.password);
        EXPECT_FALSE(ftp.connect()) << c.host << " " << c.user;
    }
    EXPECT_EQ(peer.accepted(), 0);
}
