/*
 * Gives the receiver tests real servers to talk to on the loopback address. Python FTP and web
 * scripts, busybox telnetd and sshd run as child processes, while a scripted TCP peer runs on a
 * thread inside the test. A server's constructor returns once its port is known or accepts
 * connections and throws otherwise, so a test can connect straight away; destructors end the
 * process or thread. What the Telnet, SSH and web servers received goes through text files in the
 * test's directory, which the accessors read back. Log matching and a recorder for transfer hooks
 * complete the set.
 */
#include "ReceiverTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {

namespace {

constexpr const char* kPython = "/usr/bin/python3"; // Debian's, which has pyftpdlib
constexpr const char* kBusybox = "/bin/busybox";

using Clock = std::chrono::steady_clock;

// The port stays 0, so the kernel picks a free one and portOf() reads it back from the socket.
int listenOn6() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("cannot listen on ::1: ") + std::strerror(errno));
    }
    return fd;
}

// Port 0 asks the kernel for a free port, which portOf() then reports. The caller owns the
// returned descriptor.
int listenOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
    }
    return fd;
}

// The socket must already be bound. sockaddr_storage has room for either address family, and the
// family the kernel fills in decides which layout to read. ntohs turns the port from network to
// host byte order.
int portOf(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

// Used to poll a starting server. A success is a real connection that closes without sending a
// byte, so the server must cope with an empty session; the Telnet login script does so by leaving
// when its first read fails.
bool canConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// A file that does not exist gives an empty list, not an error, so asking for commands before the
// first one has come in is fine. The newline is stripped from each line.
std::vector<std::string> fileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Checked before forking, because a failed exec in the child would show up only as exit status
// 127, without saying what to install.
void requireProgram(const char* path, const char* package) {
    if (::access(path, X_OK) != 0)
        throw std::runtime_error(std::string(path) + " is missing: install the Debian package " + package +
                                 " (scripts/install-deps.sh does)");
}

} // namespace

// ---- files ----------------------------------------------------------------------------------

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A stream that failed to open stays failed through the write, so this one test also reports a
    // file that could not be created.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

fs::path receiverData() {
    return fs::path(VELMORA_TEST_DATA) / "receiver";
}

// The port is free only at the moment of the check, since the socket is closed again before
// returning. Callers must be ready for the bind to fail and try another port.
int freePort() {
    const int fd = listenOn(0);
    const int port = portOf(fd);
    ::close(fd);
    return port;
}

ClosedPort::ClosedPort() {
    // The socket is bound but never listens, so connections to the port are refused. Holding it
    // open for the life of the object keeps other programs from taking the port, which freePort()
    // cannot promise.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error(std::string("cannot bind on 127.0.0.1: ") + std::strerror(errno));
    m_port = portOf(m_fd);
}

ClosedPort::~ClosedPort() {
    ::close(m_fd);
}

// The target must be a fresh folder: copy_file without an overwrite option throws if the file is
// already there.
void fillReceiverRoot(const fs::path& root) {
    fs::create_directories(root / "etc/tuxbox");
    fs::create_directories(root / "etc/enigma2");
    for (const char* name : {"satellites.xml", "cables.xml", "terrestrial.xml", "atsc.xml"})
        fs::copy_file(receiverData() / name, root / "etc/tuxbox" / name);
    fs::copy_file(receiverData() / "settings", root / "etc/enigma2/settings");
}

