/*
 * Runs one download from start to end: it clears the work files, checks the credentials, opens the
 * transport, then fetches the tuning file and after it the settings file. Each file goes through a
 * local work file to its callback and is deleted afterwards. A failed transport step or work file
 * ends the sequence through one shared failure path, while a callback that throws is reported and
 * the sequence goes on. Cleaning up and writing the settings happen in the outer function, so they
 * follow an early return too.
 */
#include "receiver/ReceiverDownload.h"

#include "base/SafeFile.h"
#include "receiver/ReceiverFault.h"
#include "receiver/ReceiverKindTexts.h"
#include "receiver/ReceiverSteps.h"
#include "receiver/ReceiverTexts.h"

#include <filesystem>

namespace velmora {

namespace {

void removeWorkFile(const std::string& path) {
    std::error_code ignored;
    if (!path.empty() && std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
}

// A stop by the user or a local file error overrides the outcome of the step it happened in; other
// faults give the step's own outcome.
DownloadOutcome outcomeOf(ReceiverFault fault, DownloadOutcome remote) {
    return fault == ReceiverFault::Stopped     ? DownloadOutcome::Stopped
           : fault == ReceiverFault::LocalFile ? DownloadOutcome::LocalFileFailed
                                               : remote;
}

// Writes bytes to a work file; false with the reason when it cannot.
bool writeWorkFile(const std::string& path, const std::string& bytes, std::string& error) {
    // Turns the exception into a return value, so that a failed write takes the same path as a
    // failed fetch, which closes the transport and completes the log.
    try {
        writeFileAtomically(path, bytes);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// The steps between connecting and disconnecting; returns how they ended.
DownloadOutcome fetchAndHandOver(ReceiverTransport& transport, const ReceiverKindTexts& kind,
                                 const ReceiverConnection& connection, const DownloadFiles& files,
                                 const DownloadActions& actions, const TransferHooks& hooks,
                                 DownloadResult& result) {
    // A failed step: what happened, the reason below it, the message.
    auto failStep = [&](ReceiverFault fault, const std::string& reason, Msg notFound,
                        DownloadOutcome remoteOutcome) {
        // The log order is message, reason, dated end line. A local error already is its own
        // reason and is logged once; after a stop there is neither a reason line nor a call to
        // hooks.fail().
        transport.closeFiles();
        const std::string message =
            fault == ReceiverFault::LocalFile ? reason : faultMessage(fault, notFound);
        hooks.say({message, false});
        if (fault != ReceiverFault::LocalFile && fault != ReceiverFault::Stopped)
            hooks.say({reason, false});
        hooks.datedLine(transport.endLine());
        if (fault != ReceiverFault::Stopped)
            hooks.fail(message);
        return outcomeOf(fault, remoteOutcome);
    };
    // Reads the fault of the last transport call, so it must follow the failed call directly,
    // before another one can replace that fault.
    auto failTransport = [&](Msg notFound, DownloadOutcome remoteOutcome) {
        return failStep(transport.fault(), transport.reason(), notFound, remoteOutcome);
    };

    const auto location = locateTuningFile(transport, connection, kind.remoteFile, hooks);
    if (!location)
        return failTransport(kind.notFound, DownloadOutcome::TuningFileFailed);
    result.remotePath = location->path;
    std::string bytes, error;
    if (!transport.fetch(location->path, bytes))
        return failTransport(kind.notFound, DownloadOutcome::TuningFileFailed);
    if (!writeWorkFile(files.tuningFile, bytes, error))
        return failStep(ReceiverFault::LocalFile, error, kind.notFound, DownloadOutcome::TuningFileFailed);
    hooks.line(kind.downloading);
    // Without a callback, or when it throws, tuningFileLoaded stays false. That does not end the
    // download: the settings file is still fetched and the outcome can still be Downloaded.
    if (actions.loadTuningFile) {
        try {
            result.tuningFileLoaded = actions.loadTuningFile(files.tuningFile);
        } catch (const std::exception& e) {
            hooks.fail(e.what());
        }
    }
    removeWorkFile(files.tuningFile);
    // The loader has shown why the file did not load; the log must not go on as if it had.
    hooks.line(result.tuningFileLoaded ? kind.loading : Msg::msgRecNotTuning);

    std::string settings;
    const std::string settingsPath = remotePath(connection.pathSettings, "settings");
    if (!transport.fetch(settingsPath, settings)) {
        // A missing folder is the folder's fault; a missing file the settings file's.
        return failTransport(Msg::linErrPathSet, DownloadOutcome::SettingsFileFailed);
    }
    if (!writeWorkFile(files.settingsFile, settings, error))
        return failStep(ReceiverFault::LocalFile, error, Msg::linErrPathSet,
                        DownloadOutcome::SettingsFileFailed);
    hooks.line(Msg::linFtpDownSet);
    if (result.tuningFileLoaded)
        hooks.line(kind.fetched);
    // Nothing more is read from the receiver, so the connection is not held open while the
    // callback shows the settings.
    transport.closeFiles();
    if (actions.showSettingsFile) {
        try {
            actions.showSettingsFile(files.settingsFile);
            // Set only after the callback has returned normally; a throw leaves it false without
            // changing the outcome.
            result.settingsShown = true;
        } catch (const std::exception& e) {
            hooks.say({e.what(), false});
            hooks.fail(e.what());
        }
    }
    removeWorkFile(files.settingsFile);
    hooks.line(Msg::linSaveIni);
    hooks.datedLine(transport.endLine());
    return DownloadOutcome::Downloaded;
}

} // namespace

DownloadResult downloadFromReceiver(Kind kind, const ReceiverConnection& connection,
                                    const DownloadFiles& files, const DownloadActions& actions,
                                    const TransferHooks& hooks) {
    const ReceiverKindTexts& texts = receiverKindTexts(kind);
    DownloadResult result;
    // Files left by an earlier run go first, so a transfer that fails early cannot leave old
    // content under these names.
    removeWorkFile(files.tuningFile);
    removeWorkFile(files.settingsFile);
    hooks.startLog();

    // Checked before a transport exists, so that refused credentials never reach the network.
    if (!connection.credentialsAreSafe()) {
        hooks.say({kTextUnsafeCredentials, false});
        hooks.fail(kTextUnsafeCredentials);
        result.outcome = DownloadOutcome::UnsafeCredentials;
    } else {
        const auto transport = makeTransport(connection, hooks);
        const ReceiverFault fault = openReceiverFiles(*transport, hooks, true);
        if (fault != ReceiverFault::None) {
            result.outcome = outcomeOf(fault, DownloadOutcome::ConnectFailed);
        } else {
            result.outcome = fetchAndHandOver(*transport, texts, connection, files, actions, hooks, result);
        }
    }
    // Neither work copy outlives the transfer.
    removeWorkFile(files.tuningFile);
    removeWorkFile(files.settingsFile);
    // Reached from all three branches above: refused credentials, failed connection and finished
    // sequence.
    hooks.writeSettings();
    return result;
}

} // namespace velmora
