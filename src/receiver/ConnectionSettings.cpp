#include "receiver/ConnectionSettings.h"

#include "base/Settings.h"

namespace velmora {

namespace {

// A port out of range gives the fallback, not the nearest bound: with 21 as fallback, 0 and 70000
// both read as 21, while 2121 stays.
int readPort(const Settings& settings, std::string_view key, int fallback) {
    const int port = settings.readInt(ini::kConnection, key, fallback);
    return port >= 1 && port <= 65535 ? port : fallback;
}

} // namespace

ConnectionSettings ConnectionSettings::read(const Settings& settings) {
    const ConnectionSettings defaults;
    ConnectionSettings result;
    result.ip = settings.readString(ini::kConnection, ini::kIp, defaults.ip);
    result.user = settings.readString(ini::kConnection, ini::kUser, defaults.user);
    result.pass = settings.readString(ini::kConnection, ini::kPass, defaults.pass);
    result.pathSatellites =
        settings.readString(ini::kConnection, ini::kPathSatellites, defaults.pathSatellites);
    result.pathSettings = settings.readString(ini::kConnection, ini::kPathSettings, defaults.pathSettings);
    result.savePass = settings.readBool(ini::kConnection, ini::kSavePass, defaults.savePass);
    result.ftpPort = readPort(settings, ini::kFtpPort, defaults.ftpPort);
    result.telnetPort = readPort(settings, ini::kTelnetPort, defaults.telnetPort);
    result.sshPort = readPort(settings, ini::kSshPort, defaults.sshPort);
    result.webPort = readPort(settings, ini::kWebPort, defaults.webPort);
    // An unknown word reads as the default.
    if (!parseTransport(settings.readString(ini::kConnection, ini::kTransport, "ftp"), result.transport))
        result.transport = defaults.transport;
    if (!parseRestart(settings.readString(ini::kConnection, ini::kRestart, "reboot"), result.restart))
        result.restart = defaults.restart;
    result.automaticFolder =
        settings.readString(ini::kConnection, ini::kTuningFolder, "automatic") != "fixed";
    return result;
}

void writeConnection(Settings& settings, const ConnectionSettings& connection) {
    settings.writeString(ini::kConnection, ini::kIp, connection.ip);
    settings.writeString(ini::kConnection, ini::kUser, connection.user);
    settings.writeString(ini::kConnection, ini::kPass, "");
    settings.writeString(ini::kConnection, ini::kPathSatellites, connection.pathSatellites);
    settings.writeString(ini::kConnection, ini::kPathSettings, connection.pathSettings);
    settings.writeBool(ini::kConnection, ini::kSavePass, connection.savePass);
    settings.writeString(ini::kConnection, ini::kTransport, transportName(connection.transport));
    settings.writeInt(ini::kConnection, ini::kSshPort, connection.sshPort);
    settings.writeString(ini::kConnection, ini::kRestart, restartName(connection.restart));
    settings.writeInt(ini::kConnection, ini::kWebPort, connection.webPort);
    settings.writeString(ini::kConnection, ini::kTuningFolder,
                         connection.automaticFolder ? "automatic" : "fixed");
}

} // namespace velmora
