#include "receiver/FtpClient.h"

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

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* handle(void* p) {
    return static_cast<CURL*>(p);
}

std::string escapeSegment(const std::string& segment) {
    char* escaped = curl_easy_escape(nullptr, segment.data(), static_cast<int>(segment.size()));
    if (!escaped)
        return {};
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

// The data connection could not be made in active mode: the receiver refused to connect back,
// or did not connect back within the accept time.
bool isActiveModeFailure(CURLcode code) {
    return code == CURLE_FTP_PORT_FAILED || code == CURLE_FTP_ACCEPT_FAILED ||
           code == CURLE_FTP_ACCEPT_TIMEOUT;
}

} // namespace

// One file moving in either direction; reset() prepares a second attempt.
struct FtpClient::Transfer {
    // Download: the local file, reopened empty for each attempt.
    std::string localPath;
    std::FILE* out = nullptr;
    bool writeFailed = false;
    // Upload: the bytes to send and how far they went.
    std::string data;
    size_t sent = 0;
    bool upload = false;

    ~Transfer() { closeOut(); }
    bool reset() {
        sent = 0;
        writeFailed = false;
        if (upload)
            return true;
        closeOut();
        out = std::fopen(localPath.c_str(), "wb");
        return out != nullptr;
    }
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
        if (std::fwrite(ptr, 1, bytes, t->out) != bytes) {
            t->writeFailed = true;
            return 0;
        }
        return bytes;
    }
    static size_t read(char* buffer, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = std::min(size * count, t->data.size() - t->sent);
        t->data.copy(buffer, n, t->sent);
        t->sent += n;
        return n;
    }
};

FtpClient::FtpClient() {
    initCurlOnce();
}

FtpClient::~FtpClient() {
    disconnect();
}

void FtpClient::setHost(const std::string& host, int port) {
    m_host = host;
    m_port = port;
}

void FtpClient::setCredentials(const std::string& user, const std::string& password) {
    m_user = user;
    m_password = password;
}

bool FtpClient::hasControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

bool FtpClient::isPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_'))
            return false;
    return true;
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
    return "ftp://" + host + ":" + std::to_string(port) + "/" + path;
}

bool FtpClient::fail(Failure failure, std::string error) {
    m_failure = failure;
    m_error = std::move(error);
    return false;
}

void FtpClient::prepare(bool passive, const std::string& url) {
    CURL* c = handle(m_curl);
    // Resetting keeps the open control connection; only the options start afresh.
    curl_easy_reset(c);
    m_errorBuffer[0] = '\0';
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, m_timeouts.acceptMs);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (m_timeouts.replyMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 1L);
    // "-": offer a data port on the address the control connection uses.
    curl_easy_setopt(c, CURLOPT_FTPPORT, passive ? nullptr : "-");
}

bool FtpClient::perform(bool passive, const std::string& url, Transfer* transfer) {
    prepare(passive, url);
    CURL* c = handle(m_curl);
    if (!transfer) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (transfer->upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Transfer::read);
        curl_easy_setopt(c, CURLOPT_READDATA, transfer);
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::write);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, transfer);
    }
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK) {
        m_failure = Failure::None;
        m_error.clear();
        return true;
    }
    if (transfer && transfer->writeFailed)
        return fail(Failure::LocalFile, "Cannot write the file " + transfer->localPath);
    std::string error = m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code);
    m_lastCode = static_cast<int>(code);
    return fail(Failure::Remote, std::move(error));
}

bool FtpClient::performWithFallback(const std::string& url, Transfer& transfer) {
    if (!transfer.reset())
        return fail(Failure::LocalFile, "Cannot write the file " + transfer.localPath);
    if (perform(false, url, &transfer))
        return true;
    if (m_failure != Failure::Remote || !isActiveModeFailure(static_cast<CURLcode>(m_lastCode)))
        return false;
    if (m_onPassive)
        m_onPassive();
    // The abandoned active transfer may still owe a reply on the control connection; a fresh
    // connection (logged in anew) keeps the retry from reading that stale reply as its own.
    curl_easy_cleanup(handle(m_curl));
    m_curl = curl_easy_init();
    if (!m_curl) {
        m_connected = false;
        return fail(Failure::Remote, "libcurl could not start");
    }
    if (!transfer.reset())
        return fail(Failure::LocalFile, "Cannot write the file " + transfer.localPath);
    return perform(true, url, &transfer);
}

bool FtpClient::connect() {
    disconnect();
    if (!isPlainHost(m_host))
        return fail(Failure::Remote, "Not a host name or address: " + m_host);
    if (hasControlCharacters(m_user) || hasControlCharacters(m_password))
        return fail(Failure::Remote, "The user name or password holds a control character");
    m_curl = curl_easy_init();
    if (!m_curl)
        return fail(Failure::Remote, "libcurl could not start");
    m_dirUrl = directoryUrl(m_host, m_port, "");
    if (!perform(false, m_dirUrl, nullptr)) {
        disconnect();
        return false;
    }
    m_connected = true;
    return true;
}

bool FtpClient::changeDirectory(const std::string& dir) {
    if (!m_connected)
        return fail(Failure::Remote, "Not connected");
    const std::string url = directoryUrl(m_host, m_port, dir);
    if (!perform(false, url, nullptr))
        return false;
    m_dirUrl = url;
    return true;
}

bool FtpClient::fetch(const std::string& remoteName, const std::string& localPath) {
    if (!m_connected)
        return fail(Failure::Remote, "Not connected");
    Transfer transfer;
    transfer.localPath = localPath;
    bool ok = performWithFallback(m_dirUrl + escapeSegment(remoteName), transfer);
    if (!transfer.closeOut() && ok)
        ok = fail(Failure::LocalFile, "Cannot write the file " + localPath);
    if (!ok) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(localPath, ignored))
            std::filesystem::remove(localPath, ignored);
    }
    return ok;
}

bool FtpClient::store(const std::string& localPath, const std::string& remoteName) {
    if (!m_connected)
        return fail(Failure::Remote, "Not connected");
    Transfer transfer;
    transfer.upload = true;
    transfer.localPath = localPath;
    {
        std::ifstream in(localPath, std::ios::binary);
        if (!in)
            return fail(Failure::LocalFile, "Cannot read the file " + localPath);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return fail(Failure::LocalFile, "Cannot read the file " + localPath);
        // In ASCII type libcurl sends every LF as CR LF; handing it LF-only lines makes a CR LF
        // file go out exactly as it is instead of with doubled CRs.
        transfer.data.reserve(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
                transfer.data += bytes[i];
    }
    return performWithFallback(m_dirUrl + escapeSegment(remoteName), transfer);
}

void FtpClient::disconnect() {
    if (m_curl) {
        curl_easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
    m_connected = false;
}

} // namespace velmora
