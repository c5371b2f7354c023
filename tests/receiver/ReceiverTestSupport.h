#pragma once

#include "TempDir.h"
#include "receiver/TransferHooks.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace velmora {
// Readable log lines in test failures.
inline void PrintTo(const LogLine& line, std::ostream* os) {
    *os << (line.dated ? "dated \"" : "\"") << line.text << "\"";
}
} // namespace velmora

// Servers and recorders for the receiver-link tests. Every server listens on 127.0.0.1 on a port
// of its own and is stopped by its destructor; a server that cannot start throws, so a test that
// needs it fails with the reason instead of passing or being skipped.
namespace velmora::test {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes);
// The test data folder of the receiver tests.
fs::path receiverData();
// A port on 127.0.0.1 where nothing listens at the moment; servers pick theirs this way.
int freePort();

// A port on 127.0.0.1 that stays closed while this object lives: it is bound but not listening,
// so a connection is refused and no other server started meanwhile can take it.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A program started with a pipe on its standard input and output.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // One line of its standard output; throws when none comes within timeoutMs.
    std::string readLine(int timeoutMs);
    void stop();
    void signal(int number);
    // Waits for the program to end; its exit status, or 128 + the signal that ended it.
    int wait();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

// The receiver's FTP service: pyftpdlib serving root to one user.
class FtpServer {
public:
    struct Options {
        std::string user = "root";
        std::string password = "secret";
        bool refuseActive = false;      // active data connections fail as behind a firewall
        bool silentActive = false;      // active data ports are accepted but never connected to
        bool binaryAscii = false;       // TYPE A moves bytes unchanged, as many receivers do
        bool reply425 = false;          // active data ports accepted, the transfer then answered 425
        int stallAfter = 0;             // data connections stop after this many bytes, left open
        int dropAfter = 0;              // data connections close after this many bytes
        bool noSize = false;            // SIZE answered 502
        bool uploadsOnly = false;       // stallAfter and dropAfter hold for uploads only
        int slow = 0;                   // bytes per second on data connections, 0 for no limit
        std::string host = "127.0.0.1"; // "::1" for IPv6
        bool diskFull = false;          // every store answered 452
    };
    FtpServer(const fs::path& root, const Options& options);
    explicit FtpServer(const fs::path& root) : FtpServer(root, Options{}) {}
    int port() const { return m_port; }

private:
    ChildProcess m_process;
    int m_port = 0;
};

// Puts the four tuning files into root/etc/tuxbox and the settings file into root/etc/enigma2.
void fillReceiverRoot(const fs::path& root);

// The receiver's Telnet service: busybox telnetd whose login program is a script that asks for
// the user name (and the password, when askPassword), then records every command line typed at
// a "root@box:~# " prompt.
class TelnetServer {
public:
    struct Options {
        std::string user = "root";
        std::string password = "secret";
        bool askPassword = true;
        // Sent after the shell prompt, as shells that ask for the cursor position (ESC [ 6 n) do.
        std::string afterPrompt;
        // The terminal echoes the password, as some log-in services do.
        bool echoPassword = false;
        // What the shell answers to a command (before its next prompt); the command is run by
        // nobody, only recorded.
        std::string commandReply;
    };
    TelnetServer(const fs::path& dir, const Options& options);
    explicit TelnetServer(const fs::path& dir) : TelnetServer(dir, Options{}) {}
    ~TelnetServer();
    int port() const { return m_port; }
    // The command lines typed at the shell prompt, in order, over all sessions.
    std::vector<std::string> commands() const;
    // The user names given at the log-in prompt and the passwords given at the password prompt.
    std::vector<std::string> logins() const;

private:
    fs::path m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

// A TCP peer on 127.0.0.1 that plays one script per accepted connection, for the faults a real
// server does not produce on demand.
class ScriptedPeer {
public:
    struct Step {
        enum Kind { Send, ReadLine, Pause, Close, Flood } kind;
        std::string bytes; // Send, Flood
        int ms = 0;        // Pause, Flood
    };
    using Script = std::vector<Step>;
    static Step send(std::string bytes) { return {Step::Send, std::move(bytes), 0}; }
    static Step readLine() { return {Step::ReadLine, {}, 0}; }
    static Step pause(int ms) { return {Step::Pause, {}, ms}; }
    static Step close() { return {Step::Close, {}, 0}; }
    // Sends bytes again and again for ms, or until the client hangs up.
    static Step flood(std::string bytes, int ms) { return {Step::Flood, std::move(bytes), ms}; }

