/*
 * Runs FtpClient against servers started on the same machine: an FtpServer over a temporary
 * folder, a ScriptedPeer that plays a fixed part, or a closed port. A session sets host,
 * credentials and time-outs, then calls connect(), then changeDirectory(), and after that moves
 * files named relative to that folder. A step that fails returns false and leaves the kind of
 * failure in lastFailure() and the details in lastError(). Server options bring about the
 * troubles, such as blocked active mode or data that stalls, so each can be tested alone.
 */
#include "receiver/FtpClient.h"
#include "ReceiverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace velmora;
using namespace velmora::test;

namespace {

// Gives the client generous times so that a slow machine does not fail a test. Tests that need a
// short time call setTimeouts() again afterwards, which replaces the whole set.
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

// In an FTP URL a path starts from the login folder, so the first slash has to be written as %2F
// to mean the root. Doubled slashes become one and a closing slash is added; an empty name stays
// in the login folder. Characters with a meaning in URLs are escaped, or ";type=I" would be taken
// for a transfer type, and an escaped line break remains part of the name.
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

TEST(FtpClient, FetchesAndStoresByteForByteThroughSeparateSteps) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    // This server turns line ends in ASCII type; binary type keeps every byte both ways.
    writeFile(dir.path() / "root/etc/tuxbox/crlf.txt", "one\r\ntwo\r\n");
    FtpServer server(dir.path() / "root");
    FtpClient ftp;
    setUp(ftp, server.port());

    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    // Mind the order of arguments: fetch() takes the remote name first and the local path second,
    // store() the local path first and the remote name second.
    ASSERT_TRUE(ftp.fetch("satellites.xml", (dir.path() / "Temp.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "Temp.tmp"), readFile(receiverData() / "satellites.xml"));
    ASSERT_TRUE(ftp.fetch("crlf.txt", (dir.path() / "crlf.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "crlf.tmp"), "one\r\ntwo\r\n");

    // Fetching replaces a local file that is longer than the new one.
    writeFile(dir.path() / "settings.tmp", std::string(5000, 'x'));
    ASSERT_TRUE(ftp.changeDirectory("/etc/enigma2")) << ftp.lastError();
    ASSERT_TRUE(ftp.fetch("settings", (dir.path() / "settings.tmp").string())) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "settings.tmp"), readFile(receiverData() / "settings"));

    // Carries CR LF on purpose: a transfer in ASCII type would change it on this server, and the
    // comparison below would fail.
    writeFile(dir.path() / "up.xml", "<a>\r\n</a>\r\n");
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox")) << ftp.lastError();
    ASSERT_TRUE(ftp.store((dir.path() / "up.xml").string(), "cables.xml")) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/cables.xml"), "<a>\r\n</a>\r\n");
    ASSERT_TRUE(ftp.storeBytes("one\ntwo\n", "lf.xml")) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/lf.xml"), "one\ntwo\n");

    // Size, rename over an existing file, delete: the steps of a safe upload.
    EXPECT_EQ(ftp.remoteSize("cables.xml"), std::optional<std::uint64_t>(11));
    // A file that is not there gives no size at all, which keeps it apart from an empty file.
    EXPECT_EQ(ftp.remoteSize("nothere.xml"), std::nullopt);
    ASSERT_TRUE(ftp.rename("lf.xml", "cables.xml")) << ftp.lastError();
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/cables.xml"), "one\ntwo\n");
    EXPECT_FALSE(fs::exists(dir.path() / "root/etc/tuxbox/lf.xml"));
    // The first rename used up lf.xml, so there is nothing left to rename.
    EXPECT_FALSE(ftp.rename("lf.xml", "cables.xml"));
    ASSERT_TRUE(ftp.remove("cables.xml")) << ftp.lastError();
    EXPECT_FALSE(fs::exists(dir.path() / "root/etc/tuxbox/cables.xml"));
    std::string bytes;
    ASSERT_TRUE(ftp.fetchBytes("crlf.txt", bytes)) << ftp.lastError();
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");
    ftp.disconnect();
    EXPECT_FALSE(ftp.isConnected());
}

TEST(FtpClient, StoredCrLfFileArrivesUnchangedAtAServerThatKeepsBytes) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    FtpServer::Options options;
    // This server leaves line ends alone even in ASCII type, so a changed byte could only come
    // from the client.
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
    // Refused at once; answered 425; or the receiver says yes to the data port, never connects back
    // and never answers the transfer command. The reply time is far longer than the accept time:
    // the silent case only falls back when the accept time is counted from the command.
    enum Blocked { Refused, Reply425, Silent };
    for (const Blocked blocked : {Refused, Reply425, Silent}) {
        SCOPED_TRACE(blocked);
        TempDir dir;
        fillReceiverRoot(dir.path() / "root");
        FtpServer::Options options;
        options.refuseActive = blocked == Refused;
        options.reply425 = blocked == Reply425;
        options.silentActive = blocked == Silent;
        FtpServer server(dir.path() / "root", options);
        FtpClient ftp;
        setUp(ftp, server.port());
        // The values are connect, accept and reply time, in that order, and a fourth that setUp()
        // does not set. With 300 against 120000, waiting out the reply time in the silent round
        // would take two minutes.
        FtpTimeouts t{10000, 300, 120000, 30000};
        ftp.setTimeouts(t);
        int fallbacks = 0;
        // Counts the switches to passive mode, so the test sees how often it happens and not just
        // that the transfer worked.
        ftp.setPassiveFallbackListener([&] { ++fallbacks; });

        ASSERT_TRUE(ftp.connect()) << ftp.lastError();
        ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
        // Logging in and changing the folder use only the control connection, so active mode has
        // not been tried yet.
        EXPECT_EQ(fallbacks, 0);
        ASSERT_TRUE(ftp.fetch("atsc.xml", (dir.path() / "Temp.tmp").string())) << ftp.lastError();
        EXPECT_EQ(fallbacks, 1);
        EXPECT_EQ(readFile(dir.path() / "Temp.tmp"), readFile(receiverData() / "atsc.xml"));
        ASSERT_TRUE(ftp.store((dir.path() / "Temp.tmp").string(), "copy.xml")) << ftp.lastError();
        // Two after two transfers: the client tries active mode again for the next one and falls
        // back once more, instead of staying passive.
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
    EXPECT_EQ(wrongPassword.lastFailure(), FtpClient::Failure::LoginRefused);
    // 530 is the FTP reply for a login that was not accepted; the server's own answer must be
    // found in the error text.
    EXPECT_NE(wrongPassword.lastError().find("530"), std::string::npos) << wrongPassword.lastError();

    // Nothing listens on this port, so the connection is refused at once and no time-out plays a
    // part.
    ClosedPort closed;
    FtpClient nobody;
    setUp(nobody, closed.port());
    EXPECT_FALSE(nobody.connect());
    EXPECT_EQ(nobody.lastFailure(), FtpClient::Failure::Refused);

    // A server that takes the connection and never says a word.
    ScriptedPeer silent({{ScriptedPeer::pause(5000)}});
    FtpClient mute;
    setUp(mute, silent.port());
    // The peer keeps silent for 5000 ms and the reply time is 500 ms, so the client gives up
    // first. The connection itself succeeds, which is why this is NoAnswer and not Refused.
    mute.setTimeouts({10000, 3000, 500, 30000});
    EXPECT_FALSE(mute.connect());
    EXPECT_EQ(mute.lastFailure(), FtpClient::Failure::NoAnswer);

    FtpClient ftp;
    setUp(ftp, server.port());
    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    EXPECT_FALSE(ftp.changeDirectory("/etc/nothere/"));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::NotFound);
    // A folder name with a line break in it stays a name: no command of it reaches the server.
    EXPECT_FALSE(ftp.changeDirectory("/etc/tuxbox\r\nDELE keep.txt"));
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/keep.txt"), "keep");

    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    const fs::path local = dir.path() / "Temp.tmp";
    // Puts an older file in the way. The failed fetch has to leave no file there, or the old
    // content could be taken for the download.
    writeFile(local, "old");
    EXPECT_FALSE(ftp.fetch("nothere.xml", local.string()));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::NotFound);
    EXPECT_NE(ftp.lastError().find("550"), std::string::npos) << ftp.lastError();
    EXPECT_FALSE(fs::exists(local));

    // The folder for the local file does not exist, so the file cannot be created; this must be
    // told apart from trouble on the server.
    EXPECT_FALSE(ftp.fetch("satellites.xml", (dir.path() / "no/such/folder/Temp.tmp").string()));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::LocalFile);
    EXPECT_FALSE(ftp.store((dir.path() / "missing.tmp").string(), "satellites.xml"));
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::LocalFile);
    // A store whose local file cannot be read must not empty or replace the remote file.
    EXPECT_EQ(readFile(dir.path() / "root/etc/tuxbox/satellites.xml"),
              readFile(receiverData() / "satellites.xml"));

