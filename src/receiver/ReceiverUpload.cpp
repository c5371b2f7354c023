#include "receiver/ReceiverUpload.h"

#include "receiver/ReceiverBackups.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverSteps.h"
#include "receiver/ReceiverTexts.h"
#include "receiver/WebInterface.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace velmora {

namespace {

using Stage = CommandOutcome::Stage;

constexpr int kRestartTries = 3;

void removeLocal(const std::string& path) {
    std::error_code ignored;
    if (!path.empty() && std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read the file " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Cannot read the file " + path);
    return bytes;
}

// Runs a command over the transport with the log lines of the command channel: for a channel
// with a log-in of its own (Telnet) its connection and log-in lines, then the command's line.
CommandOutcome sendCommand(ReceiverTransport& transport, const std::string& command, Msg announce,
                           bool honourStop, const TransferHooks& hooks) {
    const bool ownLogin = transport.commandProtocol() == "Telnet";
    if (ownLogin)
        hooks.line(Msg::linTelnetCon);
    else
        hooks.line(announce);
    hooks.letRepaint();
    return transport.run(command, honourStop, [&](Stage stage) {
        if (!ownLogin)
            return;
        if (stage == Stage::Login) {
            hooks.line(Msg::linTelnetConOK);
            hooks.line(Msg::linTelnetLogin);
        } else {
            hooks.line(Msg::linUserOK);
            hooks.line(announce);
        }
        hooks.letRepaint();
    });
}

// The log lines of a command that did not go through, and its message: what happened, the
// reason below it. Returns the message (empty after Stop); the caller shows it.
std::string reportCommandFailure(const CommandOutcome& t, Msg commandRefused, const TransferHooks& hooks) {
    if (t.fault == ReceiverFault::Stopped) {
        hooks.line(Msg::msgRecStopped);
        return {};
    }
    Msg line = commandRefused;
    std::string message = text(commandRefused);
    switch (t.stage) {
    case Stage::Connect:
        line = Msg::linTelnetNo;
        message = faultMessage(t.fault, Msg::msgErrTelnet);
        if (t.fault == ReceiverFault::Broken)
            message = text(Msg::msgErrTelnet);
        break;
    case Stage::Login:
        line = Msg::linTelnetNoLog;
        message = faultMessage(t.fault, Msg::linTelnetNoLog, Msg::linTelnetNoLog);
        break;
    case Stage::Command:
        if (t.fault == ReceiverFault::TimedOut)
            message += "\n" + text(Msg::msgRecTimeout);
        break;
    case Stage::Done:
        return {};
    }
    // A time-out at the log-in is no refused password: the line says what happened instead.
    if (t.stage == Stage::Login && t.fault != ReceiverFault::LoginRefused)
        hooks.say({message, false});
    else
        hooks.line(line);
    hooks.say({t.reason, false});
    return message;
}

UploadFailure stopFailure(const CommandOutcome& t) {
    if (t.fault == ReceiverFault::Stopped)
        return UploadFailure::Stopped;
    return t.stage == Stage::Connect ? UploadFailure::TelnetConnect
           : t.stage == Stage::Login ? UploadFailure::TelnetLogin
                                     : UploadFailure::StopCommand;
}

class Upload {
public:
    Upload(Kind kind, const ReceiverConnection& connection, const UploadActions& actions,
           const TransferHooks& hooks)
        : m_kind(receiverKindTexts(kind)), m_connection(connection), m_actions(actions), m_hooks(hooks),
          m_transport(makeTransport(connection, hooks)) {}

