// The window while a transfer with the receiver runs: it keeps working, locks what would start
// a second transfer or change the data, stops the transfer in order, and asks before it closes.

#include "EditingDriver.h"
#include "ReceiverWindow.h"
#include "store/TuningTables.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"
#include "ui/main/EndRequests.h"
#include "ui/receiver/ReceiverPage.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Shown = ScriptedInteraction::Kind;
namespace fs = std::filesystem;

namespace {

// Everything that could start a second transfer, leave the Receiver page or change what the
// transfer reads and writes back.
QList<QWidget*> lockedWhileRunning(MainWindow& w) {
    ReceiverPage* p = w.findChild<ReceiverPage*>();
    // The folder path is free between transfers only for a fixed folder.
    return {navBarOf(w),         p->downloadButton(),   p->uploadButton(), p->logSaveButton(),
            p->logClearButton(), p->ipEdit(),           p->userEdit(),     p->passEdit(),
            p->autoFolderBox(),  p->pathSettingsEdit(), p->savePassBox(),  p->fileChoice(),
            p->sshPortEdit(),    p->webPortEdit()};
}

// What the window did while the transfer ran, seen from its own event loop.
struct LiveWatch {
    LiveWatch(MainWindow& w, ReceiverTransfers& transfers) : window(w) {
        ReceiverPage* page = w.findChild<ReceiverPage*>();
        ticker.setInterval(10);
        // The ticker is the context of every connection: they end with this watch.
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this, &transfers] {
            if (transfers.isRunning())
                ++ticksWhileRunning;
        });
        ticker.start();
        QObject::connect(page->log(), &QPlainTextEdit::textChanged, &ticker, [this, &transfers, page] {
            if (!transfers.isRunning())
                return;
            linesWhileRunning = page->logLines();
            for (QWidget* widget : lockedWhileRunning(window))
                if (widget->isEnabled())
                    ++unlockedWhileRunning;
        });
        QObject::connect(page->progressBar(), &QProgressBar::valueChanged, &ticker,
                         [this, &transfers, page](int value) {
                             if (transfers.isRunning() && value > 0) {
                                 ++progressWhileRunning;
                                 progressText = page->progressBar()->text();
                             }
                         });
    }

    MainWindow& window;
    QTimer ticker;
    int ticksWhileRunning = 0;
    int unlockedWhileRunning = 0;
    int progressWhileRunning = 0;
    QString progressText;
    QStringList linesWhileRunning;
};

void verifyUnlocked(MainWindow& w) {
    for (QWidget* widget : lockedWhileRunning(w))
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    ReceiverPage* p = w.findChild<ReceiverPage*>();
    QVERIFY(!p->stopButton()->isEnabled());
    QVERIFY(p->progressBar()->isHidden());
    QCOMPARE(p->progressBar()->value(), 0);
    QVERIFY(!p->progressBar()->isTextVisible());
}

// A file dropped on the window, as the desktop delivers it.
void dropFile(MainWindow& w, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
}

} // namespace

class ReceiverStopTest : public QObject {
    Q_OBJECT

private slots:
    // A receiver that sends slowly: the window paints, runs its timers and shows each line and the
    // bytes as they come, while nothing can start a second transfer or open another file.
    void slowDownloadLeavesTheWindowWorking() {
        ReceiverWindow r;
        test::FtpServer::Options slow;
        slow.slow = 200; // bytes per second: the two files take a few seconds
        test::FtpServer ftp(r.root, slow);
        MainWindow& w = r.start(ftp.port(), r.closed.port());
        LiveWatch watch(w, r.assembly().receiverTransfers());
        ReceiverTransfers& transfers = r.assembly().receiverTransfers();

        r.page().downloadButton()->click();

        // The click has returned; the transfer goes on and everything is locked but Stop.
        QVERIFY(transfers.isRunning());
        for (QWidget* widget : lockedWhileRunning(w))
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        QVERIFY(r.page().stopButton()->isEnabled());
        QVERIFY(!r.page().progressBar()->isHidden());
        // Clicks and a dropped file meanwhile start nothing, now or afterwards.
        QTest::mouseClick(r.page().uploadButton(), Qt::LeftButton);
        QTest::mouseClick(r.page().downloadButton(), Qt::LeftButton);
        transfers.upload();
        transfers.download();
        dropFile(w, QString::fromStdString((test::receiverData() / "cables.xml").string()));

        QVERIFY(r.finishTransfer());

        QVERIFY(watch.ticksWhileRunning > 0);
        QVERIFY2(watch.linesWhileRunning.contains(msg(Msg::linFtpConOK)),
                 qPrintable(watch.linesWhileRunning.join('\n')));
        QVERIFY(watch.progressWhileRunning > 0);
        QVERIFY2(watch.progressText.contains('/'), qPrintable(watch.progressText));
        QCOMPARE(watch.unlockedWhileRunning, 0);
        QCOMPARE(r.editor.ui.messages(), QStringList());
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
        QVERIFY(!r.editor.dm().data(Kind::Satellite).entries.empty());
        QVERIFY(r.editor.dm().data(Kind::Cable).entries.empty()); // the dropped file did not open
        verifyUnlocked(w);
    }