// ---- child processes --------------------------------------------------------------------------

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    // Index 0 is the read end and index 1 the write end: "in" feeds the child's standard input,
    // "out" carries its standard output back.
    int in[2], out[2];
    // Close-on-exec matters for children started later: one that inherited the write end of "in"
    // would hold it open, and this child would not see its input end when stop() closes m_in. The
    // copies dup2 makes on 0 and 1 lack the flag and survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes");
    // The pointers lead into argv's strings, which outlive the exec. The array is built before the
    // fork, so the child has nothing to allocate, and execv needs the null at the end.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent has closed its copies of the child's ends by now. If it kept out[1], readLine()
    // would not see the end of the output when the child dies.
    m_in = in[1];
    m_out = out[0];
    if (m_pid < 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() {
    stop();
}

// Returns one line without its newline and keeps the rest for the next call. With "PORT 2121\nab"
// in the buffer, nl is 9, the result is "PORT 2121", ten characters are erased and "ab" stays.
// Throws on a timeout, or when the output ends before a newline.
std::string ChildProcess::readLine(int timeoutMs) {
    // One deadline covers the whole line, so a child that sends its output in small pieces cannot
    // stretch the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{m_out, POLLIN, 0};
        // The test for left <= 0 has to come first: poll takes a negative timeout as "wait
        // forever".
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            throw std::runtime_error("no output from the child process in time");
        char buf[256];
        const ssize_t n = ::read(m_out, buf, sizeof buf);
        // Zero is the end of the output, which also happens when the exec failed and the child
        // left with 127.
        if (n <= 0)
            throw std::runtime_error("the child process ended without the expected output");
        m_buffer.append(buf, static_cast<size_t>(n));
    }
}

// After wait() or stop() m_pid is -1, and kill with -1 would signal every process the user may
// signal, so the check is essential.
void ChildProcess::signal(int number) {
    if (m_pid > 0)
        ::kill(m_pid, number);
}

