#pragma once

#include "receiver/ReceiverFault.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One file of a remote folder's listing.
struct RemoteEntry {
    std::string name;
    std::uint64_t size = 0;
    unsigned mode = 0; // permission bits, 0 when the listing does not tell
    bool isFile = true;
};

// The entries of a long listing ("-rw-r--r-- 1 root root 1234 Jan  1 12:00 satellites.xml"), as
// FTP servers and SFTP servers send it; lines of another layout are skipped.
std::vector<RemoteEntry> parseLongListing(std::string_view listing);

// How a command sent to the receiver ended.
struct CommandOutcome {
    enum class Stage { Done, Connect, Login, Command };
    Stage stage = Stage::Done;
    ReceiverFault fault = ReceiverFault::None;
    std::string reason;
    bool sent = false;            // the command reached the receiver
    bool closedAfterSent = false; // the receiver hung up after it instead of answering
    bool done() const { return stage == Stage::Done; }
};

// The ways to the receiver's files and to its shell, one interface for every transport (FTP with
// Telnet, SSH): the download and upload sequences are written once above it. Paths are absolute
// remote paths ("/etc/enigma2/satellites.xml"), folders end in "/".
//
// A failed call returns false (or nothing); fault() and reason() then say what happened: the
// fault in the user's words, the reason as the receiver or the library gave it, for the log.
class ReceiverTransport {
public:
    virtual ~ReceiverTransport() = default;

    // The names the log uses for the file transfer and the command channel: "FTP", "Telnet".
    virtual std::string fileProtocol() const = 0;
    virtual std::string commandProtocol() const = 0;

    // Connects and logs in for the file transfer.
    virtual bool openFiles() = 0;
    // The files of a folder; nothing with FolderMissing when the folder is not there.
    virtual std::optional<std::vector<RemoteEntry>> list(const std::string& folder) = 0;
    virtual bool fetch(const std::string& path, std::string& bytes) = 0;
    // A plain store, replacing what is there.
    virtual bool store(const std::string& path, const std::string& bytes) = 0;
    // Renames from to to in one folder, replacing to.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    virtual bool setMode(const std::string& path, unsigned mode) = 0;
    // Ends the file transfer connection; harmless when there is none.
    virtual void closeFiles() = 0;

    // Logs in on the command channel (a connection of its own or the open session) and runs
    // command; the outcome says how far it got. With honourStop the user's Stop ends the wait;
    // without it the command runs whatever the user pressed (the restart of a stopped receiver).
    // reached hears of each stage begun: Login once connected, Command once logged in.
    virtual CommandOutcome run(const std::string& command, bool honourStop,
                               const std::function<void(CommandOutcome::Stage)>& reached) = 0;

    // The dated lines of a failed connection and of the end of the file transfer, in the words of
    // this transport ("FTP connection to receiver failed.", "Ending the ftp connection ...").
    virtual Msg failedLine() const = 0;
    virtual Msg endLine() const = 0;

    ReceiverFault fault() const { return m_fault; }
    const std::string& reason() const { return m_reason; }

protected:
    bool failed(ReceiverFault fault, std::string reason) {
        m_fault = fault;
        m_reason = std::move(reason);
        return false;
    }
    void succeeded() {
        m_fault = ReceiverFault::None;
        m_reason.clear();
    }

private:
    ReceiverFault m_fault = ReceiverFault::None;
    std::string m_reason;
};

// The folder and the name of a remote path ("/etc/tuxbox/" and "satellites.xml").
std::string remoteFolderOf(const std::string& path);
std::string remoteNameOf(const std::string& path);
// folder with exactly one "/" at its end, then name.
std::string remotePath(const std::string& folder, const std::string& name);

} // namespace velmora
