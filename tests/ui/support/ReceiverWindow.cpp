/*
 * Prepares an editor window to talk to a test receiver and lets a test wait for the transfers it
 * starts. Settings go to Velmora.ini on disk before the editor is created, while the time-outs and
 * the password are set on the running window. After a transfer, a test compares the log through
 * logMatches, or reads back what was written to the settings and the program folder.
 */
#include "ReceiverWindow.h"

#include "base/Settings.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <algorithm>

namespace velmora::test {

ReceiverWindow::ReceiverWindow() {
    fillReceiverRoot(root);
    fs::create_directories(telnetDir);
}

// start() writes the IP, the user, both paths and both ports afterwards, so a value set here for
// one of those keys is replaced.
void ReceiverWindow::setConnectionKey(const char* key, const std::string& value) {
    Settings((editor.home() + "/Velmora.ini").toStdString()).writeString(ini::kConnection, key, value);
}

MainWindow& ReceiverWindow::start(int ftpPort, int telnetPort, const QString& password) {
    Settings ini((editor.home() + "/Velmora.ini").toStdString());
    ini.writeString(ini::kConnection, ini::kIp, "127.0.0.1");
    ini.writeString(ini::kConnection, ini::kUser, "root");
    ini.writeString(ini::kConnection, ini::kPathSatellites, "/etc/tuxbox/");
    ini.writeString(ini::kConnection, ini::kPathSettings, "/etc/enigma2/");
    ini.writeInt(ini::kConnection, ini::kFtpPort, ftpPort);
    ini.writeInt(ini::kConnection, ini::kTelnetPort, telnetPort);
    MainWindow& w = editor.start();
    // The transfers belong to the assembly, which exists only after editor.start(); a restarted
    // editor has new ones without these limits.
    assembly().receiverTransfers().setTimeouts({3000, 2000, 5000}, {3000, 3000});
    // A null password leaves the box as the window filled it, whereas an empty but non-null one
    // clears it.
    if (!password.isNull())
        page().passEdit()->setText(password);
    return w;
}

ReceiverPage& ReceiverWindow::page() {
    // Needs a started window that contains the page, since the search result is dereferenced at
    // once.
    return *window().findChild<ReceiverPage*>();
}

bool ReceiverWindow::finishTransfer() {
    ReceiverTransfers& transfers = assembly().receiverTransfers();
    // Tested before waiting: the signal of a transfer that has already ended would not come again,
    // and the wait would run its full two minutes.
    if (!transfers.isRunning())
        return false;
    QSignalSpy ended(&transfers, &ReceiverTransfers::transferFinished);
    return ended.wait(120000) && !transfers.isRunning();
}

bool ReceiverWindow::clickAndFinish(QAbstractButton* button) {
    // click() runs the connected slots before it returns, so a transfer they start is already
    // running when finishTransfer() looks. A disabled button ignores the click, which gives false
    // when nothing else runs.
    button->click();
    return finishTransfer();
}

QStringList ReceiverWindow::log() {
    return page().logLines();
}

std::string ReceiverWindow::iniValue(const char* section, const char* key) const {
    return Settings((editor.home() + "/Velmora.ini").toStdString()).readString(section, key, "<none>");
}

QByteArray ReceiverWindow::programFolderBytes() const {
    QByteArray all;
    QDirIterator it(editor.home(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // The data files the program reads (their texts speak of "the secret store") are not what
        // it wrote.
        if (it.fileName() == QLatin1String("Languages.xml") ||
            it.fileName() == QLatin1String("Explanation.xml"))
            continue;
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Looks for the default password of start(); a test that types another one has to search
        // the returned bytes itself.
        const QByteArray bytes = file.readAll();
        // Which file holds a password, should one ever be found there.
        if (bytes.contains("secret"))
            qWarning("the program folder's %s holds the password", qPrintable(it.filePath()));
        // The files are joined without separators and in no fixed order, so the result suits a
        // search for some bytes, not a comparison.
        all += bytes;
    }
    return all;
}

bool ReceiverWindow::logMatches(const QStringList& actual, const QList<LogLine>& expected, QString* why) {
    // Runs to the longer of the two lists, so that both a missing and a surplus line are reported.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString got = i < actual.size() ? actual.at(i) : QStringLiteral("<no line>");
        if (i >= expected.size()) {
            *why = QStringLiteral("line %1 not expected: %2").arg(i).arg(got);
            return false;
        }
        const QString want = QString::fromStdString(expected.at(i).text);
        if (expected.at(i).text == anyLine().text) { // a reason the test cannot know
            if (got.isEmpty() || got == QStringLiteral("<no line>")) {
                *why = QStringLiteral("line %1: expected a reason, got \"%2\"").arg(i).arg(got);
                return false;
            }
            continue;
        }
        // A dated line: the text, one blank unless the text ends in one, then the date.
        const qsizetype dateAt = want.endsWith(u' ') ? want.size() : want.size() + 1;
        // With the text "Done" the date is due at index 5: "Done 12" passes, as index 4 is a blank
        // and index 5 a digit. With "Done " it is also index 5, and startsWith has already covered
        // the blank. The size test must come before the at() calls, which need a valid index.
        const bool ok = expected.at(i).dated ? got.startsWith(want) && got.size() > dateAt &&
                                                   (dateAt == want.size() || got.at(want.size()) == u' ') &&
                                                   got.at(dateAt).isDigit()
                                             : got == want;
        if (!ok) {
            *why = QStringLiteral("line %1: got \"%2\", expected %3\"%4\"")
                       .arg(i)
                       .arg(got, expected.at(i).dated ? QStringLiteral("dated ") : QString(), want);
            return false;
        }
    }
    return true;
}

QByteArray readAll(const fs::path& path) {
    QFile f(QString::fromStdString(path.string()));
    // An empty file gives an empty array, so it can be told from one that is missing or cannot be
    // opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace velmora::test
