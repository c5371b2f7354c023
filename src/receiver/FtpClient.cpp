#include "receiver/FtpClient.h"

#include "receiver/TcpConnect.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global set-up belongs before the first handle; call_once keeps clients constructed on
// different threads from running it twice.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* handle(void* p) {
    return static_cast<CURL*>(p);
}

// The escaped text belongs to libcurl's allocator, so it is copied and given back with curl_free.
// A slash inside the segment is escaped too: "a b/c" becomes "a%20b%2Fc". A failed escape gives an
// empty string.
std::string escapeSegment(const std::string& segment) {
    char* escaped = curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size()));
    if (!escaped)
        return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// The data libcurl hands over need not end in a zero byte, so the length is compared before any
// byte is.
bool startsWith(const char* data, size_t size, const char* prefix) {
    const size_t n = std::char_traits<char>::length(prefix);
    return size >= n && std::equal(prefix, prefix + n, data);
}

} // namespace

// One file moving in either direction; reset() prepares a second attempt.
struct FtpClient::Transfer {
    // Download: into the local file (reopened empty for each attempt) or into memory.
    std::string localPath;
    std::FILE* out = nullptr;
    std::string* memory = nullptr;
    bool writeFailed = false;
    // Upload: the bytes to send and how far they went.
    std::string data;
    size_t sent = 0;
    bool upload = false;

    ~Transfer() { closeOut(); }
    // Must run before each attempt: an upload starts again at byte 0, a download drops whatever
    // the attempt before it left behind. False only when the local file cannot be opened.
    bool reset() {
        sent = 0;
        writeFailed = false;
        if (upload)
            return true;
        if (memory) {
            memory->clear();
            return true;
        }
        closeOut();
        out = std::fopen(localPath.c_str(), "wb");
        return out != nullptr;
    }
    // fclose writes out what stdio still buffers, so a full disk may show only here; that is why
    // the result counts. The pointer is cleared even on failure, since the destructor calls this
    // again and a stream must not be closed twice.
    bool closeOut() {
        if (!out)
            return true;
        const bool ok = std::fclose(out) == 0;
        out = nullptr;
        return ok;
    }

    static size_t write(char* ptr, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        if (t->memory) {
            t->memory->append(ptr, bytes);
            return bytes;
        }
        if (std::fwrite(ptr, 1, bytes, t->out) != bytes) {
            // Returning fewer bytes than were offered makes libcurl end the transfer. The flag
            // lets perform report a local file failure instead of a broken connection.
            t->writeFailed = true;
            return 0;
        }
        return bytes;
    }
    // Copies the next piece of data, at most what the buffer takes. With 20 bytes to send and a
    // 16-byte buffer the calls return 16, 4 and then 0, which tells libcurl that the upload is
    // complete.
    static size_t read(char* buffer, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = std::min(size * count, t->data.size() - t->sent);
        t->data.copy(buffer, n, t->sent);
        t->sent += n;
        return n;
    }
};

