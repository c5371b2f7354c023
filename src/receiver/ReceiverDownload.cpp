/*
 * Runs a download from clearing old work files to writing the settings. The tuning file is
 * fetched, loaded and deleted before the settings file is requested, so a failure in the second
 * half leaves an already loaded tuning file in place. The two halves share one FTP connection and
 * one DownloadResult, which is filled in as the steps succeed. Failures of the transfer end the
 * sequence, while exceptions from the caller's actions are reported and the sequence goes on.
 */
#include "receiver/ReceiverDownload.h"

#include "receiver/ReceiverFault.h"
#include "receiver/ReceiverFtp.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverTexts.h"

#include <filesystem>

namespace velmora {

namespace {

// The error_code overloads keep a failed clean-up from throwing; an empty path or a directory is
// left alone.
void removeWorkFile(const std::string& path) {
    std::error_code ignored;
    if (!path.empty() && std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
}

// Stop and local file faults mean the same in every step; any other fault takes the outcome of the
// step that failed, passed as remote.
DownloadOutcome outcomeOf(ReceiverFault fault, DownloadOutcome remote) {
    return fault == ReceiverFault::Stopped     ? DownloadOutcome::Stopped
           : fault == ReceiverFault::LocalFile ? DownloadOutcome::LocalFileFailed
                                               : remote;
}

// The steps between connecting and disconnecting; returns how they ended.
DownloadOutcome fetchAndHandOver(FtpClient& ftp, const ReceiverKindTexts& kind,
                                 const ReceiverConnection& connection, const DownloadFiles& files,
                                 const DownloadActions& actions, const TransferHooks& hooks,
                                 DownloadResult& result) {
    // A failed folder change or fetch: what happened, the reason below it, the message.
    auto failStep = [&](Msg notFound, DownloadOutcome remoteOutcome) {
        // Fault and reason are read before disconnect(), so they describe the failed step whatever
        // closing does to the client's state.
        const ReceiverFault fault = faultOf(ftp.lastFailure());
        const std::string reason = ftp.lastError();
        ftp.disconnect();
        const std::string message =
            fault == ReceiverFault::LocalFile ? reason : faultMessage(fault, notFound);
        // For a local file the message is already the reason, so it is not logged twice. After a
        // stop the log says so, but hooks.fail() is not called.
        hooks.say({message, false});
        if (fault != ReceiverFault::LocalFile && fault != ReceiverFault::Stopped)
            hooks.say({reason, false});
        hooks.datedLine(Msg::linDownEnd);
        if (fault != ReceiverFault::Stopped)
            hooks.fail(message);
        return outcomeOf(fault, remoteOutcome);
    };

    if (!ftp.changeDirectory(connection.pathSatellites) || !ftp.fetch(kind.remoteFile, files.tuningFile))
        return failStep(kind.notFound, DownloadOutcome::TuningFileFailed);
    hooks.line(kind.downloading);
    if (actions.loadTuningFile) {
        // A throwing loader leaves tuningFileLoaded false, and the work file is still deleted and
        // the settings file still fetched.
        try {
            result.tuningFileLoaded = actions.loadTuningFile(files.tuningFile);
        } catch (const std::exception& e) {
            hooks.fail(e.what());
        }
    }
    removeWorkFile(files.tuningFile);
    // The loader has shown why the file did not load; the log must not go on as if it had.
    hooks.line(result.tuningFileLoaded ? kind.loading : Msg::msgRecNotTuning);

    // A failure here returns SettingsFileFailed while result.tuningFileLoaded may be true; callers
    // have to look at both.
    if (!ftp.changeDirectory(connection.pathSettings) || !ftp.fetch("settings", files.settingsFile))
        return failStep(Msg::linErrPathSet, DownloadOutcome::SettingsFileFailed);
    hooks.line(Msg::linFtpDownSet);
    if (result.tuningFileLoaded)
        hooks.line(kind.fetched);
    // Both files are local by now, so the connection is not held open while the caller shows the
    // settings.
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
    // Leftovers of an earlier run go first, so they cannot be taken for files of this download.
    removeWorkFile(files.tuningFile);
    removeWorkFile(files.settingsFile);
    hooks.startLog();

    if (!connection.credentialsAreSafe()) {
        hooks.say({kTextUnsafeCredentials, false});
        hooks.fail(kTextUnsafeCredentials);
        result.outcome = DownloadOutcome::UnsafeCredentials;
    } else {
        FtpClient ftp;
        hooks.datedLine(Msg::linDownStart);
        const ReceiverFault fault = connectToReceiver(ftp, connection, hooks);
        // connectToReceiver() has already logged and shown the failure; only the outcome is left
        // to set.
        if (fault != ReceiverFault::None) {
            result.outcome = outcomeOf(fault, DownloadOutcome::ConnectFailed);
        } else {
            result.outcome = fetchAndHandOver(ftp, texts, connection, files, actions, hooks, result);
        }
    }
    hooks.writeSettings();
    return result;
}

} // namespace velmora
