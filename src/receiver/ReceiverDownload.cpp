#include "receiver/ReceiverDownload.h"

#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"

#include <filesystem>

namespace velmora {

namespace {

void removeWorkFile(const std::string& path) {
    std::error_code ignored;
    if (!path.empty() && std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
}

// The steps between connecting and disconnecting; returns how they ended.
DownloadOutcome fetchAndHandOver(FtpClient& ftp, const ReceiverKindTexts& kind,
                                 const ReceiverConnection& connection, const DownloadFiles& files,
                                 const DownloadActions& actions, const TransferHooks& hooks,
                                 DownloadResult& result) {
    // A failed folder change or fetch: the not-found line and message, or the local error.
    auto failStep = [&](Msg notFound, DownloadOutcome remoteOutcome) {
        ftp.disconnect();
        const bool local = ftp.lastFailure() == FtpClient::Failure::LocalFile;
        const std::string message = local ? ftp.lastError() : text(notFound);
        hooks.say({message, false});
        hooks.datedLine(Msg::linDownEnd);
        hooks.fail(message);
        return local ? DownloadOutcome::LocalFileFailed : remoteOutcome;
    };

    if (!ftp.changeDirectory(connection.pathSatellites) || !ftp.fetch(kind.remoteFile, files.tuningFile))
        return failStep(kind.notFound, DownloadOutcome::TuningFileFailed);
    hooks.line(kind.downloading);
    if (actions.loadTuningFile) {
        try {
            result.tuningFileLoaded = actions.loadTuningFile(files.tuningFile);
        } catch (const std::exception& e) {
            hooks.fail(e.what());
        }
    }
    removeWorkFile(files.tuningFile);
    hooks.line(kind.loading);

    if (!ftp.changeDirectory(connection.pathSettings) || !ftp.fetch("settings", files.settingsFile))
        return failStep(Msg::linErrPathSet, DownloadOutcome::SettingsFileFailed);
    hooks.line(Msg::linFtpDownSet);
    hooks.line(kind.fetched);
    ftp.disconnect();
    if (actions.showSettingsFile) {
        try {
            actions.showSettingsFile(files.settingsFile);
            result.settingsShown = true;
        } catch (const std::exception& e) {
            hooks.say({e.what(), false});
            hooks.fail(e.what());
        }
    }
    removeWorkFile(files.settingsFile);
    hooks.line(Msg::linSaveIni);
    hooks.datedLine(Msg::linDownEnd);
    return DownloadOutcome::Downloaded;
}

} // namespace

DownloadResult downloadFromReceiver(Kind kind, const ReceiverConnection& connection,
                                    const DownloadFiles& files, const DownloadActions& actions,
                                    const TransferHooks& hooks) {
    const ReceiverKindTexts& texts = receiverKindTexts(kind);
    DownloadResult result;
    removeWorkFile(files.tuningFile);
    removeWorkFile(files.settingsFile);
    hooks.startLog();

    if (!connection.credentialsAreSafe()) {
        hooks.say({kTextUnsafeCredentials, false});
        hooks.fail(kTextUnsafeCredentials);
        result.outcome = DownloadOutcome::UnsafeCredentials;
    } else {
        FtpClient ftp;
        ftp.setHost(connection.host, connection.ftpPort);
        ftp.setCredentials(connection.user, connection.password);
        ftp.setTimeouts(connection.ftpTimeouts);
        ftp.setPassiveFallbackListener([&hooks] { hooks.say({kTextPassiveRetry, false}); });

        hooks.datedLine(Msg::linDownStart);
        hooks.line(Msg::linFtpConTime);
        hooks.letRepaint();
        if (!ftp.connect()) {
            hooks.datedLine(Msg::linErrFtp);
            hooks.fail(text(Msg::msgErrCon));
            result.outcome = DownloadOutcome::ConnectFailed;
        } else {
            hooks.line(Msg::linFtpConOK);
            result.outcome = fetchAndHandOver(ftp, texts, connection, files, actions, hooks, result);
        }
    }
    hooks.writeSettings();
    return result;
}

} // namespace velmora
