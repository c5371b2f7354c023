#pragma once

#include "receiver/ReceiverConnection.h"

#include <string>

namespace velmora {

class Settings;

// The receiver link values kept in the Connection section of the settings file.
struct ConnectionSettings {
    std::string ip = "192.168.0.1";
    std::string user = "root";
    std::string pass;
    // Automatic: the folder the receiver reads (/etc/enigma2/ first); fixed: pathSatellites.
    bool automaticFolder = true;
    std::string pathSatellites = "/etc/tuxbox/";
    std::string pathSettings = "/etc/enigma2/";
    bool savePass = false;
    TransportKind transport = TransportKind::FtpTelnet;
    int sshPort = 22;
    RestartMode restart = RestartMode::Reboot;
    int webPort = 80;
    // Never written; a hand-edited file may name other ports. A value outside 1..65535 reads as the
    // default.
    int ftpPort = 21;
    int telnetPort = 23;

    // Every key with its default where the file has none. A password a file still holds is read,
    // so that it keeps working until it is stored elsewhere.
    static ConnectionSettings read(const Settings& settings);
};

// Writes IP, User, Pass, PathSatellites, PathSettings and SavePass in this order, then Transport,
// SshPort, Restart, WebPort and TuningFolder. Pass is always
// written empty: the password is no longer kept in plain text in the settings file, whatever
// savePass says, and a password an older version left there is wiped by the first write.
void writeConnection(Settings& settings, const ConnectionSettings& connection);

} // namespace velmora
