/*
 * Reaches a receiver over SSH with two connections: a libssh session that runs commands, and a
 * libcurl handle that moves files over SFTP. Opening the files starts the libssh session first,
 * because its host key check writes the one-key file that libcurl then compares against. The file
 * operations all end in one request function, which sets up the handle anew and turns libcurl's
 * result into a fault and a reason. Running a command reuses the libssh session while it is
 * connected and opens another one otherwise, so commands still work after the file transfer was
 * closed.
 */
#include "receiver/SshTransport.h"

#include "base/Errors.h"
#include "base/PrivateTempFolder.h"
#include "base/ProgramFolder.h"
#include "base/SafeFile.h"
#include "receiver/FtpClient.h"
#include "receiver/TcpConnect.h"
#include "receiver/TelnetSession.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace velmora {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string sshFolderOf(const ReceiverConnection& c) {
    if (!c.sshFolder.empty())
        return c.sshFolder;
    // An unset and an empty HOME are treated alike, and both lead to "/root/.ssh".
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/root") + "/.ssh";
}

std::string escapeSegment(const std::string& segment) {
    // The escape also encodes "/", so a path has to come here segment by segment: "my file.xml"
    // becomes "my%20file.xml". The result belongs to libcurl and is released with curl_free after
    // the copy.
    char* escaped = curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size()));
    if (!escaped)
        return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// What libcurl's callbacks need for one request; it holds pointers to the caller's strings and
// must outlive curl_easy_perform.
struct CurlBody {
    std::string* download = nullptr;
    const std::string* upload = nullptr;
    size_t sent = 0;
    const std::atomic<bool>* stop = nullptr;
    const TransferHooks* hooks = nullptr;

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* b = static_cast<CurlBody*>(self);
        if (b->download)
            b->download->append(data, size * count);
        // The full count is returned even when nobody wants the data; a smaller number would make
        // libcurl end the transfer with a write error.
        return size * count;
    }
    static size_t read(char* buffer, size_t size, size_t count, void* self) {
        auto* b = static_cast<CurlBody*>(self);
        // Hands out no more than what is left: with 10 bytes unsent and room for 4, it gives 4, 4
        // and 2, then 0, which libcurl takes as the end of the data.
        const size_t n = std::min(size * count, b->upload->size() - b->sent);
        b->upload->copy(buffer, n, b->sent);
        b->sent += n;
        return n;
    }
    static int progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow) {
        auto* b = static_cast<CurlBody*>(self);
        // A non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which faultOfCurl
        // turns into Stopped. This is how Stop reaches a running transfer.
        if (b->stop && b->stop->load())
            return 1;
        if (b->hooks && b->hooks->progress) {
            const bool up = b->upload != nullptr;
            const curl_off_t now = up ? ulNow : dlNow;
            const curl_off_t total = up ? ulTotal : dlTotal;
            // Calls before the first byte are not passed on; a total of 0 tells the hook that the
            // size is not known.
            if (now > 0)
                b->hooks->progress(static_cast<std::uint64_t>(now),
                                   static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
        }
        return 0;
    }
};

// Only the key the SSH session checked is good enough for the SFTP connection.
int keyMatch(CURL*, const curl_khkey*, const curl_khkey*, curl_khmatch match, void*) {
    // A key that is missing from the file is rejected just like a different one, and nothing is
    // added to the file. The request then fails as HostKeyChanged.
    return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

ReceiverFault faultOfCurl(CURLcode code, bool connecting) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return ReceiverFault::HostUnknown;
    case CURLE_COULDNT_CONNECT:
        return ReceiverFault::Refused;
    case CURLE_OPERATION_TIMEDOUT:
        return connecting ? ReceiverFault::NoAnswer : ReceiverFault::TimedOut;
    case CURLE_LOGIN_DENIED:
        return ReceiverFault::LoginRefused;
    case CURLE_PEER_FAILED_VERIFICATION:
        return ReceiverFault::HostKeyChanged;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return ReceiverFault::FileMissing;
    case CURLE_REMOTE_DISK_FULL:
        return ReceiverFault::DiskFull;
    case CURLE_ABORTED_BY_CALLBACK:
        return ReceiverFault::Stopped;
    // Failed quote commands (rename, rm, chmod) have no case of their own and end here; the text
    // in reason() tells them apart.
    default:
        return ReceiverFault::Broken;
    }
}

} // namespace

