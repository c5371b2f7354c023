#pragma once

#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverTransport.h"
#include "receiver/TransferHooks.h"

#include <memory>

namespace velmora {

// The receiver over SSH: its files over SFTP (libcurl), its commands over an exec channel of one
// SSH session (libssh).
//
// The session is opened first, and its host key checked against the user's known_hosts (in the
// SSH folder) and the program's own list. A key known nowhere is shown with its SHA256
// fingerprint and used only when hooks.acceptHostKey accepts it, which puts it into the
// program's own list; a key that differs from a known one is refused. The SFTP connection is then
// held to exactly the key the session checked. The log-in tries no authentication, the user's
// keys and agent, then the password.
class SshTransport : public ReceiverTransport {
public:
    SshTransport(const ReceiverConnection& connection, const TransferHooks& hooks);
    ~SshTransport() override;

    std::string fileProtocol() const override { return "SFTP"; }
    std::string commandProtocol() const override { return "SSH"; }
    Msg failedLine() const override { return Msg::linErrSsh; }
    Msg endLine() const override { return Msg::linSshEnd; }
    bool openFiles() override;
    std::optional<std::vector<RemoteEntry>> list(const std::string& folder) override;
    bool fetch(const std::string& path, std::string& bytes) override;
    bool store(const std::string& path, const std::string& bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool setMode(const std::string& path, unsigned mode) override;
    void closeFiles() override;
    CommandOutcome run(const std::string& command, bool honourStop,
                       const std::function<void(CommandOutcome::Stage)>& reached) override;

    // The program's own list of accepted host keys when the connection names none.
    static std::string defaultProgramKnownHosts();
    // A path as one argument of libcurl's SFTP quote commands: in double quotes, with \ and "
    // escaped.
    static std::string quoted(const std::string& path);

private:
    struct Session;
    bool openSession(bool honourStop);
    bool checkHostKey();
    bool authenticate();
    bool sftp(const std::string& url, std::string* download, const std::string* upload,
              const std::vector<std::string>& quote);
    std::string url(const std::string& path) const;
    bool quoteCommand(const std::string& folder, const std::string& command);

    const ReceiverConnection& m_connection;
    const TransferHooks& m_hooks;
    std::unique_ptr<Session> m_session;
};

} // namespace velmora
