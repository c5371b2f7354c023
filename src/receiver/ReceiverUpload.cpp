#include "receiver/ReceiverUpload.h"

#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"

#include <filesystem>

namespace velmora {

namespace {

enum class TelnetStage { Done, Connect, Login, Command };

// One Telnet conversation: connect, log in, send command and wait for the shell prompt again.
// afterConnect and afterLogin announce the next stage. Receivers without a root password go from
// the user name straight to the shell prompt; then no password is sent.
TelnetStage telnetCommand(const ReceiverConnection& connection, const char* command,
                          const std::function<void()>& afterConnect,
                          const std::function<void()>& afterLogin) {
    TelnetSession telnet;
    telnet.setTimeouts(connection.telnetTimeouts);
    if (!telnet.connect(connection.host, connection.telnetPort))
        return TelnetStage::Connect;
    afterConnect();
    if (!telnet.waitFor("login:") || !telnet.sendLine(connection.user))
        return TelnetStage::Login;
    const int answer = telnet.waitForAny({"Password:", "#"});
    if (answer < 0)
        return TelnetStage::Login;
    if (answer == 0 && (!telnet.sendLine(connection.password) || !telnet.waitFor("#")))
        return TelnetStage::Login;
    afterLogin();
    if (!telnet.sendLine(command) || !telnet.waitFor("#"))
        return TelnetStage::Command;
    return TelnetStage::Done; // the session's end closes the line and drops unread text
}

// The log lines and message of a Telnet conversation that stopped (the stop before the store and
// the restart after it fail alike); false when it went through.
bool reportTelnetFailure(TelnetStage stage, Msg commandRefused, const TransferHooks& hooks) {
    Msg line = commandRefused;
    Msg message = commandRefused;
    switch (stage) {
    case TelnetStage::Connect:
        line = Msg::linTelnetNo;
        message = Msg::msgErrTelnet;
        break;
    case TelnetStage::Login:
        line = message = Msg::linTelnetNoLog;
        break;
    case TelnetStage::Command:
        break;
    case TelnetStage::Done:
        return false;
    }
    hooks.line(line);
    hooks.datedLine(Msg::linUpEnd);
    hooks.fail(text(message));
    return true;
}

UploadFailure stopStoreSteps(const ReceiverKindTexts& kind, const ReceiverConnection& connection,
                             const std::string& workFile, const TransferHooks& hooks, bool& stored) {
    hooks.line(Msg::linTelnetCon);
    hooks.letRepaint();
    const TelnetStage stage = telnetCommand(
        connection, "init 4",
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
    if (reportTelnetFailure(stage, Msg::linCmd4No, hooks))
        return stage == TelnetStage::Connect ? UploadFailure::TelnetConnect
               : stage == TelnetStage::Login ? UploadFailure::TelnetLogin
                                             : UploadFailure::StopCommand;
    hooks.line(Msg::linCmd4Yes);

    FtpClient ftp;
    ftp.setHost(connection.host, connection.ftpPort);
    ftp.setCredentials(connection.user, connection.password);
    ftp.setTimeouts(connection.ftpTimeouts);
    ftp.setPassiveFallbackListener([&hooks] { hooks.say({kTextPassiveRetry, false}); });
    hooks.line(Msg::linDownStart);
    hooks.line(Msg::linFtpConTime);
    hooks.letRepaint();
    if (!ftp.connect()) {
        hooks.datedLine(Msg::linErrFtp);
        hooks.fail(text(Msg::msgErrCon));
        return UploadFailure::FtpConnect;
    }
    hooks.line(Msg::linFtpConOK);
    hooks.line(kind.sending);
    hooks.letRepaint();
    if (!ftp.changeDirectory(connection.pathSatellites) || !ftp.store(workFile, kind.remoteFile)) {
        ftp.disconnect();
        hooks.line(kind.notSent);
        hooks.datedLine(Msg::linDownEnd);
        hooks.fail(text(kind.notSent));
        return UploadFailure::Store;
    }
    ftp.disconnect();
    stored = true;
    hooks.line(kind.sent);
    hooks.letRepaint();
    return UploadFailure::None;
}

RestartFailure restartSteps(const ReceiverConnection& connection, const TransferHooks& hooks) {
    hooks.line(Msg::linRecRst);
    hooks.letRepaint();
    const TelnetStage stage = telnetCommand(
        connection, "init 6", [] {}, [] {});
    if (reportTelnetFailure(stage, Msg::linRecRstNo, hooks))
        return stage == TelnetStage::Connect ? RestartFailure::TelnetConnect
               : stage == TelnetStage::Login ? RestartFailure::TelnetLogin
                                             : RestartFailure::RestartCommand;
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
            result.upload = stopStoreSteps(texts, connection, workFile, hooks, result.stored);
            result.restart = restartSteps(connection, hooks);
        }
    }
    hooks.line(Msg::linSaveIni);
    hooks.writeSettings();
    hooks.datedLine(Msg::linUpEnd);
    return result;
}

} // namespace velmora