    // Stop while a file is on its way (the receiver holds the data connection open and sends
    // nothing more): the transfer ends in order, the receiver keeps its file, the user is told.
    void stopEndsTheTransferInOrder_data() {
        QTest::addColumn<bool>("upload");
        QTest::newRow("download") << false;
        QTest::newRow("upload") << true;
    }

    void stopEndsTheTransferInOrder() {
        QFETCH(bool, upload);
        ReceiverWindow r;
        test::FtpServer::Options stalling;
        stalling.stallAfter = 200;
        stalling.uploadsOnly = upload; // an upload's backup fetch gets through
        test::FtpServer ftp(r.root, stalling);
        test::TelnetServer telnet(r.telnetDir);
        MainWindow& w = r.start(ftp.port(), telnet.port());
        // Only Stop ends the stalled transfer.
        r.assembly().receiverTransfers().setTimeouts({5000, 3000, 600000, 600000}, {3000, 3000});
        std::size_t entries = 0;
        if (upload) {
            // One satellite deleted: a change to upload, and a step that undo could take back.
            r.assembly().files().openByExtension(
                QString::fromStdString((test::receiverData() / "satellites.xml").string()));
            test::EditingDriver d(r.editor);
            d.showList(Kind::Satellite, false);
            r.editor.ui.answer(true);
            d.gridKey(Kind::Satellite, false, Qt::Key_F8);
            entries = r.editor.dm().data(Kind::Satellite).entries.size();
            QCOMPARE(entries, std::size_t(1));
            w.actShowReceiver();
        }
        const QString statusBefore = r.assembly().kindPages(Kind::Satellite).fileStatusText();
        r.editor.ui.clear();
        LiveWatch watch(w, r.assembly().receiverTransfers());
        // The store begins once the receiver was stopped (the store then stalls); the download's
        // tuning file is on its way once the bar shows bytes.
        auto fileOnItsWay = [&] {
            if (!upload)
                return r.page().progressBar()->isTextVisible();
            return r.log().contains(msg(Msg::linFtpUpSXml));
        };

        (upload ? r.page().uploadButton() : r.page().downloadButton())->click();
        QTRY_VERIFY_WITH_TIMEOUT(fileOnItsWay(), 60000);
        // A second click meanwhile runs no second stop, store and restart.
        QTest::mouseClick(r.page().uploadButton(), Qt::LeftButton);
        r.assembly().receiverTransfers().upload();
        QVERIFY(r.assembly().receiverTransfers().isRunning());
        // Nor does undo change the data being sent, or leave the Receiver page.
        r.assembly().action("actUndo")->trigger();
        QCOMPARE(r.editor.dm().data(Kind::Satellite).entries.size(), entries);
        QCOMPARE(w.findChild<QTabWidget*>("PageMain")->currentWidget(), static_cast<QWidget*>(&r.page()));
        QTest::mouseClick(r.page().stopButton(), Qt::LeftButton);
        QVERIFY(!r.page().stopButton()->isEnabled()); // once is enough
        QVERIFY(r.finishTransfer());

        QCOMPARE(r.editor.ui.messages(), QStringList{msg(Msg::msgRecStopped)});
        QCOMPARE(watch.unlockedWhileRunning, 0);
        if (upload) {
            const QStringList kept = QDir(r.editor.home() + "/state/velmora/backups").entryList(QDir::Files);
            QCOMPARE(kept.size(), 1);
            const std::string keptLine =
                text(Msg::linBackup) +
                (r.editor.home() + "/state/velmora/backups/" + kept.at(0)).toStdString();
            VERIFY_LOG(
                r.log(),
                {dated(Msg::linUpSStart),    plain(Msg::linWriteXml),
                 plain(Msg::linDownStart),   plain(Msg::linFtpConTime),
                 plain(Msg::linFtpConOK),    {text(Msg::linRemoteFile) + "/etc/tuxbox/satellites.xml", false},
                 {keptLine, false},          plain(Msg::linTelnetCon),
                 plain(Msg::linTelnetConOK), plain(Msg::linTelnetLogin),
                 plain(Msg::linUserOK),      plain(Msg::linCmd4),
                 plain(Msg::linCmd4Yes),     plain(Msg::linFtpUpSXml),
                 plain(Msg::msgRecStopped),  plain(Msg::linFtpUpSXmlNo),
                 plain(Msg::msgRecOldKept),  dated(Msg::linDownEnd),
                 plain(Msg::linTelnetCon),   plain(Msg::linTelnetConOK),
                 plain(Msg::linTelnetLogin), plain(Msg::linUserOK),
                 plain(Msg::linRecRst),      plain(Msg::linRecRstYes),
                 plain(Msg::linSaveIni),     dated(Msg::linUpEnd)});
            // Stopped once and restarted once; the receiver's file is the old one, whole, and the
            // half-sent file is gone.
            QCOMPARE(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
            const QByteArray old = readAll(test::receiverData() / "satellites.xml");
            QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
            QCOMPARE(readAll(r.root / "etc/tuxbox/satellites.xml"), old);
            QVERIFY(!fs::exists(r.root / "etc/tuxbox/satellites.xml.velmora-new"));
            QVERIFY(r.assembly().kindPages(Kind::Satellite).isChanged());
        } else {
            // Stopped while the folders were listed or while the file was on its way.
            QStringList lines = r.log();
            lines.removeAll(QString::fromStdString(text(Msg::linRemoteFile) + "/etc/tuxbox/satellites.xml"));
            VERIFY_LOG(lines, {dated(Msg::linDownStart), plain(Msg::linFtpConTime), plain(Msg::linFtpConOK),
                               plain(Msg::msgRecStopped), dated(Msg::linDownEnd)});
            QVERIFY(telnet.commands().empty());
            QVERIFY(r.editor.dm().data(Kind::Satellite).entries.empty());
            QVERIFY(!QFile::exists(r.editor.home() + "/Temp.tmp"));
        }
        QCOMPARE(r.assembly().kindPages(Kind::Satellite).fileStatusText(), statusBefore);
        // The closing step wrote the connection fields.
        QCOMPARE(r.iniValue("Connection", "IP"), std::string("127.0.0.1"));
        verifyUnlocked(w);
        if (upload) {
            // Undo works again once the transfer is over.
            r.assembly().action("actUndo")->trigger();
            QCOMPARE(r.editor.dm().data(Kind::Satellite).entries.size(), entries + 1);
        }
    }

    // Closing the window, or the desktop's log-out, during a transfer asks first. No: the transfer
    // goes on. Yes: it is stopped, its closing steps run (the receiver comes back), then the
    // window closes; the stop needs no message box of its own then.
    void endingTheWindowDuringATransferAsksFirst_data() {
        QTest::addColumn<bool>("logOut");
        QTest::newRow("close") << false;
        QTest::newRow("log-out") << true;
    }

    void endingTheWindowDuringATransferAsksFirst() {
        QFETCH(bool, logOut);
        ReceiverWindow r;
        test::FtpServer::Options stalling;
        stalling.stallAfter = 200;
        stalling.uploadsOnly = true;
        test::FtpServer ftp(r.root, stalling);
        test::TelnetServer telnet(r.telnetDir);
        MainWindow& w = r.start(ftp.port(), telnet.port());
        r.assembly().receiverTransfers().setTimeouts({5000, 3000, 600000, 600000}, {3000, 3000});
        r.assembly().files().openByExtension(
            QString::fromStdString((test::receiverData() / "satellites.xml").string()));
        w.actShowReceiver();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        r.editor.ui.clear();
        EndRequests ends(w, r.assembly().closing(), r.editor.ui);
        auto end = [&] { return logOut ? ends.commitData(true) : w.close(); };

        r.page().uploadButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(r.log().contains(msg(Msg::linFtpUpSXml)), 60000);

        r.editor.ui.answer(false);
        QVERIFY(!end());
        QVERIFY(w.isVisible());
        QVERIFY(r.assembly().receiverTransfers().isRunning());
        QCOMPARE(r.editor.ui.texts(Shown::Question), QStringList{msg(Msg::dlgStopTransfer)});

        r.editor.ui.answer(true);
        if (logOut) {
            // The log-out waits here for the transfer's end.
            QVERIFY(end());
            QVERIFY(!r.assembly().receiverTransfers().isRunning());
        } else {
            QVERIFY(!end()); // the window waits for the transfer's end ...
            QVERIFY(w.isVisible());
            QVERIFY(!end()); // ... and asks no second time meanwhile
            QVERIFY(r.finishTransfer());
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 10000); // ... then closes by itself
        }

        QCOMPARE(r.editor.ui.messages(), QStringList(2, msg(Msg::dlgStopTransfer)));
        QVERIFY(r.editor.ui.unexpected.isEmpty());
        QCOMPARE(telnet.commands(), (std::vector<std::string>{"init 4", "init 6"}));
        QCOMPARE(readAll(r.root / "etc/tuxbox/satellites.xml"),
                 readAll(test::receiverData() / "satellites.xml"));
        const QStringList log = r.log();
        QVERIFY2(log.contains(msg(Msg::msgRecStopped)), qPrintable(log.join('\n')));
        QVERIFY(log.last().startsWith(msg(Msg::linUpEnd)));
        QCOMPARE(r.iniValue("Connection", "IP"), std::string("127.0.0.1"));
    }
};

QTEST_MAIN(ReceiverStopTest)
#include "ReceiverStopTest.moc"
