#pragma once

#include "receiver/FtpClient.h"
#include "receiver/ReceiverConnection.h"
#include "receiver/ReceiverTransport.h"
#include "receiver/TransferHooks.h"

namespace velmora {

// The receiver's files over FTP and its shell over Telnet.
class FtpTelnetTransport : public ReceiverTransport {
public:
    FtpTelnetTransport(const ReceiverConnection& connection, const TransferHooks& hooks);

    std::string fileProtocol() const override { return "FTP"; }
    std::string commandProtocol() const override { return "Telnet"; }
    Msg failedLine() const override { return Msg::linErrFtp; }
    Msg endLine() const override { return Msg::linDownEnd; }
    bool openFiles() override;
    std::optional<std::vector<RemoteEntry>> list(const std::string& folder) override;
    bool fetch(const std::string& path, std::string& bytes) override;
    bool store(const std::string& path, const std::string& bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool setMode(const std::string& path, unsigned mode) override;
    void closeFiles() override { m_ftp.disconnect(); }
    CommandOutcome run(const std::string& command, bool honourStop,
                       const std::function<void(CommandOutcome::Stage)>& reached) override;

private:
    bool enter(const std::string& folder);
    bool ftpFailed();

    const ReceiverConnection& m_connection;
    const TransferHooks& m_hooks;
    FtpClient m_ftp;
    std::string m_folder; // the FTP client's current folder
};

} // namespace velmora