    UploadResult run(const std::string& workFile) {
        m_result.upload = storeSteps(workFile);
        m_transport->closeFiles();
        if (m_result.stopSent || (m_result.stored && m_connection.restart == RestartMode::Reload))
            restartSteps();
        else if (m_result.stored && m_connection.restart == RestartMode::None)
            m_hooks.line(Msg::linNoRestart);
        return m_result;
    }

private:
    UploadFailure storeSteps(const std::string& workFile) {
        std::string bytes;
        try {
            bytes = readBytes(workFile);
        } catch (const std::exception& e) {
            m_hooks.say({e.what(), false});
            m_hooks.fail(e.what());
            return UploadFailure::WriteFailed;
        }
        // 1. The file transfer must work before anything else happens to the receiver.
        const ReceiverFault open = openReceiverFiles(*m_transport, m_hooks, false);
        if (open == ReceiverFault::Stopped)
            return UploadFailure::Stopped;
        if (open != ReceiverFault::None)
            return UploadFailure::FilesConnect;
        // 2. The folder the receiver reads.
        auto location = locateTuningFile(*m_transport, m_connection, m_kind.remoteFile, m_hooks);
        if (!location)
            return notStored(UploadFailure::Folder);
        m_result.remotePath = location->path;
        removeLeftovers(*m_transport, *location, m_kind.remoteFile, m_hooks);
        // 3. The receiver's current file, kept before anything can change it.
        if (!keepCurrentFile(*location))
            return m_result.upload == UploadFailure::Stopped ? UploadFailure::Stopped : UploadFailure::Backup;
        // 4. Only now the stop: everything it depends on is known to work.
        if (m_connection.stopsReceiver()) {
            const CommandOutcome stop = sendCommand(*m_transport, "init 4", Msg::linCmd4, true, m_hooks);
            m_result.stopSent = stop.sent;
            if (!stop.done()) {
                const std::string message = reportCommandFailure(stop, Msg::linCmd4No, m_hooks);
                if (!message.empty())
                    m_hooks.fail(message);
                return stopFailure(stop);
            }
            m_hooks.line(Msg::linCmd4Yes);
        }
        // 5. Store under a temporary name, check, give it the old file's permissions, rename.
        m_hooks.line(m_kind.sending);
        m_hooks.letRepaint();
        const std::string temporary = remotePath(location->folder, temporaryName(m_kind.remoteFile));
        if (!m_transport->store(temporary, bytes))
            return failedWithTemporary(temporary);
        if (!storedCompletely(*location, temporary, bytes))
            return failedWithTemporary(temporary);
        if (const RemoteEntry* old = location->file(); old && old->mode != 0) {
            if (!m_transport->setMode(temporary, old->mode))
                m_hooks.line(Msg::linModeNotKept);
        }
        if (!m_transport->rename(temporary, location->path))
            return failedWithTemporary(temporary);
        m_result.stored = true;
        m_hooks.line(m_kind.sent);
        m_hooks.letRepaint();
        return UploadFailure::None;
    }

    bool keepCurrentFile(const TuningLocation& location) {
        if (!location.file()) {
            m_hooks.line(Msg::linNoBackup);
            return true;
        }
        std::string current;
        if (!m_transport->fetch(location.path, current)) {
            const ReceiverFault fault = m_transport->fault();
            if (fault == ReceiverFault::Stopped)
                m_result.upload = UploadFailure::Stopped;
            report(fault, m_transport->reason());
            return false;
        }
        try {
            const ReceiverBackups backups(m_actions.backupFolder);
            const std::filesystem::path kept =
                backups.keep(ReceiverBackups::receiverName(m_connection.host, m_connection.filePort()),
                             m_kind.remoteFile, current, std::chrono::system_clock::now());
            m_result.backupPath = kept.string();
            m_hooks.say({text(Msg::linBackup) + kept.string(), false});
            return true;
        } catch (const std::exception& e) {
            report(ReceiverFault::LocalFile, e.what());
            return false;
        }
    }

    // The receiver holds exactly as many bytes as were sent: by its listing, or read back where the
    // listing does not show the file.
    bool storedCompletely(const TuningLocation& location, const std::string& temporary,
                          const std::string& bytes) {
        const std::string name = remoteNameOf(temporary);
        if (auto entries = m_transport->list(location.folder)) {
            for (const RemoteEntry& e : *entries)
                if (e.isFile && e.name == name) {
                    if (e.size == bytes.size())
                        return true;
                    m_shortReason = "the receiver holds " + std::to_string(e.size) + " of " +
                                    std::to_string(bytes.size()) + " bytes sent";
                    return false;
                }
        } else if (m_transport->fault() == ReceiverFault::Stopped) {
            return false;
        }
        std::string back;
        if (!m_transport->fetch(temporary, back))
            return false;
        if (back == bytes)
            return true;
        m_shortReason = "the file read back from the receiver differs from the one sent (" +
                        std::to_string(back.size()) + " of " + std::to_string(bytes.size()) + " bytes)";
        return false;
    }

    UploadFailure failedWithTemporary(const std::string& temporary) {
        const ReceiverFault fault = m_shortReason.empty() ? m_transport->fault() : ReceiverFault::Broken;
        const std::string reason = m_shortReason.empty() ? m_transport->reason() : m_shortReason;
        // A half-stored temporary file is no use to anybody; the transport removes it even after
        // Stop. What it cannot remove now goes at the next connection (removeLeftovers).
        m_transport->remove(temporary);
        report(fault, reason);
        return fault == ReceiverFault::Stopped ? UploadFailure::Stopped : UploadFailure::Store;
    }

    UploadFailure notStored(UploadFailure failure) {
        report(m_transport->fault(), m_transport->reason());
        return m_transport->fault() == ReceiverFault::Stopped ? UploadFailure::Stopped : failure;
    }

    // The lines and the message of a failed file step: not sent, why, the old file kept.
    void report(ReceiverFault fault, const std::string& reason) {
        m_transport->closeFiles();
        if (fault == ReceiverFault::Stopped)
            m_hooks.line(Msg::msgRecStopped);
        m_hooks.line(m_kind.notSent);
        if (fault != ReceiverFault::Stopped)
            m_hooks.say({reason, false});
        m_hooks.line(Msg::msgRecOldKept);
        m_hooks.datedLine(m_transport->endLine());
        if (fault == ReceiverFault::Stopped)
            return;
        const std::string why =
            fault == ReceiverFault::LocalFile ? reason : faultMessage(fault, m_kind.notFound);
        m_hooks.fail(text(m_kind.notSent) + "\n" + why + "\n" + text(Msg::msgRecOldKept));
    }

