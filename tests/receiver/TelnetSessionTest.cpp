/*
 * Drives TelnetSession through log-in dialogues over loopback connections and checks both what it
 * concludes and what it puts on the wire. Most tests script the far end with a Peer, whose steps
 * run in order, so the session's waits and sends must mirror the script. The usual path is
 * timeouts, connect, then a wait for a prompt before each line sent, because a prompt found is
 * consumed and the next wait needs new text. After a wait that fails, lastFailure() gives the
 * cause, while lastError() and pendingText() show what is kept of the received text.
 */
#include "receiver/TelnetSession.h"
#include "ReceiverTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace velmora;
using namespace velmora::test;
using Peer = ScriptedPeer;

namespace {

// The scripts are built around this value: pauses of 50 or 100 ms fall inside one wait, pauses of
// 1200 or 2000 ms outlast it. Each wait expected to time out costs the test this long.
constexpr int kShortWaitMs = 300;

void setUp(TelnetSession& telnet) {
    TelnetTimeouts t;
    t.connectMs = 5000;
    t.waitMs = kShortWaitMs;
    telnet.setTimeouts(t);
}

// The byte that starts a telnet command. As a std::string it lets the scripts join commands and
// text with +.
const std::string kIac = "\xff";

} // namespace

// "login:" arrives as "lo", "gi", "n" and ": ", with an option command before the "n", so it is
// found only if commands are removed and the pieces joined before the search. The subnegotiation
// before the first shell prompt has to vanish whole, its payload included.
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
    // The result is the index in the list given: 0 means a password is asked for, 1 would mean the
    // shell came without one.
    ASSERT_EQ(telnet.waitForAny({"Password:", "#"}), 0) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("secret"));
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("init 4"));
    // The earlier "#" is used up, so this wait needs the prompt that the script sends after
    // reading the command.
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    telnet.disconnect();

    EXPECT_EQ(peer.lines(), (std::vector<std::string>{"root", "secret", "init 4"}));
    // raw() also holds the answers to option commands, which the exact comparison of lines() shows
    // are kept out of the lines.
    const std::string raw = peer.raw();
    // Every line ends in CR LF; DO is refused with WONT and WILL with DONT.
    EXPECT_NE(raw.find("root\r\n"), std::string::npos);
    EXPECT_NE(raw.find("init 4\r\n"), std::string::npos);
    EXPECT_NE(raw.find(kIac + "\xfc\x01"), std::string::npos);
    EXPECT_NE(raw.find(kIac + "\xfe\x01"), std::string::npos);
    // The answer carries the option number it refuses: option 3 was offered in the middle of the
    // login prompt.
    EXPECT_NE(raw.find(kIac + "\xfe\x03"), std::string::npos);
}

TEST(TelnetSession, WaitEndsOnSilenceOrClose) {
    // One script for each connection. The first stays open for 1200 ms, four times the wait, so
    // the failure there is silence and not a close.
    Peer peer(
        {{Peer::send("box login: "), Peer::pause(kShortWaitMs * 4)}, {Peer::send("box log"), Peer::close()}});

    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_TRUE(telnet.waitFor("login:")) << telnet.lastError();
    EXPECT_FALSE(telnet.waitFor("Password:")); // silence
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::TimedOut);
    telnet.disconnect();

    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    EXPECT_FALSE(telnet.waitFor("login:")); // closed before the prompt was complete
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::Closed);
}

// Blanks and tabs after a prompt are ignored, but a line end is not: "login: incorrect" with CR LF
// gives -1, and so does empty or blank text.
TEST(TelnetSession, APromptCountsOnlyAtTheEndOfTheText) {
    struct Case {
        const char* text;
        int index; // of {"login:", "#"}
    } cases[] = {
        {"box login: ", 0},
        {"box login:", 0},
        {"box login:\t  ", 0},
        {"root@box:~# ", 1},
        {"Linux box 5.4 #1 SMP Tue\r\n", -1},
        {"Linux box 5.4 #1 SMP Tue\r\nbox login: ", 0},
        {"login: incorrect\r\n", -1},
        {"# comment\r\nmore", -1},
        {"", -1},
        {"   ", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TelnetSession::promptAtEnd(c.text, {"login:", "#"}), c.index) << c.text;
}

// The kernel banner of a real log-in program holds "#1 SMP": the shell is not there yet.
TEST(TelnetSession, ABannerWithAHashIsNoShellPrompt) {
    // The 100 ms pause leaves the banner as the last text received while the wait is still
    // running. The closing pause keeps the connection open, so that the last wait ends by time.
    Peer peer({{Peer::send("\r\nLinux box 5.4.0 #1 SMP PREEMPT Tue Dec 1 2026 armv7l\r\n"), Peer::pause(100),
                Peer::send("box login: "), Peer::readLine(), Peer::send("Password: "), Peer::readLine(),
                Peer::send("Last login: never\r\nroot@box:~# "), Peer::pause(2000)}});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    // "#" is listed first, so taking the banner for a prompt would return 0 instead of 1.
    EXPECT_EQ(telnet.waitForAny({"#", "login:"}), 1) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("root"));
    EXPECT_EQ(telnet.waitForAny({"Password:", "#"}), 0) << telnet.lastError();
    ASSERT_TRUE(telnet.sendLine("secret"));
    EXPECT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    EXPECT_FALSE(telnet.waitFor("#")); // consumed: nothing more comes
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::TimedOut);
}

