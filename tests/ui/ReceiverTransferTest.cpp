/*
 * Drives the receiver page's download and upload through a complete main window, against test
 * servers for FTP, Telnet and SSH and against peers that follow a script. A case usually prepares
 * the receiver's files and settings, starts the window with the servers' port numbers, queues the
 * answers for the coming dialogs and then clicks a transfer button. Afterwards it compares what
 * can be observed: dialog texts, log lines, loaded tables, the saved settings and the files or
 * commands that reached the other side. Preparation has to come in that order, because the window
 * reads its settings at the start and a queued answer must be in place before its dialog opens.
 */
#include "MarkEdited.h"
#include "ReceiverWindow.h"
#include "base/Errors.h"
#include "receiver/PasswordKeeper.h"
#include "receiver/ReceiverTexts.h"
#include "store/TuningTables.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>
#include <functional>
#include <new>

using namespace velmora;
using namespace velmora::test;
using Shown = ScriptedInteraction::Kind;
namespace fs = std::filesystem;

// Lets a test table hold a callable: QtTest stores each column value in a QVariant, which needs
// the type registered. The macro has to stand outside any namespace and ahead of the first
// addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Watches the transfer controls at every change of the log: a transfer must write each of its
// lines with all five locked.
class ControlWatch {
public:
    // The connection names no context object, so it lasts as long as the log widget and not as
    // long as the watch. The log must therefore not change once the watch is gone. Cases declare
    // the watch after the window and directly before the click, so lines written during
    // preparation are not counted.
    explicit ControlWatch(MainWindow& w) : m_window(w) {
        QObject::connect(w.findChild<ReceiverPage*>()->log(), &QPlainTextEdit::textChanged, [this] {
            // The slot runs inside the edit that emits textChanged, so the controls are read at
            // the very moment the line is written. Qt also emits the signal for formatting, so
            // this number can exceed the number of log lines, and no case expects an exact value.
            ++changes;
            if (anyEnabled())
                ++unlockedChanges;
        });
    }
    // True as soon as one of the five is enabled. This is not the opposite of allEnabled: with
    // three of the five enabled, anyEnabled is true and allEnabled is false. During a transfer
    // anyEnabled must be false, and after it allEnabled must be true.
    bool anyEnabled() const {
        ReceiverPage* p = m_window.findChild<ReceiverPage*>();
        return navBarOf(m_window)->isEnabled() || p->downloadButton()->isEnabled() ||
               p->uploadButton()->isEnabled() || p->logSaveButton()->isEnabled() ||
               p->logClearButton()->isEnabled();
    }
    bool allEnabled() const {
        ReceiverPage* p = m_window.findChild<ReceiverPage*>();
        return navBarOf(m_window)->isEnabled() && p->downloadButton()->isEnabled() &&
               p->uploadButton()->isEnabled() && p->logSaveButton()->isEnabled() &&
               p->logClearButton()->isEnabled();
    }
    // A value above 0 shows that the watch saw the log change at all; without that,
    // unlockedChanges being 0 would prove nothing.
    int changes = 0;
    int unlockedChanges = 0;

private:
    MainWindow& m_window;
};

// Loads a receiver test file into its kind as the open command does and marks it changed.
void loadChanged(ReceiverWindow& r, Kind kind, const char* file) {
    // Only the path goes to the load, and the kind is used just for the change mark, so the two
    // must belong together, as satellites.xml and Kind::Satellite do. With another pairing the
    // mark would land on a kind that was never loaded.
    r.assembly().files().openByExtension(QString::fromStdString((test::receiverData() / file).string()));
    test::markEdited(r.assembly().document(), kind);
}

} // namespace