// The libssh session with its socket, and libcurl's handle for the SFTP requests.
struct SshTransport::Session {
    ssh_session ssh = nullptr;
    CURL* curl = nullptr;
    // Kept from one session to the next, since knownHostsFile points into it and libcurl reads
    // that file when it connects.
    std::unique_ptr<PrivateTempFolder> work; // holds the key file libcurl checks against
    std::string knownHostsFile;
    std::string privateKey;
    // Set before the first request and cleared by closeFiles(); sftp() refuses to work without it.
    bool filesOpen = false;

    ~Session() {
        if (curl)
            curl_easy_cleanup(curl);
        closeSsh();
    }
    // Resets the pointer, so that calling it again, or calling it before a session exists, does
    // nothing.
    void closeSsh() {
        if (ssh) {
            ssh_disconnect(ssh);
            ssh_free(ssh);
            ssh = nullptr;
        }
    }
};

SshTransport::SshTransport(const ReceiverConnection& connection, const TransferHooks& hooks)
    : m_connection(connection), m_hooks(hooks), m_session(std::make_unique<Session>()) {
    // libcurl's global setup has to come before the first handle and should run once per process,
    // however many transports are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

SshTransport::~SshTransport() = default;

std::string SshTransport::defaultProgramKnownHosts() {
    return (ProgramFolder::defaultUserStateFolder() / "known_hosts").string();
}

std::string SshTransport::quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        // Inside the quotes of a libcurl quote command a backslash protects these two characters,
        // so a"b is sent as "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string SshTransport::url(const std::string& path) const {
    std::string escaped;
    std::istringstream parts(path);
    // Empty segments fall away, so "/etc//tuxbox" and "/etc/tuxbox" give the same address.
    for (std::string segment; std::getline(parts, segment, '/');)
        if (!segment.empty())
            escaped += "/" + escapeSegment(segment);
    // The closing slash has to survive: libcurl lists an address that ends in "/" and fetches one
    // that does not.
    if (!path.empty() && path.back() == '/')
        escaped += "/";
    return "sftp://" + urlHost(m_connection.host) + ":" + std::to_string(m_connection.sshPort) +
           (escaped.empty() ? "/" : escaped);
}

