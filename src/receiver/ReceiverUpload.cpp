#include "receiver/ReceiverUpload.h"

#include "receiver/ReceiverBackups.h"
#include "receiver/ReceiverFault.h"
#include "receiver/ReceiverFtp.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora {

namespace {

enum class TelnetStage { Done, Connect, Login, Command };

struct TelnetOutcome {
    TelnetStage stage = TelnetStage::Done;
    ReceiverFault fault = ReceiverFault::None;
    std::string reason;
    bool commandSent = false;
    bool closedAfterCommand = false; // the receiver hung up after the command instead of prompting
};

// One Telnet conversation: connect, log in, send command and wait for the shell prompt again.
// afterConnect and afterLogin announce the next stage. Receivers without a root password go from
// the user name straight to the shell prompt; then no password is sent. A log-in prompt again, or a
// closed line, after the user name or password is a refused log-in.
TelnetOutcome telnetCommand(const ReceiverConnection& connection, const std::atomic<bool>* stop,
                            const char* command, const std::function<void()>& afterConnect,
                            const std::function<void()>& afterLogin) {
    TelnetSession telnet;
    telnet.setTimeouts(connection.telnetTimeouts);
    telnet.setCancelFlag(stop);
    TelnetOutcome out;
    auto failed = [&](TelnetStage stage, ReceiverFault fault) {
        out.stage = stage;
        out.fault = fault;
        out.reason = telnet.lastError();
        return out;
    };
    if (!telnet.connect(connection.host, connection.telnetPort))
        return failed(TelnetStage::Connect, faultOf(telnet.lastFailure()));
    afterConnect();
    if (!telnet.waitFor("login:"))
        return failed(TelnetStage::Login, faultOf(telnet.lastFailure()));
    if (!telnet.sendLine(connection.user))
        return failed(TelnetStage::Login, faultOf(telnet.lastFailure()));
    // Refused: a new log-in prompt, or the line closed. Anything else keeps its own fault.
    auto loginFault = [&](int answer) {
        if (answer == 2 || telnet.lastFailure() == TelnetSession::Failure::Closed) {
            out.stage = TelnetStage::Login;
            out.fault = ReceiverFault::LoginRefused;
            out.reason = answer == 2 ? "the receiver asked for the log-in again" : telnet.lastError();
            return out;
        }
        return failed(TelnetStage::Login, faultOf(telnet.lastFailure()));
    };
    int answer = telnet.waitForAny({"Password:", "#", "login:"});
    if (answer < 0 || answer == 2)
        return loginFault(answer);
    if (answer == 0) {
        if (!telnet.sendLine(connection.password))
            return failed(TelnetStage::Login, faultOf(telnet.lastFailure()));
        answer = telnet.waitForAny({"Password:", "#", "login:"});
        if (answer != 1)
            return loginFault(answer == 0 ? 2 : answer);
    }
    afterLogin();
    if (!telnet.sendLine(command))
        return failed(TelnetStage::Command, faultOf(telnet.lastFailure()));
    out.commandSent = true;
    if (!telnet.waitFor("#")) {
        out.closedAfterCommand = telnet.lastFailure() == TelnetSession::Failure::Closed;
        return failed(TelnetStage::Command, faultOf(telnet.lastFailure()));
    }
    return out; // the session's end closes the line and drops unread text
}

// The log lines and message of a Telnet conversation that stopped (the stop before the store and
// the restart after it fail alike): what happened, the reason below it, the message.
void reportTelnetFailure(const TelnetOutcome& t, Msg commandRefused, const TransferHooks& hooks) {
    if (t.fault == ReceiverFault::Stopped) {
        hooks.line(Msg::msgRecStopped);
        return;
    }
    Msg line = commandRefused;
    std::string message = text(commandRefused);
    switch (t.stage) {
    case TelnetStage::Connect:
        line = Msg::linTelnetNo;
        message = t.fault == ReceiverFault::NoAnswer ? text(Msg::msgRecNoAnswer) : text(Msg::msgErrTelnet);
        break;
    case TelnetStage::Login:
        line = Msg::linTelnetNoLog;
        message = faultMessage(t.fault, Msg::linTelnetNoLog, Msg::linTelnetNoLog);
        break;
    case TelnetStage::Command:
        if (t.fault == ReceiverFault::TimedOut)
            message += "\n" + text(Msg::msgRecTimeout);
        break;
    case TelnetStage::Done:
        return;
    }
    // A time-out at the log-in is no refused password: the line says what happened instead.
    if (t.stage == TelnetStage::Login && t.fault != ReceiverFault::LoginRefused)
        hooks.say({message, false});
    else
        hooks.line(line);
    hooks.say({t.reason, false});
    hooks.fail(message);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw std::runtime_error("Cannot read the file " + path);
    return bytes;
}

// The FTP part of the upload, from the connection to the rename; see uploadToReceiver.
class SafeStore {
public:
    SafeStore(const ReceiverKindTexts& kind, const ReceiverConnection& connection,
              const UploadActions& actions, const TransferHooks& hooks, UploadResult& result)
        : m_kind(kind), m_connection(connection), m_actions(actions), m_hooks(hooks), m_result(result) {}

