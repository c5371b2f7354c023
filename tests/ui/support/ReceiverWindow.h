#pragma once

#include "EditorFixture.h"
#include "ReceiverTestSupport.h"
#include "receiver/TransferHooks.h"

#include <QList>
#include <QStringList>
#include <string>

namespace velmora {
class ReceiverPage;
}

namespace velmora::test {

// The editor window in a fresh program folder, set to talk to a receiver on 127.0.0.1: a
// receiver root folder with the four tuning files and the settings file for the test's FTP
// server, Velmora.ini naming the ports of the test's servers, and short time-outs. The servers
// themselves are the receiver tests' (pyftpdlib, busybox telnetd, the scripted peer).
class ReceiverWindow {
public:
    ReceiverWindow();

    EditorFixture editor;
    TempDir dir;
    fs::path root = dir.path() / "root"; // the receiver's file system for the FTP server
    fs::path telnetDir = dir.path() / "telnet";
    ClosedPort closed; // a port where no service answers

    // Writes the connection keys (IP 127.0.0.1, user root, the tuning files in /etc/tuxbox/, the
    // settings file in /etc/enigma2/, SavePass off) with the two ports to Velmora.ini, starts the
    // window and types password into the password box.
    MainWindow& start(int ftpPort, int telnetPort, const QString& password = QStringLiteral("secret"));
    // Before start(): another key of the Connection section.
    void setConnectionKey(const char* key, const std::string& value);

    MainWindow& window() { return editor.window(); }
    ReceiverPage& page();
    QStringList log();
    // A Connection or Global key of Velmora.ini as it is on disk now, "<none>" when missing.
    std::string iniValue(const char* section, const char* key) const;
    // The whole content of every file in the program folder.
    QByteArray programFolderBytes() const;

    // True when the log equals the expected lines: dated ones start with their text and go on
    // directly with a date (a digit), the others are equal.
    static bool logMatches(const QStringList& actual, const QList<LogLine>& expected, QString* why);
    static LogLine plain(Msg m) { return {text(m), false}; }
    static LogLine dated(Msg m) { return {text(m), true}; }
};

} // namespace velmora::test
