#pragma once

#include "receiver/ReceiverConnection.h"
#include "receiver/TransferHooks.h"
#include "store/Kind.h"

#include <functional>
#include <string>

namespace velmora {

// Local work files of a download ("Temp.tmp" and "settings.tmp" in the program folder).
struct DownloadFiles {
    std::string tuningFile;
    std::string settingsFile;
};

// What the caller does with the fetched files. Both are called only with a complete file, which
// is deleted again when the call returns.
struct DownloadActions {
    // Loads the tuning file the way a file opened from disk is loaded; true when it was loaded.
    // A VelmoraError it throws counts as not loaded and is shown as a failure.
    std::function<bool(const std::string& path)> loadTuningFile;
    // Shows (or keeps) the receiver's settings file.
    std::function<void(const std::string& path)> showSettingsFile;
};

enum class DownloadOutcome {
    Downloaded,         // both files fetched
    UnsafeCredentials,  // control characters in user name or password; nothing was sent
    ConnectFailed,      // no connection or log-in refused
    TuningFileFailed,   // tuning folder or file not there, or its transfer failed
    SettingsFileFailed, // settings folder or file not there, or its transfer failed
    LocalFileFailed,    // a work file could not be written
    Stopped,            // the user stopped it
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::ConnectFailed;
    // The tuning file arrived and loadTuningFile said it loaded it: only then does the kind's data
    // come from the receiver, and only then may the window say so and clear the changed marker.
    bool tuningFileLoaded = false;
    bool settingsShown = false;
    // The receiver's file that was read.
    std::string remotePath;
};

// Fetches the kind's tuning file (from the folder the receiver reads, locateTuningFile) and the
// receiver's settings file over the connection's transport, hands them to the actions and reports
// every step through hooks, in the order the Receiver page shows them.
// A failure is told by its own message (cannot reach, log-in refused, not found, broken off,
// time-out); the log gets that line and, below it, what libcurl and the receiver said. A tuning
// file that does not load is logged as no tuning file, never as downloaded. The settings are
// written (hooks.saveSettings) at the end whatever happened.
DownloadResult downloadFromReceiver(Kind kind, const ReceiverConnection& connection,
                                    const DownloadFiles& files, const DownloadActions& actions,
                                    const TransferHooks& hooks);

} // namespace velmora