// Blocks until the child ends. A normal exit gives its status; death by a signal gives 128 plus
// the number as in a shell, so SIGTERM (15) gives 143. Returns -1 if there is no child left to
// wait for.
int ChildProcess::wait() {
    int status = 0;
    if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
        return -1;
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Asks gently first by closing the child's input, then sends SIGTERM. Each member is set to -1
// when done with, so the destructor may run this again after an explicit call.
void ChildProcess::stop() {
    if (m_in >= 0)
        ::close(m_in); // the FTP server ends when its input closes
    m_in = -1;
    if (m_pid > 0) {
        // waitpid gives 0 while the child still runs, so this allows it 50 times 20 ms, about one
        // second, to end by itself.
        for (int i = 0; i < 50 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
            ::usleep(20000);
        if (::kill(m_pid, SIGTERM) == 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // Closed only after the child is gone: a child still writing to a pipe without a reader would
    // be killed by SIGPIPE.
    if (m_out >= 0)
        ::close(m_out);
    m_out = -1;
}

// ---- FTP ------------------------------------------------------------------------------------

FtpServer::FtpServer(const fs::path& root, const Options& options)
    : m_process([&] {
          // The command line is built inside the initialiser because m_process starts the program
          // as soon as it is constructed.
          requireProgram(kPython, "python3-pyftpdlib");
          std::vector<std::string> argv{kPython,      std::string(VELMORA_RECEIVER_TESTS) + "/ftp_server.py",
                                        "--root",     root.string(),
                                        "--user",     options.user,
                                        "--password", options.password,
                                        "--host",     options.host};
          if (options.diskFull)
              argv.push_back("--disk-full");
          if (options.refuseActive)
              argv.push_back("--refuse-active");
          if (options.silentActive)
              argv.push_back("--silent-active");
          if (options.binaryAscii)
              argv.push_back("--binary-ascii");
          if (options.reply425)
              argv.push_back("--reply-425");
          if (options.noSize)
              argv.push_back("--no-size");
          if (options.uploadsOnly)
              argv.push_back("--uploads-only");
          // Zero or less leaves the flag out. A stallAfter of 4096 adds the two arguments
          // "--stall-after" and "4096".
          for (auto [flag, value] :
               {std::pair{"--stall-after", options.stallAfter}, std::pair{"--drop-after", options.dropAfter},
                std::pair{"--slow", options.slow}})
              if (value > 0) {
                  argv.push_back(flag);
                  argv.push_back(std::to_string(value));
              }
          return argv;
      }()) {
    // The script reports its port as its first line, so this read also waits for the server, up to
    // 20 seconds. "PORT 2121" passes the prefix test, and skipping five characters leaves "2121".
    // If this throws, m_process is already complete and its destructor stops the child.
    const std::string line = m_process.readLine(20000);
    if (line.rfind("PORT ", 0) != 0)
        throw std::runtime_error("the FTP server did not start: " + line);
    m_port = std::stoi(line.substr(5));
}

// ---- Telnet ---------------------------------------------------------------------------------

TelnetServer::TelnetServer(const fs::path& dir, const Options& options) : m_dir(dir) {
    requireProgram(kBusybox, "busybox-static");
    const fs::path script = dir / "login.sh";
    // telnetd runs this script for each connection in place of a login program. Names and
    // passwords are written down before they are checked, so failed logins are recorded too. The
    // options and the folder are pasted between single quotes and must not contain one themselves.
    std::ostringstream s;
    s << "#!/bin/sh\n"
      << "printf 'box login: '\n"
      // A connection that ends before a line (the check that telnetd is up) is no login.
      << "read user || exit 0\n"
      << "echo \"$user\" >> '" << (dir / "logins.txt").string() << "'\n";
    // With echo off the client's Enter is not shown either, so the script prints the line break
    // itself after reading the password.
    if (options.askPassword)
        s << "printf 'Password: '\n"
          << (options.echoPassword ? "" : "stty -echo 2>/dev/null\n") << "read pass || exit 0\n"
          << (options.echoPassword ? "" : "stty echo 2>/dev/null\nprintf '\\r\\n'\n") << "echo \"$pass\" >> '"
          << (dir / "logins.txt").string() << "'\n"
          << "[ \"$pass\" = '" << options.password << "' ] || { echo 'Login incorrect'; exit 1; }\n";
    // The user name is checked only after the password step. Each command is recorded before the
    // reply is printed, so a client that has seen the reply will find its command in the file. The
    // loop ends when the client hangs up.
    s << "[ \"$user\" = '" << options.user << "' ] || { echo 'Login incorrect'; exit 1; }\n"
      << "while printf 'root@box:~# " << options.afterPrompt << "' && read cmd; do\n"
      << "  echo \"$cmd\" >> '" << (dir / "commands.txt").string() << "'\n"
      << (options.commandReply.empty() ? "" : "  echo '" + options.commandReply + "'\n") << "done\n";
    writeFile(script, s.str());
    // telnetd executes the script directly, so it needs the execute bit, which a newly written
    // file lacks.
    fs::permissions(script, fs::perms::owner_all);

    // A port picked now may be taken by the time telnetd binds it; try a few.
    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        const int port = freePort();
        const std::string portText = std::to_string(port);
        const std::string scriptText = script.string();
        // The -F option keeps telnetd in the foreground, so this pid remains the server's own and
        // can be waited for and killed.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(kBusybox, kBusybox, "telnetd", "-F", "-b", "127.0.0.1", "-p", portText.c_str(), "-l",
                    scriptText.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up to 100 tries 20 ms apart, about two seconds. m_pid is set only once a connection
        // succeeds, which also ends the outer loop.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) != 0)
                break; // telnetd gave up (port taken): next attempt
            if (canConnect(port)) {
                m_pid = pid;
                m_port = port;
                break;
            }
            ::usleep(20000);
        }
        if (m_pid < 0 && ::kill(pid, SIGTERM) == 0)
            ::waitpid(pid, nullptr, 0);
    }
    if (m_pid < 0)
        throw std::runtime_error("busybox telnetd did not start");
}

TelnetServer::~TelnetServer() {
    if (m_pid > 0 && ::kill(m_pid, SIGTERM) == 0)
        ::waitpid(m_pid, nullptr, 0);
}

// The script only appends, so a second server on the same folder adds to the list left by the
// first.
std::vector<std::string> TelnetServer::commands() const {
    return fileLines(m_dir / "commands.txt");
}
// One line per answer, in order: with a password asked for, a login gives the user name and then
// the password as two entries.
std::vector<std::string> TelnetServer::logins() const {
    return fileLines(m_dir / "logins.txt");
}

// ---- scripted peer --------------------------------------------------------------------------

ScriptedPeer::ScriptedPeer(std::vector<Script> scripts, bool ipv6)
    : m_scripts(std::move(scripts)), m_ipv6(ipv6) {
    // The socket listens before the thread starts, so the port is known when the constructor
    // returns and early clients wait in the backlog.
    m_listen = ipv6 ? listenOn6() : listenOn(0);
    m_port = portOf(m_listen);
    m_thread = std::thread([this] { serve(); });
}

ScriptedPeer::~ScriptedPeer() {
    // The thread notices the flag within a poll slice. It must be joined before the socket is
    // closed, because serve() still polls m_listen until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

// Serves one connection at a time: the first gets the first script, the second the next, and so
// on. Connections beyond the last script are still accepted and counted, then closed at once.
void ScriptedPeer::serve() {
    size_t next = 0;
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The 50 ms limit lets the loop look at m_stop even when no client comes.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_accepted;
        if (next < m_scripts.size())
            play(fd, m_scripts[next++]);
        ::close(fd);
    }
}

// Returning from here ends the connection, because serve() closes the descriptor afterwards.
// "pending" belongs to this connection alone, while m_lines and m_raw gather over all of them.
void ScriptedPeer::play(int fd, const Script& script) {
    std::string pending; // received bytes not yet taken by a ReadLine
    for (const Step& step : script) {
        if (m_stop)
            return;
        switch (step.kind) {
        // MSG_NOSIGNAL turns a write to a client that has gone into an error; SIGPIPE would end
        // the whole test program.
        case Step::Send:
            ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
            break;
        case Step::Pause: {
            // In short slices, so that a test that is done does not wait for the pause to end.
            // A client that hangs up ends the script, so the next connection is served at once.
            const auto until = Clock::now() + std::chrono::milliseconds(step.ms);
            while (!m_stop && Clock::now() < until) {
                // POLLIN is not asked for, so data arriving during the pause neither ends it nor
                // gets lost: it stays in the socket for the next ReadLine.
                pollfd p{fd, POLLRDHUP, 0};
                if (::poll(&p, 1, 5) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                    return;
            }
            break;
        }
        case Step::Close:
            return;
        // Sends the same bytes over and over for step.ms. MSG_DONTWAIT keeps a client that has
        // stopped reading from blocking the thread; a full socket buffer just means another round.
        case Step::Flood: {
            const auto until = Clock::now() + std::chrono::milliseconds(step.ms);
            while (!m_stop && Clock::now() < until) {
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, 5) <= 0)
                    continue;
                if (::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                    errno != EAGAIN && errno != EWOULDBLOCK)
                    return; // the client hung up
            }
            break;
        }
        // Waits at most ten seconds for a line ending in CR LF. On a timeout or hang-up the script
        // ends and no line is recorded, though the bytes received so far remain in m_raw.
        case Step::ReadLine: {
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            size_t end;
            while ((end = pending.find("\r\n")) == std::string::npos && Clock::now() < deadline && !m_stop) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                char buf[512];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    return;
                // Taken after the receive, so lines() and raw() never wait for the network. It is
                // released at the end of each round, before the same mutex is locked again below.
                std::lock_guard lock(m_mutex);
                m_raw.append(buf, static_cast<size_t>(n));
                pending.append(buf, static_cast<size_t>(n));
            }
            if (end == std::string::npos)
                return;
            std::string line;
            // Skips three bytes per Telnet answer, two here and one by the loop. For 255 253 1
            // "root" CR LF, end is 7, i goes from 0 to 3, the line is "root" and nine bytes are
            // erased. The cast is needed where char is signed, since 255 would read as -1. m_raw
            // keeps the skipped bytes.
            for (size_t i = 0; i < end; ++i) {
                if (static_cast<unsigned char>(pending[i]) == 255) {
                    i += 2; // a Telnet answer: IAC, verb, option
                    continue;
                }
                line += pending[i];
            }
            pending.erase(0, end + 2);
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
            break;
        }
        }
    }
}