// libcurl's callbacks, with the signatures libcurl calls them with.
struct FtpCallbacks {
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    // Every reply line of the server; the last complete one is kept for the log.
    static size_t header(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<FtpClient*>(self);
        const size_t bytes = size * count;
        // A chunk need not end where a line ends, so the text is gathered and cut at each newline;
        // an unfinished rest waits for the next chunk.
        c->m_replyPart.append(data, bytes);
        size_t end;
        while ((end = c->m_replyPart.find('\n')) != std::string::npos) {
            std::string line = c->m_replyPart.substr(0, end);
            c->m_replyPart.erase(0, end + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            // libcurl also hands over header lines of its own making (Content-Length ...).
            if (FtpClient::replyCode(line) != 0)
                c->m_lastReply = line.substr(0, 512);
        }
        // Keeps a server that never sends a newline from growing the buffer without limit; the
        // unfinished line is dropped.
        if (c->m_replyPart.size() > 4096)
            c->m_replyPart.clear();
        return bytes;
    }

    // libcurl calls this regularly during a request, so it serves as the clock for cancelling and
    // for the accept wait as well as for reporting. A result other than 0 aborts with
    // CURLE_ABORTED_BY_CALLBACK; m_acceptExpired tells the expired wait from a cancel.
    static int progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow) {
        auto* c = static_cast<FtpClient*>(self);
        if (c->m_cancel && c->m_cancel->load())
            return 1;
        if (c->m_mode == FtpClient::Mode::Active && c->m_commandSentAt && !c->m_dataAccepted &&
            Clock::now() - *c->m_commandSentAt > std::chrono::milliseconds(c->m_timeouts.acceptMs)) {
            c->m_acceptExpired = true;
            return 1;
        }
        if (c->m_onProgress) {
            // Upload counters stay 0 during a download, so any value in them marks the direction.
            const bool up = ulNow > 0 || ulTotal > 0;
            const curl_off_t now = up ? ulNow : dlNow;
            const curl_off_t total = up ? ulTotal : dlTotal;
            if (now > 0)
                c->m_onProgress(static_cast<std::uint64_t>(now),
                                static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
        }
        return 0;
    }

    // The moment the transfer command goes out starts the wait for the receiver to connect back.
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        auto* c = static_cast<FtpClient*>(self);
        if (type == CURLINFO_HEADER_OUT &&
            (startsWith(data, size, "RETR ") || startsWith(data, size, "STOR ")))
            c->m_commandSentAt = Clock::now();
        return 0;
    }

    // The accept purpose marks the socket of a data connection the receiver opened; noting it
    // stops the accept wait in progress, so a long transfer is not cut off by it.
    static int socket(void* self, curl_socket_t, curlsocktype purpose) {
        if (purpose == CURLSOCKTYPE_ACCEPT)
            static_cast<FtpClient*>(self)->m_dataAccepted = true;
        return CURL_SOCKOPT_OK;
    }
};

FtpClient::FtpClient() {
    initCurlOnce();
}

FtpClient::~FtpClient() {
    disconnect();
}

// Call before connect: m_dirUrl keeps the host and port it was built with until connect or
// changeDirectory builds it again.
void FtpClient::setHost(const std::string& host, int port) {
    m_host = host;
    m_port = port;
}

// prepare hands these to libcurl for each request, but only connect checks them for control
// characters.
void FtpClient::setCredentials(const std::string& user, const std::string& password) {
    m_user = user;
    m_password = password;
}

bool FtpClient::hasControlCharacters(const std::string& text) {
    // The unsigned type matters: as a negative char, a UTF-8 byte such as 0xC3 would count as
    // below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

bool FtpClient::isPlainHost(const std::string& given) {
    const std::string host = bareHost(given);
    if (host.empty() || host.size() > 253)
        return false;
    if (host.find(':') != std::string::npos)
        return host.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
}

// "226 Done", "226-Done" and a bare "226" give 226; "2260" and "Content-Length: 5" give 0, which
// is how the header callback tells server replies from other lines.
int FtpClient::replyCode(const std::string& line) {
    if (line.size() < 3 || !(line[0] >= '1' && line[0] <= '5') ||
        !std::isdigit(static_cast<unsigned char>(line[1])) ||
        !std::isdigit(static_cast<unsigned char>(line[2])))
        return 0;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

std::string FtpClient::directoryUrl(const std::string& host, int port, const std::string& dir) {
    std::string path;
    std::istringstream parts(dir);
    for (std::string segment; std::getline(parts, segment, '/');)
        if (!segment.empty())
            path += escapeSegment(segment) + "/";
    // An escaped "/" leading the path makes libcurl start from the server's root folder.
    if (!dir.empty() && dir.front() == '/')
        path = path.empty() ? "%2F/" : "%2F" + path;
    return "ftp://" + urlHost(host) + ":" + std::to_string(port) + "/" + path;
}

// Always returns false, so that a caller can record the failure and return in one statement.
bool FtpClient::fail(Failure failure, std::string error) {
    m_failure = failure;
    m_error = std::move(error);
    return false;
}

void FtpClient::prepare(Mode mode, const std::string& url) {
    CURL* c = handle(m_curl);
    // Resetting keeps the open control connection; only the options start afresh.
    curl_easy_reset(c);
    m_errorBuffer[0] = '\0';
    m_mode = mode;
    m_commandSentAt.reset();
    m_dataAccepted = false;
    m_acceptExpired = false;
    m_replyPart.clear();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_WHATEVER);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, m_timeouts.acceptMs);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (m_timeouts.replyMs + 999) / 1000));
    // A stalled data connection: less than one byte per second for the idle time ends it.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, (m_timeouts.idleMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // "-": offer a data port on the address the control connection uses.
    curl_easy_setopt(c, CURLOPT_FTPPORT, mode == Mode::Passive ? nullptr : "-");
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &FtpCallbacks::header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &FtpCallbacks::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The debug callback only watches for the transfer command; nothing of it is printed.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &FtpCallbacks::debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &FtpCallbacks::socket);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
}