// Builds a session from the socket to the log-in. On failure no session is left open and fault()
// tells which step failed; on success s.ssh is connected, its host key accepted and the user
// logged in.
bool SshTransport::openSession(bool honourStop) {
    Session& s = *m_session;
    s.closeSsh();
    TcpResult result = TcpResult::Error;
    std::string error;
    // Without honourStop the stop flag is not handed over, so a restart can connect even though
    // the user has pressed Stop.
    const int fd = connectTcp(m_connection.host, m_connection.sshPort, m_connection.telnetTimeouts.connectMs,
                              honourStop ? m_hooks.stop : nullptr, result, error);
    if (fd < 0) {
        const ReceiverFault fault = result == TcpResult::HostUnknown ? ReceiverFault::HostUnknown
                                    : result == TcpResult::Refused   ? ReceiverFault::Refused
                                    : result == TcpResult::NoAnswer  ? ReceiverFault::NoAnswer
                                    : result == TcpResult::Cancelled ? ReceiverFault::Stopped
                                                                     : ReceiverFault::Broken;
        return failed(fault, error);
    }
    // libssh waits on the socket itself.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    s.ssh = ssh_new();
    // The socket still belongs to this method here, so it is closed by hand; once the session has
    // it, closeSsh() does that.
    if (!s.ssh) {
        ::close(fd);
        return failed(ReceiverFault::Broken, "libssh could not start");
    }
    const std::string host = bareHost(m_connection.host);
    const std::string folder = sshFolderOf(m_connection);
    const std::string userKnown = folder + "/known_hosts";
    const std::string programKnown =
        m_connection.programKnownHosts.empty() ? defaultProgramKnownHosts() : m_connection.programKnownHosts;
    const unsigned port = static_cast<unsigned>(m_connection.sshPort);
    // libssh takes whole seconds: 2500 ms is rounded up to 3, and anything up to 1000 ms becomes
    // 1, so a short limit never turns into 0.
    const long seconds = std::max(1, (m_connection.telnetTimeouts.waitMs + 999) / 1000);
    const int no = 0;
    socket_t socket = fd;
    // The socket is already connected, but host and port are still needed: libssh looks up the
    // known key by them.
    ssh_options_set(s.ssh, SSH_OPTIONS_HOST, host.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_PORT, &port);
    ssh_options_set(s.ssh, SSH_OPTIONS_USER, m_connection.user.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_SSH_DIR, folder.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_KNOWNHOSTS, userKnown.c_str());
    // The program's own file takes the place of the system-wide one, so keys accepted earlier
    // through this program are found next to those of the user's file.
    ssh_options_set(s.ssh, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, programKnown.c_str());
    ssh_options_set(s.ssh, SSH_OPTIONS_TIMEOUT, &seconds);
    // Keeps libssh from reading the ssh configuration files, which could replace the options set
    // here.
    ssh_options_set(s.ssh, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(s.ssh, SSH_OPTIONS_FD, &socket);
    if (ssh_connect(s.ssh) != SSH_OK) {
        // Copied before closeSsh(), because the error text lives in the session that is freed
        // there.
        const std::string why = ssh_get_error(s.ssh);
        s.closeSsh(); // closes the socket as well
        return failed(ReceiverFault::NoAnswer, "SSH: " + why);
    }
    // The order matters: the password may go out only after the host key was accepted, and the
    // short circuit ensures that.
    if (!checkHostKey() || !authenticate()) {
        s.closeSsh();
        return false;
    }
    return true;
}

// Compares the receiver's key with the known ones, asks the user about a new one, and in the end
// writes the key file for libcurl. A return of true means that s.knownHostsFile holds the key of
// this very session.
bool SshTransport::checkHostKey() {
    Session& s = *m_session;
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(s.ssh, &key) != SSH_OK)
        return failed(ReceiverFault::Broken, "SSH: the receiver showed no host key");
    unsigned char* hash = nullptr;
    size_t length = 0;
    std::string fingerprint;
    // The fingerprint is for people to read in the log and in the question; the decision about a
    // known key is made by ssh_session_is_known_server.
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) == 0) {
        char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
        if (text) {
            fingerprint = text;
            ssh_string_free_char(text);
        }
        ssh_clean_pubkey_hash(&hash);
    }
    const std::string type = ssh_key_type_to_char(ssh_key_type(key));
    ssh_key_free(key);
    const std::string shown = type + " " + fingerprint;

    const ssh_known_hosts_e state = ssh_session_is_known_server(s.ssh);
    switch (state) {
    case SSH_KNOWN_HOSTS_OK:
        break;
    // A changed key, or one of another type than the known one, is refused without asking. The
    // user cannot accept it here; the old entry has to go first.
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        m_hooks.say({text(Msg::linHostKeyShown) + shown, false});
        return failed(ReceiverFault::HostKeyChanged,
                      "SSH: the receiver's host key " + shown + " differs from the one known for it");
    // Either there is no known_hosts file yet or it has no entry for this host; both lead to the
    // question.
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN: {
        m_hooks.say({text(Msg::linHostKeyShown) + shown, false});
        // Without a callback to ask, the answer counts as no.
        if (!m_hooks.acceptHostKey || !m_hooks.acceptHostKey(m_connection.host, fingerprint))
            return failed(ReceiverFault::HostKeyUnknown, "SSH: the host key " + shown + " was not accepted");
        char* entry = nullptr;
        if (ssh_session_export_known_hosts_entry(s.ssh, &entry) != SSH_OK || !entry)
            return failed(ReceiverFault::LocalFile, "SSH: the host key cannot be written down");
        std::string line = entry;
        ssh_string_free_char(entry);
        // An entry must end its line, or the next one appended would run into it.
        if (line.empty() || line.back() != '\n')
            line += '\n';
        const std::string programKnown = m_connection.programKnownHosts.empty()
                                             ? defaultProgramKnownHosts()
                                             : m_connection.programKnownHosts;
        std::error_code ec;
        fs::create_directories(fs::path(programKnown).parent_path(), ec);
        // Appending keeps the entries of other receivers.
        std::ofstream out(programKnown, std::ios::app);
        out << line;
        // Flushed before the test, since a full disk may show only when the buffer is written out.
        out.flush();
        if (!out)
            return failed(ReceiverFault::LocalFile, "Cannot write the file " + programKnown);
        m_hooks.say({text(Msg::linHostKeyAccepted) + programKnown, false});
        break;
    }
    case SSH_KNOWN_HOSTS_ERROR:
    default:
        return failed(ReceiverFault::Broken, std::string("SSH: ") + ssh_get_error(s.ssh));
    }
    // The SFTP connection must meet exactly this key: a known_hosts file holding it alone.
    if (!s.work) {
        try {
            s.work = std::make_unique<PrivateTempFolder>();
        } catch (const std::exception& e) {
            return failed(ReceiverFault::LocalFile, e.what());
        }
    }
    char* entry = nullptr;
    // Exported anew even when the key was already known: this takes the key the receiver has just
    // shown, not a line from the user's file, which may hold several keys for the host.
    if (ssh_session_export_known_hosts_entry(s.ssh, &entry) != SSH_OK || !entry)
        return failed(ReceiverFault::Broken, "SSH: the host key cannot be written down");
    std::string line = entry;
    ssh_string_free_char(entry);
    if (line.empty() || line.back() != '\n')
        line += '\n';
    s.knownHostsFile = (fs::path(s.work->path()) / "known_hosts").string();
    try {
        // Each new session replaces the file, so it never collects a second key.
        writeFileAtomically(s.knownHostsFile, line);
    } catch (const std::exception& e) {
        return failed(ReceiverFault::LocalFile, e.what());
    }
    return true;
}