// Returns a copy made under the lock, because the peer's thread may be adding lines meanwhile.
std::vector<std::string> ScriptedPeer::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::string ScriptedPeer::raw() const {
    std::lock_guard lock(m_mutex);
    return m_raw;
}

// ---- programs, SSH and web ------------------------------------------------------------------

void runProgram(const std::vector<std::string>& argv) {
    // execv does not search PATH, so argv[0] must be a full path.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With its input on /dev/null, a program that asks a question gets the end of input and
        // does not hang the test.
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    // Death by a signal, a non-zero status and a failed exec (127) all count as failure.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot run " + argv[0]);
}

namespace {
constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kSshKeygen = "/usr/bin/ssh-keygen";
constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";
} // namespace

void SshServer::newHostKey(const fs::path& dir) {
    fs::create_directories(dir);
    // ssh-keygen asks before overwriting a key, and runProgram() gives it no input to answer with,
    // so the old pair has to go first. Removing a file that is not there is no error.
    fs::remove(dir / "host_ed25519");
    fs::remove(dir / "host_ed25519.pub");
    runProgram({kSshKeygen, "-q", "-t", "ed25519", "-N", "", "-f", (dir / "host_ed25519").string()});
}

SshServer::SshServer(const fs::path& dir, const Options& options) : m_dir(dir) {
    requireProgram(kSshd, "openssh-server");
    requireProgram(kSftpServer, "openssh-sftp-server");
    requireProgram("/usr/bin/unshare", "util-linux");
    fs::create_directories(dir / "client");
    // An existing host key is kept, so a second server on the same folder shows the same identity
    // unless newHostKey() was called in between. The client key and known_hosts are kept in the
    // same way.
    if (!fs::exists(dir / "host_ed25519"))
        newHostKey(dir);
    const fs::path clientKey = dir / "client/id_ed25519";
    if (!fs::exists(clientKey))
        runProgram({kSshKeygen, "-q", "-t", "ed25519", "-N", "", "-f", clientKey.string()});
    if (!fs::exists(dir / "client/known_hosts"))
        writeFile(dir / "client/known_hosts", "");
    // Written anew each time, so the one key that is let in always matches the client's current
    // key.
    fs::copy_file(dir / "client/id_ed25519.pub", dir / "authorized_keys",
                  fs::copy_options::overwrite_existing);
    // session.sh mounts this folder over /etc for SFTP sessions, so files sent to /etc land here
    // and the machine's own stay untouched.
    fs::create_directories(dir / "root/etc");
    // The SFTP server looks its user up in the /etc it sees.
    for (const char* file : {"passwd", "group", "nsswitch.conf"})
        if (fs::exists(fs::path("/etc") / file))
            fs::copy_file(fs::path("/etc") / file, dir / "root/etc" / file,
                          fs::copy_options::overwrite_existing);
    // The shell of every session: commands are recorded, the SFTP server gets the test's /etc.
    std::ostringstream script;
    // sshd puts what the client asked for in SSH_ORIGINAL_COMMAND; for SFTP that is the server's
    // path. That branch enters new user and mount namespaces, so the mount needs no root rights
    // and is seen by this session alone. In "sh -c" the first argument after the command is $0,
    // here the test's etc folder. Since the branch ends in exec, only other commands reach the
    // lines below. Those are recorded but not run: the answer is success, or an error if
    // failing.txt lists them.
    script << "#!/bin/sh\n"
           << "case \"$SSH_ORIGINAL_COMMAND\" in\n"
           << "  *sftp-server*) exec /usr/bin/unshare --map-root-user --mount /bin/sh -c "
           << "'mount --bind \"$0\" /etc && exec " << kSftpServer << "' '" << (dir / "root/etc").string()
           << "' ;;\n"
           << "esac\n"
           << "echo \"$SSH_ORIGINAL_COMMAND\" >> '" << (dir / "commands.txt").string() << "'\n"
           << "if grep -qxF \"$SSH_ORIGINAL_COMMAND\" '" << (dir / "failing.txt").string()
           << "' 2>/dev/null; then echo \"$SSH_ORIGINAL_COMMAND: not permitted\" >&2; exit 1; fi\n"
           << "exit 0\n";
    writeFile(dir / "session.sh", script.str());
    fs::permissions(dir / "session.sh", fs::perms::owner_all);
    // sshd started by root wants its privilege separation folder, which only the system makes.
    if (::geteuid() == 0 && !fs::exists("/run/sshd"))
        fs::create_directories("/run/sshd");

    for (int attempt = 0; attempt < 5 && m_pid < 0; ++attempt) {
        const int port = freePort();
        std::ostringstream config;
        // ForceCommand sends every session, SFTP included, through session.sh. Passwords are off,
        // so only the key in authorized_keys gets in, for root too. StrictModes no stops sshd from
        // rejecting that file over the owner or mode of the folders above it.
        config << "Port " << port << "\n"
               << "ListenAddress 127.0.0.1\n"
               << (options.ipv6 ? "ListenAddress ::1\n" : "") << "HostKey " << (dir / "host_ed25519").string()
               << "\n"
               << "AuthorizedKeysFile " << (dir / "authorized_keys").string() << "\n"
               << "PidFile none\nUsePAM no\nStrictModes no\nPasswordAuthentication no\n"
               << "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
               << "Subsystem sftp " << kSftpServer << "\n"
               << "ForceCommand " << (dir / "session.sh").string() << "\n"
               << "LogLevel QUIET\n";
        // Rewritten for each attempt, since the port is part of the file.
        writeFile(dir / "sshd_config", config.str());
        const std::string configPath = (dir / "sshd_config").string();
        // With -D sshd stays in the foreground, so the pid is the one to wait for and kill.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execl(kSshd, kSshd, "-D", "-e", "-f", configPath.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Allows 150 times 20 ms, about three seconds, and stops early if sshd exits.
        for (int i = 0; i < 150; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) != 0)
                break;
            if (canConnect(port)) {
                m_pid = pid;
                m_port = port;
                break;
            }
            ::usleep(20000);
        }
        if (m_pid < 0 && ::kill(pid, SIGTERM) == 0)
            ::waitpid(pid, nullptr, 0);
    }
    if (m_pid < 0)
        throw std::runtime_error("sshd did not start");
}