    explicit ScriptedPeer(std::vector<Script> scripts, bool ipv6 = false);
    ~ScriptedPeer();
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }
    // Lines read by ReadLine steps (CR LF taken off, Telnet answers left out), in order.
    std::vector<std::string> lines() const;
    // Every byte received, Telnet answers included.
    std::string raw() const;

private:
    void serve();
    void play(int fd, const Script& script);

    std::vector<Script> m_scripts;
    bool m_ipv6 = false;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::string m_raw;
    std::thread m_thread;
};

// Runs a program to its end; throws when it fails.
void runProgram(const std::vector<std::string>& argv);

// The receiver's SSH service: OpenSSH's sshd run by the test user with its own host key, config and
// port, taking one client key. Its commands are recorded, never run ("init 4" is written to
// commands.txt); its SFTP server sees dir/root/etc as /etc, in a mount namespace of its own, so
// the receiver's absolute paths reach the test's files. A command listed in failing.txt ends with
// status 1.
class SshServer {
public:
    struct Options {
        bool ipv6 = false; // listen on ::1 as well
    };
    // dir holds the host key (host_ed25519, made when missing), the client folder client/ with
    // id_ed25519 and known_hosts (made when missing) and the receiver's root (root/).
    SshServer(const fs::path& dir, const Options& options);
    explicit SshServer(const fs::path& dir) : SshServer(dir, Options{}) {}
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;
    int port() const { return m_port; }
    fs::path clientFolder() const { return m_dir / "client"; }
    fs::path root() const { return m_dir / "root"; }
    // The commands run over SSH, in order.
    std::vector<std::string> commands() const;
    // Makes a command end with status 1 from now on.
    void failCommand(const std::string& command) const;
    // The SHA256 fingerprint of the host key, as ssh-keygen -l shows it.
    std::string fingerprint() const;
    // A new host key, taking effect at the next start.
    static void newHostKey(const fs::path& dir);

private:
    fs::path m_dir;
    pid_t m_pid = -1;
    int m_port = 0;
};

// The receiver's web interface (web_server.py).
class WebServer {
public:
    struct Options {
        std::string user = ""; // with a password: basic authentication asked for
        std::string password = "";
        std::string state = "True";
        bool stall = false;
        bool garbage = false;
        std::string host = "127.0.0.1";
    };
    WebServer(const fs::path& dir, const Options& options);
    int port() const { return m_port; }
    // The requests, one line each: path, then "auth" or "noauth".
    std::vector<std::string> requests() const;

private:
    fs::path m_record;
    ChildProcess m_process;
    int m_port = 0;
};

// Expected log lines whose text the test cannot know: any line that is not empty (the reason
// libcurl or the receiver gave), or a line that starts with a text (a path follows).
LogLine anyLine();
LogLine lineStartingWith(const std::string& text);
// Compares a log with the expected lines, anyLine() and lineStartingWith() included; the first
// difference goes to *why.
bool logMatches(const std::vector<LogLine>& actual, const std::vector<LogLine>& expected, std::string* why);
#define EXPECT_LOG(actual, ...)                                                                              \
    do {                                                                                                     \
        std::string why_;                                                                                    \
        EXPECT_TRUE(::velmora::test::logMatches((actual), __VA_ARGS__, &why_)) << why_;                      \
    } while (false)

// Records everything a transfer reports.
struct HookRecorder {
    std::vector<LogLine> lines;
    std::vector<std::string> failures;
    int repaints = 0;
    int clears = 0;
    int settingsWrites = 0;
    TransferHooks hooks();
    // The log as the tool prints it: one text per line.
    std::vector<std::string> texts() const;
};

} // namespace velmora::test
