#include "receiver/TelnetSession.h"
#include "ReceiverTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using Peer = ScriptedPeer;

namespace {

constexpr int kShortReadMs = 300;

void setUp(TelnetSession& telnet) {
    TelnetTimeouts t;
    t.connectMs = 5000;
    t.readMs = kShortReadMs;
    telnet.setTimeouts(t);
}

const std::string kIac = "\xff";

} // namespace

TEST(TelnetSession, FindsPromptsArrivingInPiecesAroundOptionNegotiation) {
    // The prompts come split over several sends, with option negotiation in front of and inside
    // them, the way a slow receiver's telnetd sends them.
    Peer peer({{
        Peer::send(kIac + "\xfd\x01" + kIac + "\xfb\x01" + "Welcome\r\nbox lo"),
        Peer::pause(50),
        Peer::send("gi" + kIac + "\xfb\x03" + "n"),
        Peer::pause(50),
        Peer::send(": "),
        Peer::readLine(),
        Peer::send("Pass"),
        Peer::pause(50),
        Peer::send("word: "),
        Peer::readLine(),
        Peer::send(kIac + "\xfa\x18\x01" + kIac + "\xf0" + "root@box:~# "),
        Peer::readLine(),
        Peer::send("init 4\r\nroot@box:~# "),
    }});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port())) << telnet.lastError();
    ASSERT_TRUE(telnet.waitFor("login:")) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("root"));
    ASSERT_EQ(telnet.waitForAny({"Password:", "#"}), 0) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("secret"));
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("init 4"));
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    telnet.disconnect();

    EXPECT_EQ(peer.lines(), (std::vector<std::string>{"root", "secret", "init 4"}));
    const std::string raw = peer.raw();
    // Every line ends in CR LF; DO is refused with WONT and WILL with DONT.
    EXPECT_NE(raw.find("root\r\n"), std::string::npos);
    EXPECT_NE(raw.find("init 4\r\n"), std::string::npos);
    EXPECT_NE(raw.find(kIac + "\xfc\x01"), std::string::npos);
    EXPECT_NE(raw.find(kIac + "\xfe\x01"), std::string::npos);
    EXPECT_NE(raw.find(kIac + "\xfe\x03"), std::string::npos);
}

TEST(TelnetSession, TextAfterAPromptStaysForTheNextWait) {
    Peer peer({{Peer::send("box login: Password: #"), Peer::pause(2000)}});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(telnet.waitFor("login:"));
    EXPECT_EQ(telnet.waitForAny({"#", "Password:"}), 1); // the earlier of the two
    EXPECT_TRUE(telnet.waitFor("#"));
    EXPECT_FALSE(telnet.waitFor("#")); // consumed: nothing more comes
}

TEST(TelnetSession, WaitGoesOnWhileTextKeepsComingAndEndsOnSilenceOrClose) {
    Peer::Script chatter{Peer::send("booting")};
    for (int i = 0; i < 8; ++i) { // far longer than the read time in all, never silent that long
        chatter.push_back(Peer::pause(kShortReadMs / 3));
        chatter.push_back(Peer::send("."));
    }
    chatter.push_back(Peer::send("\r\nbox login: "));
    chatter.push_back(Peer::pause(kShortReadMs * 2));
    Peer peer({chatter, {Peer::send("box log"), Peer::close()}});

    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(telnet.waitFor("login:")) << telnet.lastError();
    EXPECT_FALSE(telnet.waitFor("Password:")); // silence
    telnet.disconnect();

    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_FALSE(telnet.waitFor("login:")); // closed before the prompt was complete
}

TEST(TelnetSession, PromptSearchIsCaseExactAndDisconnectDropsUnreadText) {
    Peer peer({{Peer::send("LOGIN: login"), Peer::pause(2000)}});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_FALSE(telnet.waitFor("login:"));
    telnet.disconnect();
    EXPECT_FALSE(telnet.waitFor("LOGIN:")); // what was received went with the connection
}

TEST(TelnetSession, ConnectFailsWhereNothingListensOrTheNameIsUnknown) {
    TelnetSession telnet;
    setUp(telnet);
    ClosedPort closed;
    EXPECT_FALSE(telnet.connect("127.0.0.1", closed.port()));
    EXPECT_FALSE(telnet.isConnected());
    EXPECT_FALSE(telnet.connect("no-such-receiver.invalid", 23));
    EXPECT_FALSE(telnet.lastError().empty());
}

TEST(TelnetSession, TalksToBusyboxTelnetd) {
    TempDir dir;
    TelnetServer server(dir.path());
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", server.port())) << telnet.lastError();
    ASSERT_TRUE(telnet.waitFor("login:")) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("root"));
    ASSERT_EQ(telnet.waitForAny({"Password:", "#"}), 0) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("secret"));
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("init 4"));
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    telnet.disconnect();
    EXPECT_EQ(server.logins(), (std::vector<std::string>{"root", "secret"}));
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"init 4"}));
}