// Decides whether a passive retry makes sense: only failures of the data connection count. An
// abort counts when the accept wait ran out, not when the user cancelled.
bool FtpClient::activeModeFailed(int code) const {
    if (m_mode != Mode::Active)
        return false;
    if (code == CURLE_FTP_PORT_FAILED || code == CURLE_FTP_ACCEPT_FAILED || code == CURLE_FTP_ACCEPT_TIMEOUT)
        return true;
    if (code == CURLE_ABORTED_BY_CALLBACK && m_acceptExpired)
        return true;
    // "425 Can't open data connection" answering RETR or STOR.
    long response = 0;
    curl_easy_getinfo(handle(m_curl), CURLINFO_RESPONSE_CODE, &response);
    return (code == CURLE_FTP_COULDNT_RETR_FILE || code == CURLE_UPLOAD_FAILED) &&
           (response == 425 || replyCode(m_lastReply) == 425);
}

FtpClient::Failure FtpClient::classify(int code, bool connecting) const {
    long response = 0;
    curl_easy_getinfo(handle(m_curl), CURLINFO_RESPONSE_CODE, &response);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return m_acceptExpired ? Failure::TimedOut : Failure::Cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Failure::HostUnknown;
    case CURLE_COULDNT_CONNECT:
        // libcurl says "couldn't connect" for a refused port and for an address that never
        // answered before the connect time ran out; the time tells them apart.
        return m_connectTimedOut ? Failure::NoAnswer : Failure::Refused;
    case CURLE_REMOTE_DISK_FULL:
        return Failure::DiskFull;
    case CURLE_UPLOAD_FAILED:
        return response == 452 || response == 552 || replyCode(m_lastReply) == 452 ||
                       replyCode(m_lastReply) == 552
                   ? Failure::DiskFull
                   : Failure::Broken;
    case CURLE_OPERATION_TIMEDOUT:
        return connecting ? Failure::NoAnswer : Failure::TimedOut;
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return Failure::TimedOut;
    case CURLE_LOGIN_DENIED:
        return Failure::LoginRefused;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return Failure::NotFound;
    case CURLE_FTP_COULDNT_RETR_FILE:
        return response == 550 ? Failure::NotFound : Failure::Broken;
    default:
        return connecting && m_lastReply.empty() ? Failure::NoAnswer : Failure::Broken;
    }
}

bool FtpClient::perform(Mode mode, const std::string& url, Transfer* transfer) {
    prepare(mode, url);
    CURL* c = handle(m_curl);
    if (!transfer) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        // libcurl hands the size it learnt to the body writer as header text; nobody wants it.
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &FtpCallbacks::discard);
    } else if (transfer->upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer->data.size()));
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Transfer::read);
        curl_easy_setopt(c, CURLOPT_READDATA, transfer);
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::write);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, transfer);
    }
    if (m_slist)
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, static_cast<curl_slist*>(m_slist));
    const auto started = std::chrono::steady_clock::now();
    const CURLcode code = curl_easy_perform(c);
    m_connectTimedOut = std::chrono::steady_clock::now() - started >=
                        std::chrono::milliseconds(m_timeouts.connectMs) - std::chrono::milliseconds(50);
    if (code == CURLE_OK) {
        m_failure = Failure::None;
        m_error.clear();
        return true;
    }
    m_lastCode = static_cast<int>(code);
    if (transfer && transfer->writeFailed)
        return fail(Failure::LocalFile, "Cannot write the file " + transfer->localPath);
    // libcurl keeps the first error text of a request, which may be a step it recovered from (it
    // reports a failed look at the local address before it offers a data port another way): its
    // own text for the final code comes first, the details only where they add something.
    std::string error = curl_easy_strerror(code);
    const std::string details = m_errorBuffer;
    if (!details.empty() && details.find("inet_ntop") == std::string::npos && details != error)
        error += ": " + details;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        error = m_acceptExpired ? "the receiver did not open the data connection in time" : "stopped";
    if (!m_lastReply.empty())
        error += " (last reply: " + m_lastReply + ")";
    return fail(classify(code, !m_connected), std::move(error));
}

