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
    TelnetConnect,
    TelnetLogin,
    StopCommand, // no prompt after "init 4"
    FtpConnect,
    Store,   // folder change, backup, store, size check or rename failed
    Stopped, // the user stopped it
};

// Where the restart step stopped.
enum class RestartFailure {
    None,
    NotRun, // the upload stopped before the receiver was contacted
    TelnetConnect,
    TelnetLogin,
    RestartCommand, // no prompt after "init 6", a receiver dropping the line included
};

struct UploadResult {
    UploadFailure upload = UploadFailure::None;
    RestartFailure restart = RestartFailure::NotRun;
    // The tuning file is on the receiver: only then may the window clear the changed marker and
    // say "File saved as: Uploaded to receiver".
    bool stored = false;
    // The copy of the receiver's previous file, when one was taken.
    std::string backupPath;
    bool succeeded() const { return upload == UploadFailure::None && restart == RestartFailure::None; }
};

// Writes the kind's tuning file to workFile, stops the receiver's user interface over Telnet,
// stores the file over FTP and restarts the receiver over Telnet, reporting every step through
// hooks. workFile stays behind.
//
// The receiver's file is never left half written: its current content is first fetched into the
// backup folder, the new file is stored under a temporary name in the same folder, its size on the
// receiver is checked against what was sent, and only then is it renamed over the tuning file. On
// any failure the temporary file is removed and the old file stays in place; the log and the
// message say so.
//
// The restart runs whenever "init 4" was sent, also after a failed store or a stop; a receiver that
// closes the line after "init 6" is restarting, which counts as success. The settings are written
// (hooks.saveSettings) at the end whatever happened.
UploadResult uploadToReceiver(Kind kind, const ReceiverConnection& connection, const std::string& workFile,
                              const UploadActions& actions, const TransferHooks& hooks);

} // namespace velmora
