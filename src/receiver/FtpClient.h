#pragma once

#include <functional>
#include <string>

namespace velmora {

// Time limits of the FTP conversation in milliseconds. The defaults are the receiver link's;
// tests shorten them.
struct FtpTimeouts {
    long connectMs = 15000; // reaching the receiver's control port
    long acceptMs = 10000;  // the receiver connecting back for an active-mode data connection
    long replyMs = 60000;   // any one reply on the control connection
};

// The receiver's FTP service through libcurl, one step per call so that a failure can be told
// apart by the step that failed: connect (with log-in), change directory, fetch or store.
//
// Every transfer offers the receiver an active-mode data port first and uses ASCII type. When
// the active data connection cannot be made (refused, or the receiver does not connect back in
// time), that one transfer is tried once more in passive mode and the passive-fallback listener
// hears about it. Directories and file names travel as escaped URL path segments, so no text of
// the user's ever becomes part of an FTP command line; credentials go to libcurl as options.
//
// Line ends: a downloaded file has the receiver's CR LF line ends turned into LF. An uploaded
// file goes out with CR LF line ends whatever it holds locally, so a receiver that keeps bytes as
// they arrive stores exactly a CR LF work file.
//
// No call throws; a failed call returns false and lastError() says what libcurl reported.
class FtpClient {
public:
    enum class Failure { None, Remote, LocalFile };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void setHost(const std::string& host, int port = 21);
    void setCredentials(const std::string& user, const std::string& password);
    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }
    // Called once for each transfer that falls back to passive mode.
    void setPassiveFallbackListener(std::function<void()> listener) { m_onPassive = std::move(listener); }

    // Opens the control connection and logs in. Fails for a host that is no plain host name or
    // address, for credentials holding control characters, and for every refusal of the server.
    bool connect();
    // Makes dir (absolute when it starts with "/", else relative to the log-in folder) the folder
    // of the following transfers, after checking that the server accepts it.
    bool changeDirectory(const std::string& dir);
    // Fetches remoteName of the current folder into localPath, replacing that file. A partial
    // file is removed again when the transfer fails.
    bool fetch(const std::string& remoteName, const std::string& localPath);
    // Stores localPath as remoteName in the current folder (a plain store, no append or resume).
    bool store(const std::string& localPath, const std::string& remoteName);
    // Closes the control connection; harmless when not connected.
    void disconnect();

    bool isConnected() const { return m_connected; }
    // What kind of failure the last call had: the server's side or the local file.
    Failure lastFailure() const { return m_failure; }
    const std::string& lastError() const { return m_error; }

    // "ftp://host:port/" followed by the escaped segments of dir, each ending in "/".
    static std::string directoryUrl(const std::string& host, int port, const std::string& dir);
    // True when the text holds a byte below 0x20 or DEL.
    static bool hasControlCharacters(const std::string& text);
    // Host names and IPv4 addresses only: letters, digits, '.', '-' and '_'.
    static bool isPlainHost(const std::string& host);

private:
    struct Transfer;
    bool perform(bool passive, const std::string& url, Transfer* transfer);
    bool performWithFallback(const std::string& url, Transfer& transfer);
    void prepare(bool passive, const std::string& url);
    bool fail(Failure failure, std::string error);

    void* m_curl = nullptr;
    std::string m_host;
    int m_port = 21;
    std::string m_user;
    std::string m_password;
    std::string m_dirUrl;
    FtpTimeouts m_timeouts;
    std::function<void()> m_onPassive;
    bool m_connected = false;
    Failure m_failure = Failure::None;
    int m_lastCode = 0; // libcurl's code of the last failed perform
    std::string m_error;
    char m_errorBuffer[256] = {};
};

} // namespace velmora
