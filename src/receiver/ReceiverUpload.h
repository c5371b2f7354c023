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
};

// Where the upload step stopped.
enum class UploadFailure {
    None,
    UnsafeCredentials, // control characters in user name or password; nothing was sent
    WriteFailed,       // the work file could not be written; the receiver was not touched
    TelnetConnect,     // U1
    TelnetLogin,       // U2
    StopCommand,       // U3: no prompt after "init 4"
    FtpConnect,        // U4
    Store,             // U5: folder change or store failed
};

// Where the restart step stopped.
enum class RestartFailure {
    None,
    NotRun,         // the upload stopped before the receiver was contacted
    TelnetConnect,  // R1
    TelnetLogin,    // R2
    RestartCommand, // R3: no prompt after "init 6", a receiver dropping the line included
};

struct UploadResult {
    UploadFailure upload = UploadFailure::None;
    RestartFailure restart = RestartFailure::NotRun;
    // The tuning file is on the receiver: only then may the window clear the changed marker and
    // say "File saved as: Uploaded to receiver".
    bool stored = false;
    bool succeeded() const { return upload == UploadFailure::None && restart == RestartFailure::None; }
};

// Writes the kind's tuning file to workFile, stops the receiver's user interface over Telnet,
// stores the file over FTP and restarts the receiver over Telnet, reporting every step through
// hooks. The restart runs whenever the receiver was contacted, also after a failed store, and the
// settings are written (hooks.saveSettings) at the end whatever happened. workFile stays behind.
UploadResult uploadToReceiver(Kind kind, const ReceiverConnection& connection, const std::string& workFile,
                              const UploadActions& actions, const TransferHooks& hooks);

} // namespace velmora
