#include "receiver/FtpTelnetTransport.h"

#include "receiver/ReceiverTexts.h"
#include "receiver/TelnetSession.h"

namespace velmora {

FtpTelnetTransport::FtpTelnetTransport(const ReceiverConnection& connection, const TransferHooks& hooks)
    : m_connection(connection), m_hooks(hooks) {}

bool FtpTelnetTransport::ftpFailed() {
    return failed(faultOf(m_ftp.lastFailure()), m_ftp.lastError());
}

bool FtpTelnetTransport::openFiles() {
    m_ftp.setHost(m_connection.host, m_connection.ftpPort);
    m_ftp.setCredentials(m_connection.user, m_connection.password);
    m_ftp.setTimeouts(m_connection.ftpTimeouts);
    m_ftp.setPassiveFallbackListener([this] { m_hooks.say({kTextPassiveRetry, false}); });
    m_ftp.setCancelFlag(m_hooks.stop);
    if (m_hooks.progress)
        m_ftp.setProgressListener(m_hooks.progress);
    m_folder.clear();
    if (!m_ftp.connect())
        return ftpFailed();
    succeeded();
    return true;
}

bool FtpTelnetTransport::enter(const std::string& folder) {
    if (folder == m_folder && m_ftp.isConnected())
        return true;
    if (!m_ftp.changeDirectory(folder)) {
        m_folder.clear();
        const ReceiverFault fault = faultOf(m_ftp.lastFailure());
        return failed(fault == ReceiverFault::FileMissing ? ReceiverFault::FolderMissing : fault,
                      m_ftp.lastError());
    }
    m_folder = folder;
    return true;
}

std::optional<std::vector<RemoteEntry>> FtpTelnetTransport::list(const std::string& folder) {
    std::string listing;
    if (!enter(folder))
        return std::nullopt;
    if (!m_ftp.listFolder(listing)) {
        ftpFailed();
        return std::nullopt;
    }
    succeeded();
    return parseLongListing(listing);
}

bool FtpTelnetTransport::fetch(const std::string& path, std::string& bytes) {
    if (!enter(remoteFolderOf(path)))
        return false;
    if (!m_ftp.fetchBytes(remoteNameOf(path), bytes))
        return ftpFailed();
    succeeded();
    return true;
}

bool FtpTelnetTransport::store(const std::string& path, const std::string& bytes) {
    if (!enter(remoteFolderOf(path)))
        return false;
    if (!m_ftp.storeBytes(bytes, remoteNameOf(path)))
        return ftpFailed();
    succeeded();
    return true;
}

bool FtpTelnetTransport::rename(const std::string& from, const std::string& to) {
    if (!enter(remoteFolderOf(from)))
        return false;
    if (!m_ftp.rename(remoteNameOf(from), remoteNameOf(to)))
        return ftpFailed();
    succeeded();
    return true;
}

bool FtpTelnetTransport::remove(const std::string& path) {
    // Removing a half-stored file must work even after Stop.
    m_ftp.setCancelFlag(nullptr);
    bool ok = m_ftp.isConnected() && enter(remoteFolderOf(path)) && m_ftp.remove(remoteNameOf(path));
    if (!ok && m_ftp.connect()) { // the line may have broken with the store
        m_folder.clear();
        ok = enter(remoteFolderOf(path)) && m_ftp.remove(remoteNameOf(path));
    }
    m_ftp.setCancelFlag(m_hooks.stop);
    if (!ok)
        return ftpFailed();
    succeeded();
    return true;
}

bool FtpTelnetTransport::setMode(const std::string& path, unsigned mode) {
    if (!enter(remoteFolderOf(path)))
        return false;
    if (!m_ftp.setMode(remoteNameOf(path), mode))
        return ftpFailed();
    succeeded();
    return true;
}

// One Telnet conversation: connect, log in, send command and wait for the shell prompt again.
// Receivers without a root password go from the user name straight to the shell prompt; then no
// password is sent. A log-in prompt again, or a closed line, after the user name or password is a
// refused log-in.
CommandOutcome FtpTelnetTransport::run(const std::string& command, bool honourStop,
                                       const std::function<void(CommandOutcome::Stage)>& reached) {
    using Stage = CommandOutcome::Stage;
    TelnetSession telnet;
    telnet.setTimeouts(m_connection.telnetTimeouts);
    telnet.setCancelFlag(honourStop ? m_hooks.stop : nullptr);
    CommandOutcome out;
    auto failedAt = [&](Stage stage, ReceiverFault fault) {
        out.stage = stage;
        out.fault = fault;
        out.reason = telnet.lastError();
        return out;
    };
    if (!telnet.connect(m_connection.host, m_connection.telnetPort))
        return failedAt(Stage::Connect, faultOf(telnet.lastFailure()));
    reached(Stage::Login);
    if (!telnet.waitFor("login:"))
        return failedAt(Stage::Login, faultOf(telnet.lastFailure()));
    if (!telnet.sendLine(m_connection.user))
        return failedAt(Stage::Login, faultOf(telnet.lastFailure()));
    // Refused: a new log-in prompt, or the line closed. Anything else keeps its own fault.
    auto loginFault = [&](int answer) {
        if (answer == 2 || telnet.lastFailure() == TelnetSession::Failure::Closed) {
            out.stage = Stage::Login;
            out.fault = ReceiverFault::LoginRefused;
            out.reason = answer == 2 ? "the receiver asked for the log-in again" : telnet.lastError();
            return out;
        }
        return failedAt(Stage::Login, faultOf(telnet.lastFailure()));
    };
    int answer = telnet.waitForAny({"Password:", "#", "login:"});
    if (answer < 0 || answer == 2)
        return loginFault(answer);
    if (answer == 0) {
        if (!telnet.sendSecretLine(m_connection.password))
            return failedAt(Stage::Login, faultOf(telnet.lastFailure()));
        answer = telnet.waitForAny({"Password:", "#", "login:"});
        if (answer != 1)
            return loginFault(answer == 0 ? 2 : answer);
    }
    reached(Stage::Command);
    if (!telnet.sendLine(command))
        return failedAt(Stage::Command, faultOf(telnet.lastFailure()));
    out.sent = true;
    if (!telnet.waitFor("#")) {
        out.closedAfterSent = telnet.lastFailure() == TelnetSession::Failure::Closed;
        return failedAt(Stage::Command, faultOf(telnet.lastFailure()));
    }
    return out; // the session's end closes the line and drops unread text
}

} // namespace velmora
