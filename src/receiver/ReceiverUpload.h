#pragma once

#include "receiver/ReceiverConnection.h"
#include "receiver/TransferHooks.h"
#include "store/Kind.h"

#include <functional>
#include <string>

namespace velmora {

struct UploadActions {
    // Writes the kind's tuning file to path; throws VelmoraError (with the text to show) on failure.
    std::function<void(const std::string& path)> writeTuningFile;
    // Where the receiver's current file is kept before the new one replaces it (ReceiverBackups).
    std::string backupFolder;
};

// Where the upload step stopped.
enum class UploadFailure {
    None,
    UnsafeCredentials, // control characters in user name or password; nothing was sent
    WriteFailed,       // the work file could not be written; the receiver was not touched
    FilesConnect,      // the file transfer's connection or log-in (FTP, SFTP)
    Folder,            // no folder to store into, or its listing failed
    Backup,            // the receiver's current file could not be kept
    TelnetConnect,     // the stop's connection (before anything was stored)
    TelnetLogin,       // the stop's log-in
    StopCommand,       // no answer after "init 4"
    Store,             // store, size check or rename failed
    Stopped,           // the user stopped it
};

// Where the restart step stopped.
enum class RestartFailure {
    None,
    NotRun,         // no restart was due: nothing was stopped (or restart mode none)
    TelnetConnect,  // the command channel's connection
    TelnetLogin,    // its log-in
    RestartCommand, // no answer after "init 6" / "init 3"
    Reload,         // the web interface did not reload
};

struct UploadResult {
    UploadFailure upload = UploadFailure::None;
    RestartFailure restart = RestartFailure::NotRun;
    // The tuning file is on the receiver: only then may the window clear the changed marker and
    // say "File saved as: Uploaded to receiver".
    bool stored = false;
    bool stopSent = false; // "init 4" went to the receiver
    int restartTries = 0;
    // The receiver's file that was replaced (or would have been).
    std::string remotePath;
    // The copy of the receiver's previous file, when one was taken.
    std::string backupPath;
    bool succeeded() const {
        return upload == UploadFailure::None &&
               (restart == RestartFailure::None || restart == RestartFailure::NotRun);
    }
};

// Writes the kind's tuning file to workFile and brings it to the receiver in the order that
// cannot leave a receiver stopped for nothing: log in for the file transfer, find the folder the
// receiver reads (locateTuningFile), keep the receiver's current file in the backup folder, and
// only then stop the receiver ("init 4", for the restart modes reboot and software). The file is
// stored under a temporary name, its size on the receiver checked, the old file's permissions
// given to it, and then renamed over the tuning file; on any failure the temporary file is removed
// and the old file stays. The restart (reboot "init 6", software "init 3", reload by the web
// interface) runs only when a stop was sent, or for reload after the store; a failed restart is
// tried twice more. The settings are written (hooks.saveSettings) at the end whatever happened,
// and workFile is removed.
UploadResult uploadToReceiver(Kind kind, const ReceiverConnection& connection, const std::string& workFile,
                              const UploadActions& actions, const TransferHooks& hooks);

} // namespace velmora
