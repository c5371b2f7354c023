#pragma once

#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverTransport.h"
#include "receiver/TransferHooks.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The transport the connection asks for. The only place that knows every transport: the
// download and upload sequences see ReceiverTransport only.
std::unique_ptr<ReceiverTransport> makeTransport(const ReceiverConnection& connection,
                                                 const TransferHooks& hooks);

// Opens the file transfer with the log lines of that step: the start line (dated when asked),
// the wait, then established or the failure (the dated failure line, the reason, the message;
// after Stop only that it stopped). Returns the fault, ReceiverFault::None when connected.
ReceiverFault openReceiverFiles(ReceiverTransport& transport, const TransferHooks& hooks, bool datedStart);

// Where the kind's tuning file is on the receiver: the folder, the file's path and what the
// folder holds.
struct TuningLocation {
    std::string folder;
    std::string path;
    std::vector<RemoteEntry> entries;
    const RemoteEntry* file() const; // the tuning file's entry, nullptr when it is not there
};

// Finds the folder the receiver reads remoteFile from: with an automatic folder /etc/enigma2/
// when the file is there, else /etc/tuxbox/ (or /etc/enigma2/ when only that folder exists); else
// the fixed folder. Logs the path used. Nothing, with the transport's fault, when no folder is
// there or the listing fails.
std::optional<TuningLocation> locateTuningFile(ReceiverTransport& transport,
                                               const ReceiverConnection& connection,
                                               const std::string& remoteFile, const TransferHooks& hooks);

// The name an upload stores under before the rename, and the name the previous file is moved to
// by a transport that cannot rename over a file.
std::string temporaryName(const std::string& remoteFile);
std::string previousName(const std::string& remoteFile);

// Removes what a failed upload of remoteFile left in the location (and puts a moved-away
// previous file back when the tuning file is missing), logging each; the listing is updated.
void removeLeftovers(ReceiverTransport& transport, TuningLocation& location, const std::string& remoteFile,
                     const TransferHooks& hooks);

} // namespace velmora