// At most two attempts, active and then passive. A local file failure, a cancel or an error
// unrelated to the data port ends it after the first, since passive mode would not help there.
bool FtpClient::performWithFallback(const std::string& url, Transfer& transfer) {
    if (!transfer.reset())
        return fail(Failure::LocalFile, "Cannot write the file " + transfer.localPath);
    if (perform(Mode::Active, url, &transfer))
        return true;
    if (m_failure == Failure::LocalFile || m_failure == Failure::Cancelled || !activeModeFailed(m_lastCode))
        return false;
    if (m_onPassive)
        m_onPassive();
    // The abandoned active transfer may still owe a reply on the control connection; a fresh
    // connection (logged in anew) keeps the retry from reading that stale reply as its own.
    curl_easy_cleanup(handle(m_curl));
    m_curl = curl_easy_init();
    if (!m_curl) {
        // The old handle is gone, so the client must count as disconnected; otherwise the next
        // call would pass its check and work on a null handle.
        m_connected = false;
        return fail(Failure::Broken, "libcurl could not start");
    }
    // The failed attempt may have moved some bytes; without this an upload would go on from the
    // middle and a download would keep the earlier part.
    if (!transfer.reset())
        return fail(Failure::LocalFile, "Cannot write the file " + transfer.localPath);
    return perform(Mode::Passive, url, &transfer);
}

// Host and credentials are checked before a handle exists, so bad input never reaches the network.
// On success the log-in folder is the current one.
bool FtpClient::connect() {
    disconnect();
    m_lastReply.clear();
    if (!isPlainHost(m_host))
        return fail(Failure::Refused, "Not a host name or address: " + m_host);
    if (hasControlCharacters(m_user) || hasControlCharacters(m_password))
        return fail(Failure::LoginRefused, "The user name or password holds a control character");
    m_curl = curl_easy_init();
    if (!m_curl)
        return fail(Failure::Broken, "libcurl could not start");
    m_dirUrl = directoryUrl(m_host, m_port, "");
    if (!perform(Mode::Passive, m_dirUrl, nullptr)) {
        const Failure failure = m_failure;
        const std::string error = m_error;
        // Frees the handle of the failed log-in; perform's failure and text are then recorded as
        // the result.
        disconnect();
        return fail(failure, error);
    }
    m_connected = true;
    return true;
}

// dir never builds on the previous folder: "a" and then "b" leads to "b", not "a/b". m_dirUrl
// changes only after the server accepted the folder, so a failure leaves the old one in force.
bool FtpClient::changeDirectory(const std::string& dir) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    const std::string url = directoryUrl(m_host, m_port, dir);
    if (!perform(Mode::Passive, url, nullptr))
        return false;
    m_dirUrl = url;
    return true;
}

bool FtpClient::fetch(const std::string& remoteName, const std::string& localPath) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    Transfer transfer;
    transfer.localPath = localPath;
    bool ok = performWithFallback(m_dirUrl + escapeSegment(remoteName), transfer);
    // The file is closed before success is reported, because the last bytes may fail to reach the
    // disk only then, and before the removal below, because Windows does not delete an open file.
    // An earlier failure keeps its own text.
    if (!transfer.closeOut() && ok)
        ok = fail(Failure::LocalFile, "Cannot write the file " + localPath);
    if (!ok) {
        std::error_code ignored;
        // Only a regular file is removed, and the error_code forms keep both calls from throwing.
        if (std::filesystem::is_regular_file(localPath, ignored))
            std::filesystem::remove(localPath, ignored);
    }
    return ok;
}