SshServer::~SshServer() {
    if (m_pid > 0 && ::kill(m_pid, SIGTERM) == 0)
        ::waitpid(m_pid, nullptr, 0);
}

// SFTP sessions are not in the list, because the script hands over to the SFTP server before it
// records anything.
std::vector<std::string> SshServer::commands() const {
    return fileLines(m_dir / "commands.txt");
}

// session.sh reads the file for each command, so this works while the server runs. The match is on
// the whole line as plain text: listing "init 4" does not make "init 40" fail.
void SshServer::failCommand(const std::string& command) const {
    std::ofstream out(m_dir / "failing.txt", std::ios::app);
    out << command << "\n";
}

std::string SshServer::fingerprint() const {
    // "256 SHA256:... comment (ED25519)": the second word.
    const fs::path out = m_dir / "fingerprint.txt";
    // Goes through a shell for the redirection, because runProgram() throws away the program's
    // output. The file is overwritten each time, so the result follows a new host key.
    const std::string command = std::string(kSshKeygen) + " -l -E sha256 -f '" +
                                (m_dir / "host_ed25519.pub").string() + "' > '" + out.string() + "'";
    runProgram({"/bin/sh", "-c", command});
    std::ifstream in(out);
    std::string bits, fingerprint;
    in >> bits >> fingerprint;
    return fingerprint;
}

