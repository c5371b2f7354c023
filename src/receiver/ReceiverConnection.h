#pragma once

#include "receiver/FtpClient.h"
#include "receiver/TelnetSession.h"

#include <string>

namespace velmora {

// Everything a transfer needs to reach the receiver, as the user entered it.
struct ReceiverConnection {
    std::string host;
    std::string user;
    std::string password;
    std::string pathSatellites = "/etc/tuxbox/"; // folder of the tuning files
    std::string pathSettings = "/etc/enigma2/";  // folder of the receiver's settings file
    int ftpPort = 21;
    int telnetPort = 23;
    FtpTimeouts ftpTimeouts;
    TelnetTimeouts telnetTimeouts;

    // A user name or password with a control character (CR, LF, ...) would add command lines of
    // its own to the Telnet shell or the FTP control connection; such a transfer sends nothing.
    bool credentialsAreSafe() const {
        return !FtpClient::hasControlCharacters(user) && !FtpClient::hasControlCharacters(password);
    }
};

} // namespace velmora