// QtTest runs the private slots one by one and takes a slot whose name ends in _data as the table
// for the slot with the same name. Every test slot builds its own ReceiverWindow, so no state
// passes from one case to the next. A failed check returns from the slot at once and skips the
// checks after it.
class ReceiverTransferTest : public QObject {
    Q_OBJECT

private slots:
    void downloadLoadsTheSatellitesAndShowsTheReceiversSettings() {
        ReceiverWindow r;
        // Lines naming config.Nims in another letter case, or without it, stay black.
        test::writeFile(r.root / "etc/enigma2/settings",
                        "config.misc.firstrun=false\r\nconfig.Nims.0.configMode=simple\r\n"
                        "config.nims.1.configMode=nothing\r\nconfig.usage.name=Příliš\r\n"
                        "config.Nims.1.diseqcMode=single\r\n");
        // Declared after the window whose folder it serves, so it is destroyed first and never
        // outlives the files under r.root.
        test::FtpServer ftp(r.root);
        // The first port is for FTP, the second for Telnet. A download needs no Telnet command, so
        // the closed port shows that success does not depend on one.
        MainWindow& w = r.start(ftp.port(), r.closed.port());
        test::markEdited(r.assembly().document(), Kind::Satellite);
        // The download asks once about the unsaved satellites (No: let them go); the load of the
        // downloaded file does not ask again.
        r.editor.ui.answer(false);
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        QCOMPARE(r.editor.ui.messages(), QStringList{msg(Msg::dlgSExit)});
        QVERIFY(r.editor.ui.unexpected.isEmpty());
        QVERIFY(r.editor.ui.scriptUsedUp());
        QVERIFY(!r.assembly().document().isChanged(Kind::Satellite));
        // The lines follow the order of the steps. The satellites are fetched and read into the
        // tables before the settings file is requested, which is why a missing settings file can
        // still leave new tables loaded. The path line is written as a pair because the path is
        // joined to the message text.
        VERIFY_LOG(r.log(), {dated(Msg::linDownStart),
                             plain(Msg::linFtpConTime),
                             plain(Msg::linFtpConOK),
                             {text(Msg::linRemoteFile) + "/etc/tuxbox/satellites.xml", false},
                             plain(Msg::linFtpDownSXml),
                             plain(Msg::linReadSXml),
                             plain(Msg::linFtpDownSet),
                             plain(Msg::linFtpDownSOK),
                             plain(Msg::linSaveIni),
                             dated(Msg::linDownEnd)});
        QVERIFY(watch.changes > 0);
        QCOMPARE(watch.unlockedChanges, 0);
        QVERIFY(watch.allEnabled());
        QCOMPARE(r.editor.ui.waitDepth, 0);

        // The tables hold the receiver's file, and its page is in front.
        TuningTables reference;
        // The expected number of entries comes from a second set of tables loaded straight from
        // the test data, so nothing here has to be adjusted when that file gains or loses entries.
        // Only the counts are compared, not the contents.
        reference.load(Kind::Satellite, (test::receiverData() / "satellites.xml").string());
        QCOMPARE(r.editor.dm().data(Kind::Satellite).entries.size(),
                 reference.data(Kind::Satellite).entries.size());
        QCOMPARE(currentPageName(w), QString("tsDevice"));
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsSatellite"));
        KindPages& sat = r.assembly().kindPages(Kind::Satellite);
        QVERIFY(!sat.isChanged());
        QCOMPARE(sat.fileStatusText(), msg(Msg::sbMainOpenDown));
        // The data came from the receiver and its work file is removed again, so the path must
        // stay empty and not name a file that no longer exists.
        QVERIFY(r.editor.document().state(Kind::Satellite).path.empty());

        // The Settings page: the receiver's file, config.Nims lines in blue.
        QPlainTextEdit* settings = w.findChild<QPlainTextEdit*>("rchSettings");
        // The file's CRLF line ends arrive as plain line feeds, its UTF-8 name is decoded, and the
        // last line end adds no empty sixth line. The list of five flags below relies on that.
        QCOMPARE(settings->toPlainText(),
                 QString::fromUtf8("config.misc.firstrun=false\nconfig.Nims.0.configMode="
                                   "simple\nconfig.nims.1.configMode=nothing\nconfig."
                                   "usage.name=Příliš\nconfig.Nims.1.diseqcMode=single"));
        QList<bool> blue;
        // Each text block is one line of the file. A line counts as blue only if all of its
        // fragments are blue, so a line coloured in part gives false. An empty block would give
        // true, since there is no fragment to turn the flag off.
        for (QTextBlock b = settings->document()->begin(); b.isValid(); b = b.next()) {
            bool whole = true;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                whole = whole && it.fragment().charFormat().foreground().color() == QColor(Qt::blue);
            blue << whole;
        }
        // The second and fifth lines start with config.Nims and are blue. The third has
        // config.nims with a small n and stays black, which shows that the match depends on letter
        // case.
        QCOMPARE(blue, (QList<bool>{false, true, false, false, true}));
        // Position 0 means that filling the page leaves the cursor at the top and not behind the
        // last inserted line.
        QCOMPARE(settings->textCursor().position(), 0);

        // The work files are gone; the settings file has the fields, no password.
        QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
        QVERIFY(!QFile::exists(r.editor.home() + "/settings.tmp"));
        QCOMPARE(r.iniValue("Connection", "IP"), std::string("127.0.0.1"));
        QCOMPARE(r.iniValue("Connection", "Pass"), std::string());
        // The save box is not ticked, so the file records 0, the password key is written but
        // empty, and the password box itself is cleared.
        QCOMPARE(r.iniValue("Connection", "SavePass"), std::string("0"));
        QCOMPARE(r.iniValue("Global", "TextCode"), r.editor.dm().defaultEncoding);
        QVERIFY(r.page().passEdit()->text().isEmpty());
        QVERIFY(!r.programFolderBytes().contains("secret"));
        QVERIFY(!r.log().join('\n').contains("secret"));
    }