WebServer::WebServer(const fs::path& dir, const Options& options)
    : m_record(dir / "web-requests.txt"), m_process([&] {
          // The lambda works from dir and not from m_record, so it does not depend on the order in
          // which the members are initialised.
          requireProgram(kPython, "python3");
          std::vector<std::string> argv{kPython,    std::string(VELMORA_RECEIVER_TESTS) + "/web_server.py",
                                        "--record", (dir / "web-requests.txt").string(),
                                        "--state",  options.state,
                                        "--host",   options.host};
          // Without a user name the password is not passed on either.
          if (!options.user.empty()) {
              argv.insert(argv.end(), {"--user", options.user, "--password", options.password});
          }
          if (options.stall)
              argv.push_back("--stall");
          if (options.garbage)
              argv.push_back("--garbage");
          return argv;
      }()) {
    const std::string line = m_process.readLine(20000);
    if (line.rfind("PORT ", 0) != 0)
        throw std::runtime_error("the web server did not start: " + line);
    m_port = std::stoi(line.substr(5));
}

std::vector<std::string> WebServer::requests() const {
    return fileLines(m_record);
}

// ---- log lines ------------------------------------------------------------------------------

namespace {
// Markers carried in the text of an expected line. The leading control character keeps them apart
// from ordinary log text.
constexpr const char* kAny = "\x01any";
constexpr const char* kPrefix = "\x01prefix:";
} // namespace