// Writes straight into the caller's string, which each attempt empties first; after a failure it
// may hold a partial file.
bool FtpClient::fetchBytes(const std::string& remoteName, std::string& bytes) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    Transfer transfer;
    transfer.memory = &bytes;
    return performWithFallback(m_dirUrl + escapeSegment(remoteName), transfer);
}

bool FtpClient::listFolder(std::string& listing) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    Transfer transfer;
    transfer.memory = &listing;
    // The folder's own URL, ending in "/", asks for its listing.
    return performWithFallback(m_dirUrl, transfer);
}

bool FtpClient::setMode(const std::string& remoteName, unsigned mode) {
    if (hasControlCharacters(remoteName))
        return fail(Failure::Broken, "A file name holds a control character");
    char octal[8];
    std::snprintf(octal, sizeof octal, "%03o", mode & 07777);
    return command(std::string("SITE CHMOD ") + octal + " " + remoteName);
}

// Reads the whole file before the connection is looked at, so an unreadable file is reported as
// LocalFile even when not connected.
bool FtpClient::store(const std::string& localPath, const std::string& remoteName) {
    std::ifstream in(localPath, std::ios::binary);
    if (!in)
        return fail(Failure::LocalFile, "Cannot read the file " + localPath);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail(Failure::LocalFile, "Cannot read the file " + localPath);
    return storeBytes(bytes, remoteName);
}

bool FtpClient::storeBytes(const std::string& bytes, const std::string& remoteName) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    Transfer transfer;
    transfer.upload = true;
    // Holding the whole content lets the passive retry send it again from the start.
    transfer.data = bytes;
    return performWithFallback(m_dirUrl + escapeSegment(remoteName), transfer);
}

std::optional<std::uint64_t> FtpClient::remoteSize(const std::string& remoteName) {
    if (!m_connected) {
        fail(Failure::Broken, "Not connected");
        return std::nullopt;
    }
    if (!perform(Mode::Passive, m_dirUrl + escapeSegment(remoteName), nullptr))
        return std::nullopt;
    // -1 is also what libcurl reports for an unknown size, while 0 is a real answer for an empty
    // file.
    curl_off_t size = -1;
    curl_easy_getinfo(handle(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    if (size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// Takes one or more FTP commands separated by newlines and sends them in order in the current
// folder. A command the server refuses fails the request and is classified as Broken, even when
// the file is simply missing.
bool FtpClient::command(const std::string& line) {
    if (!m_connected)
        return fail(Failure::Broken, "Not connected");
    curl_slist* list = nullptr;
    std::istringstream lines(line);
    for (std::string l; std::getline(lines, l);)
        list = curl_slist_append(list, l.c_str());
    m_slist = list;
    const bool ok = perform(Mode::Passive, m_dirUrl, nullptr);
    // Cleared before the list is freed, or the next perform would hand libcurl freed memory.
    m_slist = nullptr;
    curl_slist_free_all(list);
    return ok;
}

bool FtpClient::rename(const std::string& from, const std::string& to) {
    // A newline separates commands here, so a name holding one would turn into a command of its
    // own.
    if (hasControlCharacters(from) || hasControlCharacters(to))
        return fail(Failure::Broken, "A file name holds a control character");
    // RNTO has to follow its RNFR directly on the same connection, so both go out in one request.
    return command("RNFR " + from + "\nRNTO " + to);
}

bool FtpClient::remove(const std::string& remoteName) {
    if (hasControlCharacters(remoteName))
        return fail(Failure::Broken, "A file name holds a control character");
    return command("DELE " + remoteName);
}

// Host, credentials and the last failure stay, so connect can be called again and the error can
// still be read.
void FtpClient::disconnect() {
    if (m_curl) {
        curl_easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
    m_connected = false;
}

} // namespace velmora