// Tries the ways to log in one after another, from no password to keyboard-interactive, and stops
// at the first that succeeds.
bool SshTransport::authenticate() {
    Session& s = *m_session;
    // A receiver without a password lets the user in at this point. Otherwise the request makes
    // the server name its methods, which libssh needs for the later tries.
    int rc = ssh_userauth_none(s.ssh, nullptr);
    if (rc == SSH_AUTH_SUCCESS)
        return true;
    if (rc == SSH_AUTH_ERROR)
        return failed(ReceiverFault::Broken, std::string("SSH: ") + ssh_get_error(s.ssh));
    // Tries the ssh agent and the keys in the folder set as SSH_OPTIONS_SSH_DIR; no passphrase is
    // supplied.
    rc = ssh_userauth_publickey_auto(s.ssh, nullptr, nullptr);
    if (rc == SSH_AUTH_SUCCESS)
        return true;
    rc = ssh_userauth_password(s.ssh, nullptr, m_connection.password.c_str());
    if (rc == SSH_AUTH_SUCCESS)
        return true;
    // Servers that take passwords only as keyboard-interactive answers.
    rc = ssh_userauth_kbdint(s.ssh, nullptr, nullptr);
    // SSH_AUTH_INFO means that the server has sent prompts. Each is answered with the password,
    // and a server that keeps asking is given up after four rounds.
    for (int round = 0; rc == SSH_AUTH_INFO && round < 4; ++round) {
        const int prompts = ssh_userauth_kbdint_getnprompts(s.ssh);
        for (int i = 0; i < prompts; ++i)
            ssh_userauth_kbdint_setanswer(s.ssh, static_cast<unsigned>(i), m_connection.password.c_str());
        rc = ssh_userauth_kbdint(s.ssh, nullptr, nullptr);
    }
    if (rc == SSH_AUTH_SUCCESS)
        return true;
    return failed(ReceiverFault::LoginRefused,
                  "SSH: the receiver refused the keys and the password of user " + m_connection.user);
}