    // The connection is still good after the failures.
    EXPECT_TRUE(ftp.fetch("satellites.xml", local.string())) << ftp.lastError();
}

TEST(FtpClient, RefusesHostsAndCredentialsThatWouldChangeTheConversation) {
    // Really listens, so a client that let one of the cases through would be counted by
    // accepted().
    ScriptedPeer peer({});
    // A line break would end one FTP command and begin another, and "@" or "/" in a host would
    // move the border between the parts of a URL. A tab in the password and an empty host are
    // refused as well.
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
    // Zero for all cases together: they are turned down before a connection is opened, not after a
    // failed login.
    EXPECT_EQ(peer.accepted(), 0);
}

TEST(FtpClient, DataThatStallsOrBreaksOffEndsTheTransfer) {
    // The tuning file is far longer than the point where the data connection misbehaves. An upload
    // that fits into the socket buffers stalls in the wait for the final reply instead: a time-out
    // as well.
    std::string big;
    // Adds whole lines until at least 307200 bytes are there, about three times the 100000 after
    // which the server stalls or drops the connection.
    while (big.size() < 300 * 1024)
        big += "<transponder frequency=\"11000000\" symbol_rate=\"27500000\" polarization=\"0\" />\r\n";
    struct Case {
        const char* name;
        bool stall;
        bool upload;
        FtpClient::Failure failure;
    } cases[] = {
        {"stall mid-download", true, false, FtpClient::Failure::TimedOut},
        {"stall mid-upload", true, true, FtpClient::Failure::TimedOut},
        {"drop mid-download", false, false, FtpClient::Failure::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fillReceiverRoot(dir.path() / "root");
        writeFile(dir.path() / "root/etc/tuxbox/big.xml", big);
        // The conditional picks which of the two options gets the limit; the other keeps its
        // default, so each round has one kind of trouble.
        FtpServer::Options options;
        (c.stall ? options.stallAfter : options.dropAfter) = 100000;
        FtpServer server(dir.path() / "root", options);
        FtpClient ftp;
        setUp(ftp, server.port());
        // Replaces the times from setUp() by short ones so that the stalled rounds end within
        // seconds.
        ftp.setTimeouts({10000, 3000, 3000, 1000});
        std::uint64_t moved = 0;
        ftp.setProgressListener([&](std::uint64_t done, std::uint64_t) { moved = done; });
        ASSERT_TRUE(ftp.connect()) << ftp.lastError();
        ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
        const fs::path local = dir.path() / "Temp.tmp";
        const bool ok = c.upload ? ftp.storeBytes(big, "up.xml") : ftp.fetch("big.xml", local.string());
        EXPECT_FALSE(ok);
        EXPECT_EQ(ftp.lastFailure(), c.failure) << ftp.lastError();
        // Some data must have moved first, or a failure at the very start of the transfer would
        // pass for one in the middle.
        EXPECT_GT(moved, 0u);
        // A download that breaks off must not leave half a file behind. The upload round sends
        // from memory and has no local file to begin with.
        EXPECT_FALSE(fs::exists(local));
    }
}

TEST(FtpClient, CancelFlagEndsAWaitingTransfer) {
    TempDir dir;
    fillReceiverRoot(dir.path() / "root");
    // Takes the place of the small test file: 100000 bytes against a stall after 1000 leave the
    // transfer far from done.
    writeFile(dir.path() / "root/etc/tuxbox/satellites.xml", std::string(100000, 'x'));
    FtpServer::Options options;
    options.stallAfter = 1000;
    FtpServer server(dir.path() / "root", options);
    FtpClient ftp;
    setUp(ftp, server.port());
    // Only the flag can end this transfer before the test's own time limit.
    ftp.setTimeouts({10000, 3000, 600000, 600000});
    std::atomic<bool> stop{false};
    // The client is given a pointer, so the flag must live as long as transfers run. It is atomic,
    // so it may also be raised from another thread.
    ftp.setCancelFlag(&stop);
    ftp.setProgressListener([&](std::uint64_t done, std::uint64_t) {
        // Raises the flag only after the amount at which the server stalls, so what is cancelled
        // is a transfer waiting for data and not one about to start.
        if (done >= 1000)
            stop = true;
    });
    ASSERT_TRUE(ftp.connect()) << ftp.lastError();
    ASSERT_TRUE(ftp.changeDirectory("/etc/tuxbox/")) << ftp.lastError();
    EXPECT_FALSE(ftp.fetch("satellites.xml", (dir.path() / "Temp.tmp").string()));
    // Cancelling has its own failure kind, so the caller can tell it from a time-out.
    EXPECT_EQ(ftp.lastFailure(), FtpClient::Failure::Cancelled);
}

// A code is exactly three digits at the start of the line and not below 100. The hyphen of a
// multi-line reply or the end of the line may follow, but a fourth digit may not: "226-More" gives
// 226 while "5500 x" and "099 x" give 0. Zero means there is no reply code in the line.
TEST(FtpClient, ReplyCodeIsTheLeadingThreeDigits) {
    struct Case {
        const char* line;
        int code;
    } cases[] = {{"550 No such file", 550},
                 {"226-More", 226},
                 {"425", 425},
                 {"42 x", 0},
                 {"5500 x", 0},
                 {"abc", 0},
                 {"", 0},
                 {"099 x", 0},
                 {"Content-Length: 5", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FtpClient::replyCode(c.line), c.code) << c.line;
}