    UploadFailure run(const std::string& workFile) {
        m_hooks.line(Msg::linDownStart);
        const ReceiverFault fault = connectToReceiver(m_ftp, m_connection, m_hooks);
        if (fault == ReceiverFault::Stopped)
            return UploadFailure::Stopped;
        if (fault != ReceiverFault::None)
            return UploadFailure::FtpConnect;
        m_hooks.line(m_kind.sending);
        m_hooks.letRepaint();

        std::string bytes;
        try {
            bytes = readBytes(workFile);
        } catch (const std::exception& e) {
            return failed(ReceiverFault::LocalFile, e.what());
        }
        if (!m_ftp.changeDirectory(m_connection.pathSatellites))
            return failed();
        if (!keepCurrentFile())
            return m_failure;
        const std::string temporary = std::string(m_kind.remoteFile) + ".velmora-new";
        if (!m_ftp.storeBytes(bytes, temporary))
            return failedWithTemporary(temporary);
        if (!storedCompletely(temporary, bytes))
            return failedWithTemporary(temporary);
        if (!m_ftp.rename(temporary, m_kind.remoteFile))
            return failedWithTemporary(temporary);
        m_ftp.disconnect();
        m_result.stored = true;
        m_hooks.line(m_kind.sent);
        m_hooks.letRepaint();
        return UploadFailure::None;
    }

private:
    // Fetches the receiver's current file into the backup folder. A receiver without the file
    // has nothing to lose; any other failure stops the upload before anything is stored.
    bool keepCurrentFile() {
        std::string current;
        if (!m_ftp.fetchBytes(m_kind.remoteFile, current)) {
            if (m_ftp.lastFailure() == FtpClient::Failure::NotFound) {
                m_hooks.line(Msg::linNoBackup);
                return true;
            }
            m_failure = failed();
            return false;
        }
        try {
            const ReceiverBackups backups(m_actions.backupFolder);
            const std::filesystem::path kept =
                backups.keep(ReceiverBackups::receiverName(m_connection.host, m_connection.ftpPort),
                             m_kind.remoteFile, current, std::chrono::system_clock::now());
            m_result.backupPath = kept.string();
            m_hooks.say({text(Msg::linBackup) + kept.string(), false});
            return true;
        } catch (const std::exception& e) {
            m_failure = failed(ReceiverFault::LocalFile, e.what());
            return false;
        }
    }

    // The receiver holds exactly as many bytes as were sent: by SIZE, or read back where the
    // receiver's server does not answer SIZE.
    bool storedCompletely(const std::string& temporary, const std::string& bytes) {
        if (const auto size = m_ftp.remoteSize(temporary)) {
            if (*size == bytes.size())
                return true;
            m_shortReason = "the receiver holds " + std::to_string(*size) + " of " +
                            std::to_string(bytes.size()) + " bytes sent";
            return false;
        }
        if (m_ftp.lastFailure() == FtpClient::Failure::Cancelled)
            return false;
        std::string back;
        if (!m_ftp.fetchBytes(temporary, back))
            return false;
        if (back == bytes)
            return true;
        m_shortReason = "the file read back from the receiver differs from the one sent (" +
                        std::to_string(back.size()) + " of " + std::to_string(bytes.size()) + " bytes)";
        return false;
    }

    UploadFailure failedWithTemporary(const std::string& temporary) {
        const ReceiverFault fault =
            m_shortReason.empty() ? faultOf(m_ftp.lastFailure()) : ReceiverFault::Broken;
        const std::string reason = m_shortReason.empty() ? m_ftp.lastError() : m_shortReason;
        // A half-stored temporary file is no use to anybody. Removing it is a step of its own that
        // must run even after a stop, so it may not look at the stop flag.
        m_ftp.setCancelFlag(nullptr);
        if (!m_ftp.remove(temporary) && m_ftp.connect() && m_ftp.changeDirectory(m_connection.pathSatellites))
            m_ftp.remove(temporary);
        return failed(fault, reason);
    }

    UploadFailure failed() { return failed(faultOf(m_ftp.lastFailure()), m_ftp.lastError()); }

    UploadFailure failed(ReceiverFault fault, const std::string& reason) {
        m_ftp.disconnect();
        if (fault == ReceiverFault::Stopped)
            m_hooks.line(Msg::msgRecStopped);
        m_hooks.line(m_kind.notSent);
        if (fault != ReceiverFault::Stopped)
            m_hooks.say({reason, false});
        m_hooks.line(Msg::msgRecOldKept);
        m_hooks.datedLine(Msg::linDownEnd);
        if (fault == ReceiverFault::Stopped)
            return UploadFailure::Stopped;
        const std::string why =
            fault == ReceiverFault::LocalFile ? reason : faultMessage(fault, m_kind.notFound);
        m_hooks.fail(text(m_kind.notSent) + "\n" + why + "\n" + text(Msg::msgRecOldKept));
        return UploadFailure::Store;
    }