bool SshTransport::openFiles() {
    // Drops an older libcurl handle first, so a second call starts with a fresh connection.
    closeFiles();
    // Must come before any SFTP request, because checkHostKey() writes the key file that sftp()
    // names to libcurl.
    if (!openSession(true))
        return false;
    Session& s = *m_session;
    // libcurl is given a single key file, so the first one that exists in this order is used.
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const fs::path key = fs::path(sshFolderOf(m_connection)) / name;
        std::error_code ec;
        if (fs::is_regular_file(key, ec)) {
            s.privateKey = key.string();
            break;
        }
    }
    s.curl = curl_easy_init();
    if (!s.curl)
        return failed(ReceiverFault::Broken, "libcurl could not start");
    // Set before the trial request, which sftp() would otherwise refuse as "Not connected".
    s.filesOpen = true;
    // The log-in of the file transfer, on the home folder.
    std::string ignored;
    if (!sftp(url("/"), &ignored, nullptr, {})) {
        const ReceiverFault fault = this->fault();
        const std::string reason = this->reason();
        closeFiles();
        return failed(fault, reason);
    }
    succeeded();
    return true;
}

// Runs one request: a download or listing when download is set, a store when upload is set, or
// just the quote commands. Returns true on success; otherwise fault() and reason() describe the
// failure.
bool SshTransport::sftp(const std::string& address, std::string* download, const std::string* upload,
                        const std::vector<std::string>& quote) {
    Session& s = *m_session;
    if (!s.filesOpen || !s.curl)
        return failed(ReceiverFault::Broken, "Not connected");
    CURL* c = s.curl;
    // Clears the options of the previous request, among them its upload and quote settings, but
    // keeps the open connection for reuse. The options below must therefore be set again each
    // time.
    curl_easy_reset(c);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CurlBody body;
    body.download = download;
    body.upload = upload;
    body.stop = m_hooks.stop;
    body.hooks = &m_hooks;
    const FtpTimeouts& t = m_connection.ftpTimeouts;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "sftp");
    // Keeps libcurl from using signals for its time limits, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_USERNAME, m_connection.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_connection.password.c_str());
    curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES,
                     static_cast<long>(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_AGENT |
                                       CURLSSH_AUTH_KEYBOARD));
    if (!s.privateKey.empty())
        curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, s.privateKey.c_str());
    curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, s.knownHostsFile.c_str());
    curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, &keyMatch);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
    // Rounded up to whole seconds like the SSH limit: 1500 ms becomes 2, and the least is 1.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (t.replyMs + 999) / 1000));
    // Less than one byte per second over the idle time ends the request as timed out; a slow
    // transfer that still moves goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, (t.idleMs + 999) / 1000));
    // libcurl calls the progress function only with this switched off, and without those calls
    // Stop would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlBody::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &body);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlBody::write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_slist* list = nullptr;
    for (const std::string& q : quote)
        list = curl_slist_append(list, q.c_str());
    if (list) {
        curl_easy_setopt(c, CURLOPT_QUOTE, list);
        // The address is just the folder to connect to, so its listing is not fetched along with
        // the commands.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    // Tests the pointer, not the length: an empty string is still an upload and stores an empty
    // file.
    if (upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->size()));
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &CurlBody::read);
        curl_easy_setopt(c, CURLOPT_READDATA, &body);
    }
    const CURLcode code = curl_easy_perform(c);
    // libcurl does not copy the list, so it may be freed only after the request has ended.
    if (list)
        curl_slist_free_all(list);
    if (code == CURLE_OK) {
        succeeded();
        return true;
    }
    std::string error = curl_easy_strerror(code);
    // The buffer holds the detail for this request, if there is one; it is left out when it just
    // repeats the general text.
    if (errorBuffer[0] && error != errorBuffer)
        error += std::string(": ") + errorBuffer;
    return failed(faultOfCurl(code, false), "SFTP: " + error);
}

std::optional<std::vector<RemoteEntry>> SshTransport::list(const std::string& folder) {
    std::string listing;
    std::string dir = folder;
    // Without the slash libcurl would try to fetch the folder as a file.
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    if (!sftp(url(dir), &listing, nullptr, {})) {
        // libcurl has one code for whatever is missing; as a folder was asked for, the fault is
        // named after it.
        if (fault() == ReceiverFault::FileMissing)
            failed(ReceiverFault::FolderMissing, reason());
        return std::nullopt;
    }
    return parseLongListing(listing);
}

