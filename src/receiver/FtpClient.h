#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

// Time limits of the FTP conversation in milliseconds. The defaults are the receiver link's;
// tests shorten them.
struct FtpTimeouts {
    long connectMs = 15000; // reaching the receiver's control port
    // The receiver connecting back for an active-mode data connection, counted from the transfer
    // command (RETR or STOR), not from the receiver's first reply to it.
    long acceptMs = 10000;
    long replyMs = 60000; // any one reply on the control connection
    // A data connection that moves no byte for this long ends the transfer (at least 1 s).
    long idleMs = 30000;
};

// The receiver's FTP service through libcurl, one step per call so that a failure can be told
// apart by the step that failed: connect (with log-in), change directory, fetch, store, size,
// rename, delete.
//
// Every transfer uses binary type (TYPE I): the file on the receiver is byte for byte what the
// editor saved, and a download is byte for byte what the receiver holds. Each transfer offers an
// active-mode data port first; when the receiver answers 425, refuses it, or does not connect back
// within the accept time, that one transfer is tried once more in passive mode and the
// passive-fallback listener hears about it. Directories and file names travel as escaped URL path
// segments, so no text of the user's ever becomes part of an FTP command line; credentials go to
// libcurl as options.
//
// No call throws; a failed call returns false, lastFailure() says what kind of failure it was and
// lastError() what libcurl and the receiver's last reply said.
class FtpClient {
public:
    enum class Failure {
        None,
        HostUnknown,  // the host name does not resolve
        Refused,      // nothing accepts connections at the address and port
        NoAnswer,     // no answer within the connect or reply time while connecting
        LoginRefused, // the receiver refused the user name or the password
        NotFound,     // folder or file not there (or not allowed)
        DiskFull,     // the receiver has no room for the file (452, 552)
        Broken,       // the connection broke off or the receiver answered with an error
        TimedOut,     // a reply or the data did not come within its time
        Cancelled,    // the cancel flag was set
        LocalFile,    // a local file could not be read or written
    };
    // Bytes moved so far and the whole size when known (0 when not).
    using ProgressListener = std::function<void(std::uint64_t done, std::uint64_t total)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void setHost(const std::string& host, int port = 21);
    void setCredentials(const std::string& user, const std::string& password);
    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }
    // Called once for each transfer that falls back to passive mode.
    void setPassiveFallbackListener(std::function<void()> listener) { m_onPassive = std::move(listener); }
    void setProgressListener(ProgressListener listener) { m_onProgress = std::move(listener); }
    // While the flag is set every call ends as soon as libcurl looks at it (within a second).
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }

    // Opens the control connection and logs in. Fails for a host that is no plain host name or
    // address, for credentials holding control characters, and for every refusal of the server.
    bool connect();
    // Makes dir (absolute when it starts with "/", else relative to the log-in folder) the folder
    // of the following transfers, after checking that the server accepts it.
    bool changeDirectory(const std::string& dir);
    // Fetches remoteName of the current folder into localPath, replacing that file. A partial
    // file is removed again when the transfer fails.
    bool fetch(const std::string& remoteName, const std::string& localPath);
    // Fetches remoteName into memory.
    bool fetchBytes(const std::string& remoteName, std::string& bytes);
    // The long listing (LIST) of the current folder.
    bool listFolder(std::string& listing);
    // Sets the permission bits of remoteName (SITE CHMOD).
    bool setMode(const std::string& remoteName, unsigned mode);
    // Stores localPath as remoteName in the current folder (a plain store, no append or resume).
    bool store(const std::string& localPath, const std::string& remoteName);
    bool storeBytes(const std::string& bytes, const std::string& remoteName);
    // The size the receiver reports for remoteName (SIZE); nothing when it does not say.
    std::optional<std::uint64_t> remoteSize(const std::string& remoteName);
    // Renames from to to in the current folder, replacing to. Both names are the program's own
    // file names, never text of the user's: they go into the command lines as they are.
    bool rename(const std::string& from, const std::string& to);
    bool remove(const std::string& remoteName);
    // Closes the control connection; harmless when not connected.
    void disconnect();

    bool isConnected() const { return m_connected; }
    Failure lastFailure() const { return m_failure; }
    // libcurl's error text and the receiver's last reply line, for the log.
    const std::string& lastError() const { return m_error; }
    // The receiver's last reply line on the control connection (CR LF taken off).
    const std::string& lastReply() const { return m_lastReply; }

    // "ftp://host:port/" followed by the escaped segments of dir, each ending in "/"; an IPv6
    // address in brackets.
    static std::string directoryUrl(const std::string& host, int port, const std::string& dir);
    // True when the text holds a byte below 0x20 or DEL.
    static bool hasControlCharacters(const std::string& text);
    // Host names, IPv4 addresses (letters, digits, '.', '-' and '_') and IPv6 addresses (hex
    // digits and ':', with or without brackets).
    static bool isPlainHost(const std::string& host);
    // The three-digit code at the start of a reply line, 0 when there is none.
    static int replyCode(const std::string& line);

private:
    struct Transfer;
    enum class Mode { Active, Passive };
    bool perform(Mode mode, const std::string& url, Transfer* transfer);
    bool performWithFallback(const std::string& url, Transfer& transfer);
    bool command(const std::string& line);
    void prepare(Mode mode, const std::string& url);
    bool fail(Failure failure, std::string error);
    Failure classify(int code, bool connecting) const;
    bool activeModeFailed(int code) const;

    friend struct FtpCallbacks; // libcurl's callbacks, typed as libcurl wants them

    void* m_curl = nullptr;
    std::string m_host;
    int m_port = 21;
    std::string m_user;
    std::string m_password;
    std::string m_dirUrl;
    FtpTimeouts m_timeouts;
    std::function<void()> m_onPassive;
    ProgressListener m_onProgress;
    const std::atomic<bool>* m_cancel = nullptr;
    bool m_connected = false;
    Failure m_failure = Failure::None;
    int m_lastCode = 0;             // libcurl's code of the last failed perform
    bool m_connectTimedOut = false; // the last perform took the whole connect time
    std::string m_error;
    std::string m_lastReply;
    std::string m_replyPart; // a reply line not yet complete
    char m_errorBuffer[256] = {};
    // The active-mode accept wait of the running transfer.
    Mode m_mode = Mode::Active;
    std::optional<std::chrono::steady_clock::time_point> m_commandSentAt;
    bool m_dataAccepted = false;
    bool m_acceptExpired = false;
    void* m_slist = nullptr; // command lines of the running request
};

} // namespace velmora