// Matches one line that has some text and is not dated; an empty line does not count.
LogLine anyLine() {
    return {kAny, false};
}

// The actual line must go on after the given text; the text alone does not match.
LogLine lineStartingWith(const std::string& text) {
    return {kPrefix + text, false};
}

// Compares line by line and stops at the first difference. "why" must not be null; it is written
// only when the result is false, and its line numbers start at 0.
bool logMatches(const std::vector<LogLine>& actual, const std::vector<LogLine>& expected, std::string* why) {
    auto show = [](const LogLine& l) { return (l.dated ? "dated \"" : "\"") + l.text + "\""; };
    // Runs to the longer length, so that a missing or surplus line is reported as such.
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (i >= actual.size()) {
            *why = "line " + std::to_string(i) + " missing: " + show(expected[i]);
            return false;
        }
        if (i >= expected.size()) {
            *why = "line " + std::to_string(i) + " not expected: " + show(actual[i]);
            return false;
        }
        const LogLine& want = expected[i];
        const LogLine& got = actual[i];
        bool ok;
        // The prefix marker is 8 characters long, so for the prefix "FTP " want.text has 12 and
        // the actual line must be longer than 12 - 8 = 4: "FTP ok" matches, "FTP " does not. A
        // prefix match ignores "dated" on both sides; a plain line is compared with LogLine's own
        // ==.
        if (want.text == kAny)
            ok = !got.text.empty() && !got.dated;
        else if (want.text.rfind(kPrefix, 0) == 0)
            ok = got.text.rfind(want.text.substr(std::string(kPrefix).size()), 0) == 0 &&
                 got.text.size() > want.text.size() - std::string(kPrefix).size();
        else
            ok = got == want;
        if (!ok) {
            *why = "line " + std::to_string(i) + ": got " + show(got) + ", expected " + show(want);
            return false;
        }
    }
    return true;
}

// ---- hooks ----------------------------------------------------------------------------------

TransferHooks HookRecorder::hooks() {
    // The hooks hold a pointer to this recorder, so it must stay in place and outlive them.
    // Nothing here locks, so reading the results while hooks may still run on another thread needs
    // care from the caller.
    TransferHooks h;
    h.clearLog = [this] {
        // Clearing empties only the lines. The count tells a test that it happened, and recorded
        // failures stay.
        ++clears;
        lines.clear();
    };
    h.log = [this](const LogLine& l) { lines.push_back(l); };
    h.failure = [this](const std::string& m) { failures.push_back(m); };
    h.repaint = [this] { ++repaints; };
    h.saveSettings = [this] { ++settingsWrites; };
    return h;
}

std::vector<std::string> HookRecorder::texts() const {
    std::vector<std::string> result;
    for (const LogLine& l : lines)
        result.push_back(l.text);
    return result;
}

} // namespace velmora::test