// Clears bytes first; after a failure they may hold the part that had arrived.
bool SshTransport::fetch(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (sftp(url(path), &bytes, nullptr, {}))
        return true;
    // A missing folder is told apart from a missing file.
    if (fault() == ReceiverFault::FileMissing) {
        // Kept because the folder request below overwrites fault() and reason(), or clears them
        // when it succeeds.
        const ReceiverFault fileFault = fault();
        const std::string why = reason();
        std::string ignored;
        // Only a folder that is missing too changes the answer; if this request fails for another
        // reason, the file counts as missing.
        if (!sftp(url(remoteFolderOf(path)), &ignored, nullptr, {}) && fault() == ReceiverFault::FileMissing)
            return failed(ReceiverFault::FolderMissing, why);
        return failed(fileFault, why);
    }
    return false;
}

bool SshTransport::store(const std::string& path, const std::string& bytes) {
    return sftp(url(path), nullptr, &bytes, {});
}

bool SshTransport::quoteCommand(const std::string& folder, const std::string& command) {
    // The command is a line of text, so a line break inside a name must not get into it.
    if (FtpClient::hasControlCharacters(command))
        return failed(ReceiverFault::Broken, "A file name holds a control character");
    return sftp(url(folder), nullptr, nullptr, {command});
}

bool SshTransport::rename(const std::string& from, const std::string& to) {
    // SFTP servers of version 3 refuse to rename over a file: the old one steps aside first and
    // comes back when the new one cannot take its place.
    const std::string folder = remoteFolderOf(to);
    // Stays in the same folder: "satellites.xml" steps aside as "satellites.xml.velmora-old".
    const std::string aside = remotePath(folder, remoteNameOf(to) + ".velmora-old");
    bool moved = false;
    // If the listing fails, the target counts as absent and the plain rename below is tried.
    if (auto entries = list(folder)) {
        for (const RemoteEntry& e : *entries)
            if (e.name == remoteNameOf(to))
                moved = true;
    }
    if (moved && !quoteCommand(folder, "rename " + quoted(to) + " " + quoted(aside)))
        return false;
    if (!quoteCommand(folder, "rename " + quoted(from) + " " + quoted(to))) {
        // Saved first, since the command that moves the old file back sets a fault of its own; the
        // caller should hear why the new file could not take its place.
        const ReceiverFault fault = this->fault();
        const std::string why = reason();
        if (moved)
            quoteCommand(folder, "rename " + quoted(aside) + " " + quoted(to));
        return failed(fault, why);
    }
    // The result is not looked at: the new file already has its name, so a leftover old copy does
    // not make the rename fail.
    if (moved)
        quoteCommand(folder, "rm " + quoted(aside));
    // Wipes a fault that the removal just above may have left.
    succeeded();
    return true;
}

bool SshTransport::remove(const std::string& path) {
    return quoteCommand(remoteFolderOf(path), "rm " + quoted(path));
}

bool SshTransport::setMode(const std::string& path, unsigned mode) {
    char octal[8];
    // The mask keeps the permission and special bits, at most "7777", so the text fits the buffer;
    // 0644 is sent as "644".
    std::snprintf(octal, sizeof octal, "%o", mode & 07777);
    return quoteCommand(remoteFolderOf(path), std::string("chmod ") + octal + " " + quoted(path));
}

// Ends the libcurl side alone; the libssh session stays open for run().
void SshTransport::closeFiles() {
    Session& s = *m_session;
    if (s.curl) {
        curl_easy_cleanup(s.curl);
        s.curl = nullptr;
    }
    s.filesOpen = false;
}