// A receiver that never stops talking cannot hold the wait, and its text does not pile up.
TEST(TelnetSession, EndlessTextEndsAtTheWaitTimeWithABoundedTail) {
    // One endless line, so that whatever piece arrived last, the reason shows some of it.
    Peer peer({{Peer::flood("zzzzzzzzzzzzzzzz", 20000)}});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    // The limit has to cover the wait as a whole: if each arrival started it anew, the flood would
    // keep the wait going.
    EXPECT_FALSE(telnet.waitFor("login:"));
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::TimedOut);
    EXPECT_LE(telnet.pendingText().size(), TelnetSession::kKeptText);
    // The quote after the z's is part of the search: the message quotes the received text, and its
    // end has to be the part shown.
    EXPECT_NE(telnet.lastError().find("zzzzzzzz\""), std::string::npos) << telnet.lastError();
}

TEST(TelnetSession, CancelFlagEndsAWait) {
    Peer peer({{Peer::pause(20000)}});
    TelnetSession telnet;
    TelnetTimeouts t;
    t.waitMs = 600000; // only the flag can end it within the test's time
    telnet.setTimeouts(t);
    std::atomic<bool> stop{false};
    // The session is given the flag's address, so a wait already running can notice the change
    // made by the other thread.
    telnet.setCancelFlag(&stop);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port()));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
    });
    // EXPECT and not ASSERT: leaving the test here would destroy a thread not yet joined, which
    // ends the whole program.
    EXPECT_FALSE(telnet.waitFor("login:"));
    stopper.join();
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::Cancelled);
}

TEST(TelnetSession, PromptSearchIsCaseExactAndDisconnectDropsUnreadText) {
    // Neither word may match "login:": the first differs in case, the second lacks the colon.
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
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::Refused);
    // The .invalid ending is reserved and never names a real host, so the lookup has to fail on
    // any network.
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
    // The prompt that follows the command shows that the shell has dealt with it before the
    // server's records are compared.
    ASSERT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    telnet.disconnect();
    EXPECT_EQ(server.logins(), (std::vector<std::string>{"root", "secret"}));
    EXPECT_EQ(server.commands(), (std::vector<std::string>{"init 4"}));
}

// Terminal control sequences are no text: a cursor-position query after the prompt, colours in
// it, a window title before it.
TEST(TelnetSession, ControlSequencesAreTakenOutBeforeThePromptSearch) {
    struct Case {
        const char* name;
        std::string sent;
    } cases[] = {
        {"cursor query after the prompt", "root@box:~# \x1b[6n"},
        {"coloured prompt", "\x1b[1;32mroot@box\x1b[0m:~# "},
        {"window title", "\x1b]0;root@box: ~\x07root@box:~# "},
        {"title ended by ST, split", "\x1b]0;box\x1b\\root@box:~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Peer::Step> script{Peer::send(c.sent)};
        // The case's name decides this: only the one containing "split" gets its "# " in a second
        // send, and without it that case has no prompt to find.
        if (std::string(c.name).find("split") != std::string::npos)
            script.push_back(Peer::send("# "));
        Peer peer({script});
        TelnetSession telnet;
        setUp(telnet);
        ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port())) << telnet.lastError();
        EXPECT_TRUE(telnet.waitFor("#")) << telnet.lastError();
    }
    // Covers a cursor query, a title ended by BEL and a character set choice. The literal is
    // broken after \x07 because a hex escape takes every hex digit that follows, so the "c" would
    // become part of it.
    EXPECT_EQ(TelnetSession::withoutControlSequences("a\x1b[6nb\x1b]2;t\x07"
                                                     "c\x1b(Bd"),
              "abcd");
}

// A receiver that echoes the password: the echo is no prompt and reaches no message.
TEST(TelnetSession, AnEchoedPasswordReachesNoMessage) {
    Peer peer({{Peer::send("Password: "), Peer::readLine(), Peer::send("Sup3r-secret\r\nstill thinking"),
                Peer::pause(2000)}});
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("127.0.0.1", peer.port())) << telnet.lastError();
    ASSERT_TRUE(telnet.waitFor("Password:"));
    // Sent as a secret, so that the session can keep the echoed line out of its messages and its
    // pending text.
    ASSERT_TRUE(telnet.sendSecretLine("Sup3r-secret"));
    EXPECT_FALSE(telnet.waitFor("#"));
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::TimedOut);
    EXPECT_EQ(telnet.lastError().find("Sup3r"), std::string::npos) << telnet.lastError();
    // Only the echo may go: the text after it still has to appear as the reason for the failure.
    EXPECT_NE(telnet.lastError().find("still thinking"), std::string::npos) << telnet.lastError();
    EXPECT_EQ(telnet.pendingText().find("Sup3r"), std::string::npos);
}

// Host names and IPv6 addresses reach the receiver; each failure to reach it has its own cause.
TEST(TelnetSession, ReachesIpv6AndNamesAndTellsWhyNot) {
    Peer v6({{Peer::send("box login: ")}}, true);
    TelnetSession telnet;
    setUp(telnet);
    ASSERT_TRUE(telnet.connect("::1", v6.port())) << telnet.lastError();
    EXPECT_TRUE(telnet.waitFor("login:"));
    Peer named({{Peer::send("box login: ")}});
    // The session connects again with no disconnect() between. Where localhost also resolves to
    // ::1, trying only the first address could miss this peer, which is made without the IPv6
    // argument.
    ASSERT_TRUE(telnet.connect("localhost", named.port())) << telnet.lastError();
    EXPECT_TRUE(telnet.waitFor("login:"));
    ClosedPort closed;
    EXPECT_FALSE(telnet.connect("127.0.0.1", closed.port()));
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::Refused);
    EXPECT_FALSE(telnet.connect("receiver.invalid", 23));
    // A name that cannot be resolved is told apart from a host that refuses the port, as just
    // above.
    EXPECT_EQ(telnet.lastFailure(), TelnetSession::Failure::HostUnknown);
}