    // One try of the restart; true when it went through.
    bool restartOnce(std::string& message) {
        if (m_connection.restart == RestartMode::Reload) {
            m_hooks.line(Msg::linReload);
            m_hooks.letRepaint();
            const WebAnswer answer = reloadTransponders(m_connection, m_hooks);
            if (answer.reloaded) {
                m_hooks.line(Msg::linReloadYes);
                return true;
            }
            m_hooks.line(Msg::linReloadNo);
            m_hooks.say({answer.reason, false});
            message = faultMessage(answer.fault, Msg::linReloadNo, Msg::msgRecWebLogin);
            if (answer.fault == ReceiverFault::None || answer.fault == ReceiverFault::Broken)
                message = text(Msg::linReloadNo);
            return false;
        }
        const bool reboot = m_connection.restart == RestartMode::Reboot;
        const Msg announce = reboot ? Msg::linRecRst : Msg::linCmd3;
        // The receiver was stopped; it must come back even when the user pressed Stop, so the
        // restart does not look at the stop flag (its own time limits still hold).
        const CommandOutcome restart =
            sendCommand(*m_transport, reboot ? "init 6" : "init 3", announce, false, m_hooks);
        // Going down closes the line: that is the restart under way, not its failure.
        if (reboot && restart.stage == Stage::Command && restart.closedAfterSent) {
            m_hooks.line(Msg::linRecRestarting);
            m_hooks.line(Msg::linRecRstYes);
            return true;
        }
        if (!restart.done()) {
            message = reportCommandFailure(restart, reboot ? Msg::linRecRstNo : Msg::linCmd3No, m_hooks);
            m_restartFailure = restart.stage == Stage::Connect ? RestartFailure::TelnetConnect
                               : restart.stage == Stage::Login ? RestartFailure::TelnetLogin
                                                               : RestartFailure::RestartCommand;
            return false;
        }
        m_hooks.line(reboot ? Msg::linRecRstYes : Msg::linCmd3Yes);
        return true;
    }

    void restartSteps() {
        std::string message;
        for (int attempt = 1; attempt <= kRestartTries; ++attempt) {
            m_result.restartTries = attempt;
            if (restartOnce(message)) {
                m_result.restart = RestartFailure::None;
                return;
            }
            if (attempt < kRestartTries) {
                m_hooks.line(Msg::linRetry);
                m_hooks.letRepaint();
                std::this_thread::sleep_for(std::chrono::milliseconds(m_connection.restartRetryMs));
            }
        }
        // The plain words: what state the receiver is in and how to bring it back.
        const bool stopped = m_connection.restart != RestartMode::Reload;
        m_result.restart = stopped ? m_restartFailure : RestartFailure::Reload;
        const Msg plain = stopped ? Msg::msgRecStillStopped : Msg::msgRecNotReloaded;
        m_hooks.line(plain);
        m_hooks.fail((message.empty() ? std::string() : message + "\n") + text(plain));
    }

    const ReceiverKindTexts& m_kind;
    const ReceiverConnection& m_connection;
    const UploadActions& m_actions;
    const TransferHooks& m_hooks;
    std::unique_ptr<ReceiverTransport> m_transport;
    UploadResult m_result;
    RestartFailure m_restartFailure = RestartFailure::RestartCommand;
    std::string m_shortReason;
};

} // namespace

UploadResult uploadToReceiver(Kind kind, const ReceiverConnection& connection, const std::string& workFile,
                              const UploadActions& actions, const TransferHooks& hooks) {
    const ReceiverKindTexts& texts = receiverKindTexts(kind);
    UploadResult result;
    hooks.startLog();
    removeLocal(workFile);
    hooks.datedLine(texts.uploadStart);

    if (!connection.credentialsAreSafe()) {
        hooks.say({kTextUnsafeCredentials, false});
        hooks.fail(kTextUnsafeCredentials);
        result.upload = UploadFailure::UnsafeCredentials;
    } else {
        hooks.line(Msg::linWriteXml);
        hooks.letRepaint();
        bool written = true;
        try {
            if (actions.writeTuningFile)
                actions.writeTuningFile(workFile);
        } catch (const std::exception& e) {
            // Nothing reached the receiver yet, so it is neither stopped nor restarted.
            hooks.say({e.what(), false});
            hooks.fail(e.what());
            result.upload = UploadFailure::WriteFailed;
            written = false;
        }
        if (written)
            result = Upload(kind, connection, actions, hooks).run(workFile);
    }
    // The work copy is a full copy of the user's data; it goes once the transfer is over.
    removeLocal(workFile);
    hooks.line(Msg::linSaveIni);
    hooks.writeSettings();
    hooks.datedLine(Msg::linUpEnd);
    return result;
}

} // namespace velmora
