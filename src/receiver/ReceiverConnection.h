#pragma once

#include "receiver/FtpClient.h"
#include "receiver/TelnetSession.h"

#include <string>

namespace velmora {

// How the files and the commands reach the receiver.
enum class TransportKind {
    FtpTelnet, // files over FTP, commands over Telnet
    Ssh,       // files over SFTP, commands over an SSH exec channel
};

// How the receiver takes up an uploaded file.
enum class RestartMode {
    Reboot,   // "init 4" before the store, "init 6" after it: the whole receiver restarts
    Software, // "init 4" before the store, "init 3" after it: only its software starts again
    Reload,   // no stop; after the store the web interface reloads the transponders
    None,     // no stop and no restart; the receiver reads the file at its next start
};

// The names the settings file and the tool use: "ftp", "ssh"; "reboot", "software", "reload",
// "none". Parsing returns false for any other text.
const char* transportName(TransportKind kind);
bool parseTransport(const std::string& text, TransportKind& kind);
const char* restartName(RestartMode mode);
bool parseRestart(const std::string& text, RestartMode& mode);

// Time limits of the web interface in milliseconds; tests shorten them.
struct WebTimeouts {
    long connectMs = 5000;
    long totalMs = 15000;
};

// Everything a transfer needs to reach the receiver, as the user entered it.
struct ReceiverConnection {
    std::string host;
    std::string user;
    std::string password;
    TransportKind transport = TransportKind::FtpTelnet;
    RestartMode restart = RestartMode::Reboot;
    // Automatic: the folder the receiver reads, /etc/enigma2/ when it holds the kind's file, else
    // /etc/tuxbox/. Otherwise pathSatellites, as the user set it.
    bool automaticFolder = true;
    std::string pathSatellites = "/etc/tuxbox/"; // the fixed folder of the tuning files
    std::string pathSettings = "/etc/enigma2/";  // folder of the receiver's settings file
    int ftpPort = 21;
    int telnetPort = 23;
    int sshPort = 22;
    int webPort = 80;
    FtpTimeouts ftpTimeouts;
    TelnetTimeouts telnetTimeouts;
    WebTimeouts webTimeouts;
    // The user's SSH folder (keys, known_hosts); empty for ~/.ssh.
    std::string sshFolder;
    // The program's own list of accepted SSH host keys (OpenSSH known_hosts layout); empty for
    // known_hosts in the state folder.
    std::string programKnownHosts;
    // The pause before the second and third try of a failed restart.
    int restartRetryMs = 3000;

    // A user name or password with a control character (CR, LF, ...) would add command lines of
    // its own to the Telnet shell or the FTP control connection; such a transfer sends nothing.
    bool credentialsAreSafe() const {
        return !FtpClient::hasControlCharacters(user) && !FtpClient::hasControlCharacters(password);
    }
    // Whether the receiver is stopped before the store.
    bool stopsReceiver() const { return restart == RestartMode::Reboot || restart == RestartMode::Software; }
    // The port the file transfer uses: FTP's or SSH's.
    int filePort() const { return transport == TransportKind::Ssh ? sshPort : ftpPort; }
};

} // namespace velmora
