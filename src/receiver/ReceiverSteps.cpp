/*
 * Holds the steps that transfers share, written against the transport interface: choosing the
 * transport, opening it with its log lines, finding the folder of the tuning file and clearing
 * what a broken upload left there. Opening must succeed before the folder can be listed, and the
 * location found is what the clearing works on and updates. On failure the functions leave the
 * details in the transport, where fault() and reason() give them.
 */
#include "receiver/ReceiverSteps.h"

#include "receiver/FtpTelnetTransport.h"
#include "receiver/SshTransport.h"

#include <algorithm>

namespace velmora {

namespace {

const char* const kEnigmaFolder = "/etc/enigma2/";
const char* const kTuxboxFolder = "/etc/tuxbox/";

// Only plain files count, so a folder that happens to have the tuning file's name does not decide
// the search.
bool holds(const std::vector<RemoteEntry>& entries, const std::string& name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const RemoteEntry& e) { return e.isFile && e.name == name; });
}

std::string asFolder(std::string folder) {
    // The empty test must come first, since back() on an empty string is undefined. "/etc/tuxbox"
    // becomes "/etc/tuxbox/", and an empty text becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::unique_ptr<ReceiverTransport> makeTransport(const ReceiverConnection& connection,
                                                 const TransferHooks& hooks) {
    switch (connection.transport) {
    case TransportKind::Ssh:
        return std::make_unique<SshTransport>(connection, hooks);
    case TransportKind::FtpTelnet:
        break;
    }
    return std::make_unique<FtpTelnetTransport>(connection, hooks);
}

ReceiverFault openReceiverFiles(ReceiverTransport& transport, const TransferHooks& hooks, bool datedStart) {
    const Msg start = transport.fileProtocol() == "FTP" ? Msg::linDownStart : Msg::linSshStart;
    if (datedStart)
        hooks.datedLine(start);
    else
        hooks.line(start);
    hooks.line(Msg::linFtpConTime);
    hooks.letRepaint();
    if (!transport.openFiles()) {
        const ReceiverFault fault = transport.fault();
        hooks.datedLine(transport.failedLine());
        if (fault == ReceiverFault::Stopped) {
            hooks.line(Msg::msgRecStopped);
        } else {
            hooks.say({transport.reason(), false});
            hooks.fail(faultMessage(fault, transport.failedLine()));
        }
        return fault;
    }
    hooks.line(Msg::linFtpConOK);
    return ReceiverFault::None;
}

// The pointer leads into entries, so it must not be used after that list has changed.
const RemoteEntry* TuningLocation::file() const {
    const std::string name = remoteNameOf(path);
    for (const RemoteEntry& e : entries)
        if (e.isFile && e.name == name)
            return &e;
    return nullptr;
}

std::optional<TuningLocation> locateTuningFile(ReceiverTransport& transport,
                                               const ReceiverConnection& connection,
                                               const std::string& remoteFile, const TransferHooks& hooks) {
    TuningLocation location;
    auto found = [&](const std::string& folder, std::vector<RemoteEntry> entries) {
        location.folder = folder;
        location.path = remotePath(folder, remoteFile);
        location.entries = std::move(entries);
        hooks.say({text(Msg::linRemoteFile) + location.path, false});
        return location;
    };
    // A fixed folder is accepted as soon as it can be listed, even if the file is not in it;
    // file() or the later fetch shows that.
    if (!connection.automaticFolder) {
        const std::string folder = asFolder(connection.pathSatellites);
        auto entries = transport.list(folder);
        if (!entries)
            return std::nullopt;
        return found(folder, std::move(*entries));
    }
    // The receiver reads /etc/enigma2/<file> when it is there, and only otherwise /etc/tuxbox/.
    auto enigma = transport.list(kEnigmaFolder);
    // Only a missing folder lets the search go on. After a time-out or a broken line, trying the
    // next folder could pick the wrong one.
    if (!enigma && transport.fault() != ReceiverFault::FolderMissing)
        return std::nullopt;
    if (enigma && holds(*enigma, remoteFile))
        return found(kEnigmaFolder, std::move(*enigma));
    auto tuxbox = transport.list(kTuxboxFolder);
    if (tuxbox)
        return found(kTuxboxFolder, std::move(*tuxbox));
    // The fault now belongs to the second listing. If /etc/enigma2/ exists without the file and
    // /etc/tuxbox/ is missing, the first folder is used; with another fault the result is nothing.
    if (enigma && transport.fault() == ReceiverFault::FolderMissing)
        return found(kEnigmaFolder, std::move(*enigma));
    return std::nullopt;
}

// removeLeftovers() recognises files by this exact name, so files stored under an earlier suffix
// would stay on the receiver after a change.
std::string temporaryName(const std::string& remoteFile) {
    return remoteFile + ".velmora-new";
}

std::string previousName(const std::string& remoteFile) {
    return remoteFile + ".velmora-old";
}

void removeLeftovers(ReceiverTransport& transport, TuningLocation& location, const std::string& remoteFile,
                     const TransferHooks& hooks) {
    // Taken once before the loop changes the list, so the result does not depend on the order of
    // the entries.
    const bool fileThere = location.file() != nullptr;
    for (auto it = location.entries.begin(); it != location.entries.end();) {
        const bool temporary = it->name == temporaryName(remoteFile);
        const bool previous = it->name == previousName(remoteFile);
        if (!it->isFile || !(temporary || previous)) {
            ++it;
            continue;
        }
        const std::string path = remotePath(location.folder, it->name);
        // With satellites.xml gone, satellites.xml.velmora-old may be the only good copy, so it is
        // renamed back and never deleted here. If the rename fails, the entry stays as it was.
        if (previous && !fileThere) {
            // An upload broke off between moving the old file away and putting the new one in.
            if (transport.rename(path, location.path)) {
                hooks.say({text(Msg::linLeftover) + path, false});
                // The listing must follow the rename, so that file() finds the tuning file from
                // now on.
                RemoteEntry restored = *it;
                restored.name = remoteFile;
                *it = restored;
            }
            ++it;
            continue;
        }
        // A leftover that cannot be removed stays in the list without a log line, and the loop
        // goes on.
        if (transport.remove(path)) {
            hooks.say({text(Msg::linLeftover) + path, false});
            it = location.entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace velmora
