/*
 * Checks how connection settings travel between the [Connection] section of an ini file and a
 * ConnectionSettings object. Each test works in its own temporary folder, prepares the file as
 * text, and reads or writes it through Settings.
 */
#include "TempFolder.h"

#include "base/Settings.h"
#include "receiver/ConnectionSettings.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::readText;
using velmora::test::TempFolder;
using velmora::test::writeText;

TEST(ConnectionSettings, EmptyFolderGivesTheDefaults) {
    TempFolder folder;
    const ConnectionSettings read = ConnectionSettings::read(Settings(folder / "Velmora.ini"));
    EXPECT_EQ(read.ip, "192.168.0.1");
    EXPECT_EQ(read.user, "root");
    EXPECT_EQ(read.pass, "");
    EXPECT_EQ(read.pathSatellites, "/etc/tuxbox/");
    EXPECT_EQ(read.pathSettings, "/etc/enigma2/");
    EXPECT_FALSE(read.savePass);
    EXPECT_EQ(read.ftpPort, 21);
    EXPECT_EQ(read.telnetPort, 23);
    // Reading must not create the file, not even to store the defaults.
    EXPECT_FALSE(std::filesystem::exists(folder / "Velmora.ini"));
}

TEST(ConnectionSettings, AStoredSettingsFolderIsUsedAsItStands) {
    TempFolder folder;
    // The stored value differs from the default /etc/enigma2/, so a reader that put the default in
    // its place would be noticed.
    writeText(folder / "Velmora.ini", "[Connection]\nPathSettings=/etc/tuxbox/\n");
    EXPECT_EQ(ConnectionSettings::read(Settings(folder / "Velmora.ini")).pathSettings, "/etc/tuxbox/");
}

TEST(ConnectionSettings, WritesInOrderAndNeverThePassword) {
    TempFolder folder;
    // A password an earlier version stored in plain text, and ports set by hand.
    writeText(folder / "Velmora.ini", "[Connection]\nPass=old-secret\nFtpPort=2121\nTelnetPort=2323\n");
    Settings settings(folder / "Velmora.ini");
    // Reading still hands out a stored password; it is writing that empties the key.
    EXPECT_EQ(ConnectionSettings::read(settings).pass, "old-secret");

    ConnectionSettings written;
    written.ip = "10.0.0.2";
    written.user = "admin";
    written.pass = "typed-secret";
    written.pathSatellites = "/etc/enigma2/";
    written.pathSettings = "/var/tuxbox/";
    // Even with savePass set, the password must stay out of the file; only the flag itself is
    // stored.
    written.savePass = true;
    writeConnection(settings, written);

    const std::string file = readText(folder / "Velmora.ini");
    // Both the old and the typed password contain "secret", so one search covers the two.
    EXPECT_EQ(file.find("secret"), std::string::npos) << file;
    const ConnectionSettings read = ConnectionSettings::read(settings);
    EXPECT_EQ(read.ip, "10.0.0.2");
    EXPECT_EQ(read.user, "admin");
    EXPECT_EQ(read.pass, "");
    EXPECT_EQ(read.pathSatellites, "/etc/enigma2/");
    EXPECT_EQ(read.pathSettings, "/var/tuxbox/");
    EXPECT_TRUE(read.savePass);
    // The written object still had its default ports, so 2121 and 2323 show that writeConnection
    // leaves both port keys untouched.
    EXPECT_EQ(read.ftpPort, 2121);
    EXPECT_EQ(read.telnetPort, 2323);

    // In a fresh file the keys stand in the order they are written.
    TempFolder fresh;
    Settings freshSettings(fresh / "Velmora.ini");
    // FtpPort and TelnetPort are absent from the expected text because writing does not add them.
    // The whole file is compared, so a new key or another order means changing this string.
    writeConnection(freshSettings, written);
    EXPECT_EQ(readText(fresh / "Velmora.ini"), "[Connection]\nIP=10.0.0.2\nUser=admin\nPass=\n"
                                               "PathSatellites=/etc/enigma2/\nPathSettings=/var/tuxbox/\n"
                                               "SavePass=1\nTransport=ftp\nSshPort=22\nRestart=reboot\n"
                                               "WebPort=80\nTuningFolder=automatic\n");
}

TEST(ConnectionSettings, PortsOutsideTheirRangeReadAsDefaults) {
    struct Case {
        const char* value;
        int ftp;
    };
    // The limits 1 and 65535 are themselves valid. Values just outside, a negative number and a
    // word all fall back to 21.
    for (Case c : {Case{"1", 1}, {"65535", 65535}, {"0", 21}, {"65536", 21}, {"-21", 21}, {"ftp", 21}}) {
        TempFolder folder;
        writeText(folder / "Velmora.ini", std::string("[Connection]\nFtpPort=") + c.value + "\n");
        EXPECT_EQ(ConnectionSettings::read(Settings(folder / "Velmora.ini")).ftpPort, c.ftp) << c.value;
    }
}