    const ReceiverKindTexts& m_kind;
    const ReceiverConnection& m_connection;
    const UploadActions& m_actions;
    const TransferHooks& m_hooks;
    UploadResult& m_result;
    FtpClient m_ftp;
    UploadFailure m_failure = UploadFailure::Store;
    std::string m_shortReason;
};

UploadFailure stopStoreSteps(const ReceiverKindTexts& kind, const ReceiverConnection& connection,
                             const std::string& workFile, const UploadActions& actions,
                             const TransferHooks& hooks, UploadResult& result, bool& init4Sent) {
    hooks.line(Msg::linTelnetCon);
    hooks.letRepaint();
    const TelnetOutcome stop = telnetCommand(
        connection, hooks.stop, "init 4",
        [&] {
            hooks.line(Msg::linTelnetConOK);
            hooks.line(Msg::linTelnetLogin);
            hooks.letRepaint();
        },
        [&] {
            hooks.line(Msg::linUserOK);
            hooks.line(Msg::linCmd4);
            hooks.letRepaint();
        });
    init4Sent = stop.commandSent;
    if (stop.stage != TelnetStage::Done) {
        reportTelnetFailure(stop, Msg::linCmd4No, hooks);
        if (stop.fault == ReceiverFault::Stopped)
            return UploadFailure::Stopped;
        return stop.stage == TelnetStage::Connect ? UploadFailure::TelnetConnect
               : stop.stage == TelnetStage::Login ? UploadFailure::TelnetLogin
                                                  : UploadFailure::StopCommand;
    }
    hooks.line(Msg::linCmd4Yes);
    return SafeStore(kind, connection, actions, hooks, result).run(workFile);
}

RestartFailure restartSteps(const ReceiverConnection& connection, const TransferHooks& hooks) {
    hooks.line(Msg::linRecRst);
    hooks.letRepaint();
    // The receiver was stopped; it must come back even when the user pressed Stop, so the restart
    // does not look at the stop flag (its own time limits still hold).
    const TelnetOutcome restart = telnetCommand(
        connection, nullptr, "init 6", [] {}, [] {});
    // Going down closes the line: that is the restart under way, not its failure.
    if (restart.stage == TelnetStage::Command && restart.closedAfterCommand) {
        hooks.line(Msg::linRecRestarting);
        hooks.line(Msg::linRecRstYes);
        return RestartFailure::None;
    }
    if (restart.stage != TelnetStage::Done) {
        reportTelnetFailure(restart, Msg::linRecRstNo, hooks);
        return restart.stage == TelnetStage::Connect ? RestartFailure::TelnetConnect
               : restart.stage == TelnetStage::Login ? RestartFailure::TelnetLogin
                                                     : RestartFailure::RestartCommand;
    }
    hooks.line(Msg::linRecRstYes);
    return RestartFailure::None;
}

} // namespace

UploadResult uploadToReceiver(Kind kind, const ReceiverConnection& connection, const std::string& workFile,
                              const UploadActions& actions, const TransferHooks& hooks) {
    const ReceiverKindTexts& texts = receiverKindTexts(kind);
    UploadResult result;
    hooks.startLog();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(workFile, ignored))
        std::filesystem::remove(workFile, ignored);
    hooks.datedLine(texts.uploadStart);

    if (!connection.credentialsAreSafe()) {
        hooks.say({kTextUnsafeCredentials, false});
        hooks.fail(kTextUnsafeCredentials);
        result.upload = UploadFailure::UnsafeCredentials;
    } else {
        hooks.line(Msg::linWriteXml);
        hooks.letRepaint();
        try {
            if (actions.writeTuningFile)
                actions.writeTuningFile(workFile);
        } catch (const std::exception& e) {
            // Nothing reached the receiver yet, so it is neither stopped nor restarted.
            hooks.say({e.what(), false});
            hooks.fail(e.what());
            result.upload = UploadFailure::WriteFailed;
        }
        if (result.upload == UploadFailure::None) {
            bool init4Sent = false;
            result.upload = stopStoreSteps(texts, connection, workFile, actions, hooks, result, init4Sent);
            // As after any failure the receiver is restarted; after a stop only when it was stopped.
            if (result.upload != UploadFailure::Stopped || init4Sent)
                result.restart = restartSteps(connection, hooks);
        }
    }
    hooks.line(Msg::linSaveIni);
    hooks.writeSettings();
    hooks.datedLine(Msg::linUpEnd);
    return result;
}

} // namespace velmora