    void uploadSendsTheWorkFileAndLogsEveryStep() {
        ReceiverWindow r;
        test::FtpServer::Options keepBytes;
        keepBytes.binaryAscii = true;
        test::FtpServer ftp(r.root, keepBytes);
        test::TelnetServer telnet(r.telnetDir);
        MainWindow& w = r.start(ftp.port(), telnet.port());
        loadChanged(r, Kind::Satellite, "satellites.xml");
        KindPages& sat = r.assembly().kindPages(Kind::Satellite);
        // Entry 1 is chosen because a cursor that was reset would probably stand at 0; the check
        // for entry 1 after the upload can then tell a kept cursor from a reset one.
        sat.selectEntry(1);
        // Drops what was recorded while the file was loaded, so the message list checked after the
        // click belongs to the upload alone.
        r.editor.ui.clear();
        w.actShowReceiver();
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish(r.page().uploadButton()));

        QCOMPARE(r.editor.ui.messages(), QStringList());
        // The receiver's previous file is kept in the state folder's backups, and the log says where.
        const QString backups = r.editor.home() + "/state/velmora/backups";
        const QStringList kept = QDir(backups).entryList(QDir::Files);
        // The backup's name is not known beforehand, so it is read from the folder. That works
        // only with exactly one file there, and the same path is then expected in the log line.
        QCOMPARE(kept.size(), 1);
        const QString keptPath = backups + "/" + kept.at(0);
        QCOMPARE(readAll(keptPath.toStdString()), readAll(test::receiverData() / "satellites.xml"));
        // The upload first writes its work file, then fetches the receiver's present file and
        // keeps it as the backup, and only then stops the receiver, sends the new file and
        // restarts it. Connection and login lines appear twice because the stop and the restart
        // each open a Telnet session of their own. linDownStart is undated here, as it marks a
        // step within the upload and not the start of a transfer.
        VERIFY_LOG(r.log(), {dated(Msg::linUpSStart),
                             plain(Msg::linWriteXml),
                             plain(Msg::linDownStart),
                             plain(Msg::linFtpConTime),
                             plain(Msg::linFtpConOK),
                             {text(Msg::linRemoteFile) + "/etc/tuxbox/satellites.xml", false},
                             {text(Msg::linBackup) + keptPath.toStdString(), false},
                             plain(Msg::linTelnetCon),
                             plain(Msg::linTelnetConOK),
                             plain(Msg::linTelnetLogin),
                             plain(Msg::linUserOK),
                             plain(Msg::linCmd4),
                             plain(Msg::linCmd4Yes),
                             plain(Msg::linFtpUpSXml),
                             plain(Msg::linFtpUpSXmlYes),
                             plain(Msg::linTelnetCon),
                             plain(Msg::linTelnetConOK),
                             plain(Msg::linTelnetLogin),
                             plain(Msg::linUserOK),
                             plain(Msg::linRecRst),
                             plain(Msg::linRecRstYes),
                             plain(Msg::linSaveIni),
                             dated(Msg::linUpEnd)});
        QCOMPARE(watch.unlockedChanges, 0);
        QVERIFY(watch.allEnabled());
        QCOMPARE(r.editor.ui.waitDepth, 0);
        // The list is exact and ordered: the stop goes out before the file is sent, the restart
        // after it, and nothing else is run.
        QCOMPARE(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));

        // The receiver has the edited file; the work copy is gone from the program folder.
        QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
        const QByteArray sent = readAll(r.root / "etc/tuxbox/satellites.xml");
        QVERIFY(sent.contains("<satellites>"));
        // The receiver held a copy of the test file before, so only a difference proves that new
        // content replaced it.
        QVERIFY(sent != readAll(test::receiverData() / "satellites.xml"));
        QVERIFY(!sat.isChanged());
        QCOMPARE(sat.fileStatusText(), msg(Msg::sbMainSaveUp));
        QCOMPARE(r.editor.document().cursor(Kind::Satellite).entry, 1);
        QCOMPARE(r.iniValue("Connection", "Pass"), std::string());
        QVERIFY(!r.programFolderBytes().contains("secret"));
    }

    // Case C: the tuning file came and stays loaded; the Settings page and the page on view stay.
    void downloadWithoutTheSettingsFileKeepsTheLoadedTables() {
        ReceiverWindow r;
        // With only this file gone, the satellite or cable file still arrives, and the failure
        // falls in the second half of the download, after the tables have been filled.
        fs::remove(r.root / "etc/enigma2/settings");
        test::FtpServer ftp(r.root);
        MainWindow& w = r.start(ftp.port(), r.closed.port());
        // Text that no file contains: if the failed step cleared or refilled the page, the
        // comparison at the end would notice.
        w.findChild<QPlainTextEdit*>("rchSettings")->setPlainText("shown before");
        r.page().findChild<QAbstractButton*>("rgSelFileItem1")->click(); // cables.xml

        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        QCOMPARE(r.editor.ui.messages(), QStringList{msg(Msg::linErrPathSet)});
        VERIFY_LOG(r.log(), {dated(Msg::linDownStart),
                             plain(Msg::linFtpConTime),
                             plain(Msg::linFtpConOK),
                             {text(Msg::linRemoteFile) + "/etc/tuxbox/cables.xml", false},
                             plain(Msg::linFtpDownCXml),
                             plain(Msg::linReadCXml),
                             plain(Msg::linErrPathSet),
                             test::anyLine(),
                             dated(Msg::linDownEnd)});
        QVERIFY(!r.editor.dm().data(Kind::Cable).entries.empty());
        QCOMPARE(r.assembly().kindPages(Kind::Cable).fileStatusText(), msg(Msg::sbMainOpenDown));
        // A complete download brings the tuning page tsDevice to the front; with the settings
        // missing, the receiver page stays in front.
        QCOMPARE(currentPageName(w), QString("tsReceiver"));
        QCOMPARE(w.findChild<QPlainTextEdit*>("rchSettings")->toPlainText(), QString("shown before"));
        QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
    }

    void unreachableReceiverChangesNothing_data() {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<LogLine>>("lines");
        // A download that cannot connect ends without linSaveIni and without a closing line,
        // whereas the upload row has both. The connection fields are written in either case, so
        // the absence of linSaveIni does not mean that nothing was saved.
        QTest::newRow("download") << false << QStringList{msg(Msg::msgRecRefused)}
                                  << QList<LogLine>{dated(Msg::linDownStart), plain(Msg::linFtpConTime),
                                                    dated(Msg::linErrFtp), test::anyLine()};
        // The file transfer fails first: nothing is stopped, so nothing is restarted.
        QTest::newRow("upload") << true << QStringList{msg(Msg::msgRecRefused)}
                                << QList<LogLine>{dated(Msg::linUpSStart),  plain(Msg::linWriteXml),
                                                  plain(Msg::linDownStart), plain(Msg::linFtpConTime),
                                                  dated(Msg::linErrFtp),    test::anyLine(),
                                                  plain(Msg::linSaveIni),   dated(Msg::linUpEnd)};
    }

    void unreachableReceiverChangesNothing() {
        QFETCH(bool, upload);
        QFETCH(QStringList, messages);
        QFETCH(QList<LogLine>, lines);
        ReceiverWindow r;
        MainWindow& w = r.start(r.closed.port(), r.closed.port());
        loadChanged(r, Kind::Satellite, "satellites.xml");
        KindPages& sat = r.assembly().kindPages(Kind::Satellite);
        const QString state = sat.fileStatusText();
        const size_t entries = r.editor.dm().data(Kind::Satellite).entries.size();
        // The expected lines do not include this one, so the transfer has to empty the log before
        // it writes its first line.
        r.page().appendLine("an earlier line");
        r.editor.ui.clear();
        if (!upload)
            r.editor.ui.answer(false); // keep the changes unsaved
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish((upload ? r.page().uploadButton() : r.page().downloadButton())));

        QStringList shown = r.editor.ui.messages();
        // Only the download asks about unsaved data. Taking that question off the front leaves a
        // list that can be compared with the row's messages for both directions.
        if (!upload)
            QCOMPARE(shown.takeFirst(), msg(Msg::dlgSExit));
        QCOMPARE(shown, messages);
        VERIFY_LOG(r.log(), lines);
        // The question was answered with No, yet the data is still there and still marked as
        // changed. Agreeing to let the changes go takes effect only when downloaded data replaces
        // them, so a failed connection costs the user nothing.
        QVERIFY(sat.isChanged());
        QCOMPARE(sat.fileStatusText(), state);
        QCOMPARE(r.editor.dm().data(Kind::Satellite).entries.size(), entries);
        QCOMPARE(watch.unlockedChanges, 0);
        QVERIFY(watch.allEnabled());
        QCOMPARE(r.editor.ui.waitDepth, 0);
        // The fields are written whatever happened; the password box empties without the tick.
        QCOMPARE(r.iniValue("Connection", "IP"), std::string("127.0.0.1"));
        QVERIFY(r.page().passEdit()->text().isEmpty());
    }

    // Cancel, or a save dialog cancelled after Yes, stops the download before the receiver is
    // reached: the changed satellites stay, the log stays empty.
    void cancelledSaveQuestionStopsTheDownload() {
        for (const bool viaDialog : {false, true}) {
            ReceiverWindow r;
            // A peer with an empty script serves only to count connections. Its port is given for
            // both FTP and Telnet, so an attempt of either sort would show up in accepted().
            test::ScriptedPeer peer({});
            r.start(peer.port(), peer.port());
            loadChanged(r, Kind::Satellite, "satellites.xml");
            const size_t entries = r.editor.dm().data(Kind::Satellite).entries.size();
            r.editor.ui.clear();
            if (viaDialog) {
                r.editor.ui.answer(true);
                // An empty file name stands for a save dialog that was cancelled. The queue must
                // hold the Yes first, because the file dialog opens only after the question.
                r.editor.ui.pick(QString());
            } else {
                r.editor.ui.cancel();
            }

            // A plain click, without waiting for an end, because no transfer may begin here. The
            // question is answered within the click, so isRunning can be checked as soon as it
            // returns.
            r.page().downloadButton()->click();
            QVERIFY(!r.assembly().receiverTransfers().isRunning());

            QCOMPARE(r.editor.ui.texts(Shown::Question), QStringList{msg(Msg::dlgSExit)});
            QVERIFY(r.editor.ui.scriptUsedUp());
            QCOMPARE(peer.accepted(), 0);
            QVERIFY(r.log().isEmpty());
            QVERIFY(r.assembly().document().isChanged(Kind::Satellite));
            QCOMPARE(r.editor.dm().data(Kind::Satellite).entries.size(), entries);
            QVERIFY(r.page().downloadButton()->isEnabled());
        }
    }

    void wrongPasswordIsRefusedLikeAnUnreachableReceiver() {
        ReceiverWindow r;
        test::FtpServer ftp(r.root);
        MainWindow& w = r.start(ftp.port(), r.closed.port(), "Wr0ng-Pa55");
        const QString state = r.assembly().kindPages(Kind::Satellite).fileStatusText();

        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        // The server was reached and turned the login down, so the message differs from the one
        // for a refused connection, while the log has the same four lines.
        QCOMPARE(r.editor.ui.messages(), QStringList{msg(Msg::msgErrCon)});
        VERIFY_LOG(r.log(), {dated(Msg::linDownStart), plain(Msg::linFtpConTime), dated(Msg::linErrFtp),
                             test::anyLine()});
        QCOMPARE(r.assembly().kindPages(Kind::Satellite).fileStatusText(), state);
        QVERIFY(r.editor.dm().data(Kind::Satellite).entries.empty());
        QCOMPARE(currentPageName(w), QString("tsReceiver"));
        QVERIFY(w.findChild<QPlainTextEdit*>("rchSettings")->toPlainText().isEmpty());
        QVERIFY(!r.programFolderBytes().contains("Wr0ng-Pa55"));
    }

    // A failure that escapes the transfer's own reports (here the message box of the refused
    // connection fails, as a lack of memory makes it): the log and the error box say it as a failed
    // command shows it, its own text for the program's failures and the general text for any
    // other, and the window takes over again.
    void aFailureInsideTheTransferEndsItAndIsShown_data() {
        // The column holds code and not a finished exception, so the throw happens at the moment
        // the dialog is opened, inside the running transfer.
        QTest::addColumn<std::function<void()>>("fail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("program's failure")
            << std::function<void()>([] { throw VelmoraError("The disk is full."); })
            << QStringLiteral("The disk is full.");
        QTest::newRow("no memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << msg(Msg::msgErrCommand);
    }

    // Over SSH the unknown host key is the transfer's one question, answered before anything is
    // sent; once accepted it is known, and the next download and the upload ask nothing.
    void sshDownloadAsksAboutAnUnknownHostKeyOnceAndUploads() {
        ReceiverWindow r;
        const fs::path serverDir = r.dir.path() / "sshd";
        test::fillReceiverRoot(serverDir / "root");
        test::SshServer sshd(serverDir);
        // Both keys have to be written before start, since the page takes its transport from the
        // settings file when the window is built; the check of checkedId confirms that it did.
        r.setConnectionKey("Transport", "ssh");
        r.setConnectionKey("SshPort", std::to_string(sshd.port()));
        const char* user = std::getenv("USER");
        // FTP and Telnet both get a closed port, so whatever succeeds below must have gone over
        // SSH. The login name is the account in USER, or root when that variable is not set.
        MainWindow& w = r.start(r.closed.port(), r.closed.port(), QString());
        r.page().userEdit()->setText(QString::fromUtf8(user ? user : "root"));
        // Nothing has created the second path yet, so no host is known at the first download. It
        // lies in the test's own directory and stays the same for all three transfers, which lets
        // the accepted key be found again.
        r.assembly().receiverTransfers().setSshFolders(
            QString::fromStdString(sshd.clientFolder().string()),
            QString::fromStdString((r.dir.path() / "known").string()));
        QCOMPARE(r.page().transportChoice()->checkedId(), 1);
        r.editor.ui.clear();
        r.editor.ui.answer(true);
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        const QString question =
            msg(Msg::dlgHostKey).arg("127.0.0.1", QString::fromStdString(sshd.fingerprint()));
        QCOMPARE(r.editor.ui.messages(), QStringList{question});
        // The third log line repeats the key type and the fingerprint from the question, so the
        // user can still look up later what was accepted.
        QCOMPARE(r.log().at(2), QString::fromStdString(text(Msg::linHostKeyShown)) + "ssh-ed25519 " +
                                    QString::fromStdString(sshd.fingerprint()));
        QVERIFY(r.log().contains(
            QString::fromStdString(text(Msg::linRemoteFile) + "/etc/tuxbox/satellites.xml")));
        QVERIFY(!r.editor.dm().data(Kind::Satellite).entries.empty());
        QCOMPARE(watch.unlockedChanges, 0);
        QCOMPARE(r.iniValue("Connection", "Transport"), std::string("ssh"));

        r.editor.ui.clear();
        // No answer is queued this time: the accepted key must be recognised without a dialog. The
        // empty command list after it shows that downloads run nothing on the receiver.
        QVERIFY(r.clickAndFinish(r.page().downloadButton()));
        QCOMPARE(r.editor.ui.messages(), QStringList());
        QVERIFY(sshd.commands().empty());

        // The upload over the same transport: the stop and the restart are SSH commands.
        test::markEdited(r.assembly().document(), Kind::Satellite);
        r.editor.ui.clear();
        QVERIFY(r.clickAndFinish(r.page().uploadButton()));
        QCOMPARE(r.editor.ui.messages(), QStringList());
        QCOMPARE(sshd.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        QVERIFY(readAll(serverDir / "root/etc/tuxbox/satellites.xml").contains("generated"));
        QVERIFY(!r.assembly().kindPages(Kind::Satellite).isChanged());
        QVERIFY(r.log().contains(msg(Msg::linCmd4Yes)));
    }

    // A restart that keeps failing: the receiver is left stopped, and the message that says so and
    // how to bring it back comes once the upload's closing steps have run, not while the receiver
    // waits for its restart.
    void aFailedRestartIsShownAfterTheClosingSteps() {
        ReceiverWindow r;
        test::FtpServer ftp(r.root);
        using Peer = test::ScriptedPeer;
        const Peer::Script silent{Peer::pause(2000)};
        // The peer plays one script per connection. The first one goes through the login and
        // answers init 4 with a new prompt, so the stop succeeds. The other three send nothing,
        // which makes the first restart attempt and both retries fail.
        Peer telnet({{Peer::send("box login: "), Peer::readLine(), Peer::send("Password: "), Peer::readLine(),
                      Peer::send("root@box:~# "), Peer::readLine(), Peer::send("init 4\r\nroot@box:~# ")},
                     silent,
                     silent,
                     silent});
        MainWindow& w = r.start(ftp.port(), telnet.port());
        // Must come before the click, so that the transfer runs with these limits. The attempts
        // have to end by running out of time, because the expected message is the one for a
        // timeout.
        r.assembly().receiverTransfers().setTimeouts({3000, 2000, 5000}, {3000, 200}, 10);
        loadChanged(r, Kind::Satellite, "satellites.xml");
        w.actShowReceiver();
        r.editor.ui.clear();
        QStringList logAtTheBox;
        // The hook is used here to look and not to fail: it runs when the message box opens and
        // copies the log as it stands then. Reading the log after the click could not show whether
        // the box came before or after the closing lines.
        r.editor.ui.failAtNextDialog([&] { logAtTheBox = r.log(); });

        QVERIFY(r.clickAndFinish(r.page().uploadButton()));

        QCOMPARE(r.editor.ui.messages(),
                 QStringList{msg(Msg::msgRecTimeout) + "\n" + msg(Msg::msgRecStillStopped)});
        QVERIFY(!logAtTheBox.isEmpty());
        // Compared by its beginning, because the closing line carries a date after the text. Being
        // last in the copy proves that the closing steps were finished when the box opened.
        QVERIFY2(logAtTheBox.last().startsWith(msg(Msg::linUpEnd)), qPrintable(logAtTheBox.join('\n')));
        QCOMPARE(logAtTheBox.count(msg(Msg::linRetry)), 2);
        QVERIFY(logAtTheBox.contains(msg(Msg::msgRecStillStopped)));
        // The file did arrive: the data counts as saved.
        QVERIFY(!r.assembly().kindPages(Kind::Satellite).isChanged());
        // One connection for the stop and three for the restart, the first attempt and two
        // retries, which agrees with the two linRetry lines.
        QCOMPARE(telnet.accepted(), 4);
    }

    // The rows come from the _data slot further up. QtTest pairs the two by name alone, so they
    // have to be renamed together, or QFETCH finds no columns.
    void aFailureInsideTheTransferEndsItAndIsShown() {
        QFETCH(std::function<void()>, fail);
        QFETCH(QString, shown);
        ReceiverWindow r;
        MainWindow& w = r.start(r.closed.port(), r.closed.port());
        r.editor.ui.clear();
        r.editor.ui.failAtNextDialog(fail);
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        // The box that failed is still recorded with its text, and the error box follows it. The
        // log shows the same sequence: the four lines of a refused connection and then the text of
        // the failure as a fifth.
        QCOMPARE(r.editor.ui.texts(Shown::Information), QStringList{msg(Msg::msgRecRefused)});
        QCOMPARE(r.editor.ui.texts(Shown::Error), QStringList{shown});
        VERIFY_LOG(r.log(), {dated(Msg::linDownStart),
                             plain(Msg::linFtpConTime),
                             dated(Msg::linErrFtp),
                             test::anyLine(),
                             {shown.toStdString(), false}});
        QVERIFY(!r.assembly().receiverTransfers().isRunning());
        QCOMPARE(watch.unlockedChanges, 0);
        QVERIFY(watch.allEnabled());
        QCOMPARE(r.editor.ui.waitDepth, 0);
    }

    void controlCharactersStopTheTransferBeforeAnythingIsSent() {
        for (bool upload : {false, true}) {
            ReceiverWindow r;
            test::ScriptedPeer peer({});
            r.start(peer.port(), peer.port(), QString("secret\r\nreboot"));
            // Makes sure the box really kept the line break. Had it been dropped, the transfer
            // would see a harmless password and the case would test nothing.
            QCOMPARE(r.page().passEdit()->text(), QString("secret\r\nreboot"));
            // An upload needs loaded data, because an empty kind is turned away before the
            // credentials are looked at.
            if (upload)
                loadChanged(r, Kind::Satellite, "satellites.xml");
            r.editor.ui.clear();

            QVERIFY(r.clickAndFinish((upload ? r.page().uploadButton() : r.page().downloadButton())));

            const QString unsafe = QString::fromUtf8(kTextUnsafeCredentials);
            QCOMPARE(r.editor.ui.texts(Shown::Information), QStringList{unsafe});
            // The upload finds the bad password after its start line and still runs its closing
            // steps. The download finds it before writing a start line, so its log holds the
            // message alone.
            if (upload)
                VERIFY_LOG(r.log(), {dated(Msg::linUpSStart),
                                     {kTextUnsafeCredentials, false},
                                     plain(Msg::linSaveIni),
                                     dated(Msg::linUpEnd)});
            else
                VERIFY_LOG(r.log(), {{kTextUnsafeCredentials, false}});
            QCOMPARE(peer.accepted(), 0);
            // Reads as two checks in one: the data loaded for the upload is still marked as
            // changed, and the download, which had none, has not marked anything.
            QCOMPARE(r.assembly().kindPages(Kind::Satellite).isChanged(), upload);
        }
    }

    void writerFailureEndsTheUploadBeforeTheReceiverIsTouched() {
        ReceiverWindow r;
        test::ScriptedPeer peer({});
        MainWindow& w = r.start(peer.port(), peer.port());
        loadChanged(r, Kind::Satellite, "satellites.xml");
        // An encoding that does not exist makes the writer fail after the log has announced the
        // writing and before a connection is opened, which the peer's count of 0 confirms.
        r.editor.dm().setEncoding(Kind::Satellite, "no-such-code");
        r.editor.ui.clear();
        ControlWatch watch(w);

        QVERIFY(r.clickAndFinish(r.page().uploadButton()));

        const QStringList shown = r.editor.ui.texts(Shown::Information);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).contains("no-such-code"), qPrintable(shown.at(0)));
        // The writer's own message is expected in the log word for word as in the box, followed by
        // the closing steps that also run after a failure.
        VERIFY_LOG(r.log(), {dated(Msg::linUpSStart),
                             plain(Msg::linWriteXml),
                             {shown.at(0).toStdString(), false},
                             plain(Msg::linSaveIni),
                             dated(Msg::linUpEnd)});
        QCOMPARE(peer.accepted(), 0);
        QVERIFY(r.assembly().kindPages(Kind::Satellite).isChanged());
        QCOMPARE(watch.unlockedChanges, 0);
        QVERIFY(watch.allEnabled());
        QCOMPARE(r.editor.ui.waitDepth, 0);
    }

    void uploadOfAnEmptyKindSaysSoAndLeavesTheLog() {
        ReceiverWindow r;
        MainWindow& w = r.start(r.closed.port(), r.closed.port());
        r.page().findChild<QAbstractButton*>("rgSelFileItem1")->click(); // cables.xml
        // Upload works on the current kind, so this confirms that the click switched to the
        // cables, for which nothing is loaded.
        QCOMPARE(int(r.editor.document().currentKind()), 2);
        r.page().appendLine("kept");

        r.page().uploadButton()->click();
        QVERIFY(!r.assembly().receiverTransfers().isRunning());

        QCOMPARE(r.editor.ui.messages(), QStringList{msg(Msg::msgDBEmptySt)});
        // The earlier line survives because the upload is refused before the point where a
        // transfer empties the log.
        QCOMPARE(r.log(), QStringList{"kept"});
        QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
        QCOMPARE(r.iniValue("Connection", "Pass"), std::string("<none>"));
        QVERIFY(navBarOf(w)->isEnabled());
    }

    // The password lives in the secret store: read from an older settings file once, moved into
    // the store at the next transfer, wiped from the file, and back in the box at the next start.
    void savedPasswordMovesFromTheSettingsFileIntoTheStore() {
        ReceiverWindow r;
        r.setConnectionKey("Pass", "legacy-Pa55");
        r.setConnectionKey("SavePass", "1");
        // Passing a null string leaves the password box as the program filled it, so the next
        // check sees the value read from the settings file.
        MainWindow& w = r.start(r.closed.port(), r.closed.port(), QString());
        QCOMPARE(r.page().passEdit()->text(), QString("legacy-Pa55"));
        QVERIFY(r.page().savePassBox()->isChecked());

        // The port is closed and the download fails, yet the password is moved all the same:
        // storing it belongs to the closing work and does not depend on a successful transfer.
        QVERIFY(r.clickAndFinish(r.page().downloadButton()));

        QCOMPARE(r.editor.secrets.get(PasswordKeeper::kKey), std::optional<std::string>("legacy-Pa55"));
        QCOMPARE(r.iniValue("Connection", "Pass"), std::string());
        QCOMPARE(r.page().passEdit()->text(), QString("legacy-Pa55"));
        QVERIFY(!r.programFolderBytes().contains("legacy-Pa55"));
        QVERIFY(!r.log().join('\n').contains("legacy-Pa55"));

        ProgramFolder folder;
        // A second assembly over the same folder and the same secret store acts as the next
        // program start. The file's password is already empty by now, so the text in the box can
        // only come from the store.
        EditorAssembly next(folder, r.editor.ui, r.editor.secrets);
        QCOMPARE(next.window().findChild<ReceiverPage*>()->passEdit()->text(), QString("legacy-Pa55"));
        QVERIFY(next.window().findChild<ReceiverPage*>()->savePassBox()->isChecked());
        Q_UNUSED(w);
    }

    void passwordIsForgottenWithoutTheTickAndNotKeptWithoutAStore() {
        {
            ReceiverWindow r;
            // An entry left from an earlier session. The refused upload must leave it alone, while
            // the download removes it, although it fails to connect, because the save box is not
            // ticked.
            r.editor.secrets.set(PasswordKeeper::kKey, "old");
            r.start(r.closed.port(), r.closed.port());
            r.page().uploadButton()->click(); // nothing to upload: nothing changes
            QVERIFY(!r.assembly().receiverTransfers().isRunning());
            QCOMPARE(r.editor.secrets.size(), size_t(1));
            QVERIFY(r.clickAndFinish(r.page().downloadButton()));
            QCOMPARE(r.editor.secrets.size(), size_t(0));
            QVERIFY(r.page().passEdit()->text().isEmpty());
        }
        {
            ReceiverWindow r;
            // With the tick set but no store to write to, the password stays in the box for this
            // session, the log says that it was not saved, and the settings file keeps the tick
            // but gets an empty password.
            r.editor.secrets.setAvailable(false);
            r.setConnectionKey("SavePass", "1");
            r.start(r.closed.port(), r.closed.port(), "Kept-0nly-N0w");
            QVERIFY(r.clickAndFinish(r.page().downloadButton()));
            const QStringList log = r.log();
            QVERIFY2(log.contains(QString::fromUtf8(kTextPasswordNotSaved)), qPrintable(log.join('\n')));
            QCOMPARE(r.page().passEdit()->text(), QString("Kept-0nly-N0w"));
            QCOMPARE(r.iniValue("Connection", "Pass"), std::string());
            QCOMPARE(r.iniValue("Connection", "SavePass"), std::string("1"));
            QVERIFY(!r.programFolderBytes().contains("Kept-0nly-N0w"));
        }
    }
};

// Supplies main with the Qt application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ReceiverTransferTest)
#include "ReceiverTransferTest.moc"