// Runs a command in a channel of its own and waits for its end. It returns Done only for exit
// status 0; otherwise the outcome carries the stage, fault and reason.
CommandOutcome SshTransport::run(const std::string& command, bool honourStop,
                                 const std::function<void(CommandOutcome::Stage)>& reached) {
    using Stage = CommandOutcome::Stage;
    CommandOutcome out;
    Session& s = *m_session;
    // Takes fault and reason from the transport, so failed() has to be called before it. What
    // out.sent and out.closedAfterSent already hold is kept.
    auto failedAt = [&](Stage stage) {
        out.stage = stage;
        out.fault = fault();
        out.reason = reason();
        return out;
    };
    // The session of the file transfer, or a new one when it is gone (a long store, a restart).
    if (!s.ssh || !ssh_is_connected(s.ssh)) {
        // A refused log-in counts as the Login stage; anything else that stops openSession(), the
        // host key included, counts as Connect.
        if (!openSession(honourStop))
            return failedAt(fault() == ReceiverFault::LoginRefused ? Stage::Login : Stage::Connect);
    }
    // Both stages are reported together, because the session is already logged in at this point.
    reached(Stage::Login);
    reached(Stage::Command);
    ssh_channel channel = ssh_channel_new(s.ssh);
    if (!channel || ssh_channel_open_session(channel) != SSH_OK) {
        if (channel)
            ssh_channel_free(channel);
        failed(ReceiverFault::Broken, std::string("SSH: ") + ssh_get_error(s.ssh));
        return failedAt(Stage::Command);
    }
    if (ssh_channel_request_exec(channel, command.c_str()) != SSH_OK) {
        failed(ReceiverFault::Broken, std::string("SSH: ") + ssh_get_error(s.ssh));
        ssh_channel_free(channel);
        return failedAt(Stage::Command);
    }
    // Set once the server has taken the request and kept through later failures: the upload
    // restarts the receiver when "init 4" was sent, even if no clean end came back.
    out.sent = true;
    // Read what the command says until it ends; the last line tells why it failed.
    std::string said;
    // The limit is for the whole command, not for each pause; output does not extend it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_connection.telnetTimeouts.waitMs);
    bool closed = false;
    while (!ssh_channel_is_eof(channel)) {
        if (honourStop && m_hooks.stopRequested()) {
            failed(ReceiverFault::Stopped, "stopped");
            ssh_channel_close(channel);
            ssh_channel_free(channel);
            return failedAt(Stage::Command);
        }
        if (Clock::now() > deadline) {
            failed(ReceiverFault::TimedOut, "no answer to \"" + command + "\" in time");
            ssh_channel_close(channel);
            ssh_channel_free(channel);
            return failedAt(Stage::Command);
        }
        char buffer[1024];
        // Waits at most 100 ms at a time, so that Stop and the deadline are looked at about ten
        // times a second.
        const int n = ssh_channel_read_timeout(channel, buffer, sizeof buffer, 0, 100);
        if (n == SSH_ERROR) {
            closed = true;
            break;
        }
        if (n > 0) {
            said.append(buffer, static_cast<size_t>(n));
            // Keeps just the end of the output: at 5000 bytes the first 904 go, as the reason is
            // taken from the last line.
            if (said.size() > 4096)
                said.erase(0, said.size() - 4096);
        }
        ssh_channel_read_timeout(channel, buffer, sizeof buffer, 1, 0); // stderr, dropped
    }
    // Asked for before the channel is freed. A command that ended without a status gives -1 and so
    // counts as failed below.
    const int status = closed ? -1 : ssh_channel_get_exit_status(channel);
    ssh_channel_close(channel);
    ssh_channel_free(channel);
    // A lost connection is marked apart from a failed command, because the upload takes it as
    // success after "init 6", where the receiver goes down by itself.
    if (closed || !ssh_is_connected(s.ssh)) {
        out.closedAfterSent = true;
        failed(ReceiverFault::Broken, "SSH: the receiver closed the connection");
        return failedAt(Stage::Command);
    }
    if (status != 0) {
        std::string last = TelnetSession::withoutControlSequences(said);
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r' || last.back() == ' '))
            last.pop_back();
        // Cuts out the last line: in "checking\nnot found" the break is at 8, so the text from 9
        // on, "not found", remains. Without a break the whole text is used.
        last = last.substr(last.find_last_of('\n') == std::string::npos ? 0 : last.find_last_of('\n') + 1);
        failed(ReceiverFault::Broken, "SSH: \"" + command + "\" ended with status " + std::to_string(status) +
                                          (last.empty() ? "" : ": " + last.substr(0, 200)));
        return failedAt(Stage::Command);
    }
    succeeded();
    return out;
}

} // namespace velmora
