#pragma once

#include "EditorFixture.h"
#include "ReceiverTestSupport.h"
#include "receiver/TransferHooks.h"

#include <QList>
#include <QStringList>
#include <string>

class QAbstractButton;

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
    EditorAssembly& assembly() { return editor.assembly(); }
    ReceiverPage& page();
    // Transfers run on a thread of their own and a click returns at once: this lets the window's
    // event loop run until the transfer that runs has ended and the window has taken over again
    // (ReceiverTransfers::transferFinished). False when no transfer runs, or when it has not ended
    // after two minutes (a guard against a hanging test, far above every time limit of the link).
    bool finishTransfer();
    // Clicks a button and lets the transfer it starts run to its end; false as finishTransfer().
    bool clickAndFinish(QAbstractButton* button);
    QStringList log();
    // A Connection or Global key of Velmora.ini as it is on disk now, "<none>" when missing.
    std::string iniValue(const char* section, const char* key) const;
    // The whole content of every file the program wrote into its folder.
    QByteArray programFolderBytes() const;

    // True when the log equals the expected lines (anyLine() stands for any line that is not empty,
    // the reason libcurl or the receiver gave): dated ones start with their text and go on
    // with a date (a digit) after one blank (the text's own last one, or one added), the others are equal.
    static bool logMatches(const QStringList& actual, const QList<LogLine>& expected, QString* why);
    static LogLine plain(Msg m) { return {text(m), false}; }
    static LogLine dated(Msg m) { return {text(m), true}; }
};

// The bytes of a file the test's receiver or the program wrote, "<missing>" when there is none.
QByteArray readAll(const fs::path& path);

// Plain and dated expected log lines, as ReceiverWindow::logMatches takes them.
constexpr auto plain = ReceiverWindow::plain;
constexpr auto dated = ReceiverWindow::dated;

} // namespace velmora::test

// Checks the connection log against the expected lines, naming the first difference when it fails.
#define VERIFY_LOG(actual, ...)                                                                              \
    do {                                                                                                     \
        QString why;                                                                                         \
        QVERIFY2(                                                                                            \
            velmora::test::ReceiverWindow::logMatches((actual), QList<velmora::LogLine>(__VA_ARGS__), &why), \
            qPrintable(why));                                                                                \
    } while (false)
