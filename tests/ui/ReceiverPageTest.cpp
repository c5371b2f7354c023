#include "ui/receiver/ReceiverPage.h"
#include "ScriptedInteraction.h"
#include "lang/Catalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using Shown = test::ScriptedInteraction::Kind;

// Each test builds its own interaction and page, so no log text, choice or lock carries over from
// one test to the next.
class ReceiverPageTest : public QObject {
    Q_OBJECT

private slots:
    void logSaveWritesEveryLine() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QTemporaryDir dir;
        page.appendLine("first");
        page.appendDatedLine("Starting an ftp connection to the receiver ");
        // Text put straight into the widget counts as a log line too, so the saved file must hold
        // it beside the two appended ones.
        page.log()->appendPlainText("typed by the user");
        const QString target = dir.filePath("VelmoraLog.txt");
        ui.pick(target);
        page.logSaveButton()->click();
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.shown.at(0).text, QString("Save File:"));
        QCOMPARE(ui.shown.at(0).detail, QString("Text files|*.txt|Log files|*.log|All files|* | VelmoraLog"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the piece after a final newline, which would otherwise count
        // as a fourth line.
        const QStringList lines = QString::fromUtf8(saved.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, page.logLines());
        // Guards the comparison above, which two empty lists would also pass.
        QCOMPARE(lines.size(), 3);
        // Back at zero, so every wait begun during the save has also ended.
        QCOMPARE(ui.waitDepth, 0);
    }

    void logSaveOfNothingOrCancelledWritesNothing() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        page.logSaveButton()->click();
        QCOMPARE(ui.messages(), QStringList{QString::fromStdString(text(Msg::msgLogEmpty))});
        // An empty log is reported before any file dialog opens.
        QVERIFY(ui.texts(Shown::SaveFile).isEmpty());

        QTemporaryDir dir;
        page.appendLine("a line");
        // Forgets the message of the first click, so that the check below sees the second click
        // alone.
        ui.clear();
        // An empty path is what a cancelled file dialog returns.
        ui.pick(QString());
        page.logSaveButton()->click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void logSaveThatCannotWriteSaysSo() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QTemporaryDir dir;
        page.appendLine("a line");
        // The folder "missing" is not there, so the file can't be created.
        ui.pick(dir.filePath("missing/log.txt"));
        page.logSaveButton()->click();
        QCOMPARE(ui.texts(Shown::Error).size(), 1);
        QVERIFY(ui.texts(Shown::Error).at(0).contains("missing/log.txt"));
        QCOMPARE(page.logLines(), QStringList{"a line"});
    }

    void logClearEmptiesTheLog() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        page.appendLine("one");
        page.appendLine("two");
        page.logClearButton()->click();
        QCOMPARE(page.logLines(), QStringList());
        QCOMPARE(ui.messages(), QStringList());
    }

    // One blank between the text and the date: the texts that end in a blank bring it, the one
    // that ends in a full stop gets it.
    void datedLineHasOneBlankBeforeTheDate() {
        // The time 20:05:03 contains "5:03" in a 24-hour form and also as 8:05:03 in a 12-hour
        // form, so the check below suits either.
        const QDateTime when(QDate(2023, 12, 12), QTime(20, 5, 3));
        const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat) + ' ';
        for (const QString& text : {QString("FTP connection to receiver failed."),
                                    QString("Starting an ftp connection to the receiver ")}) {
            const QString line = ReceiverPage::datedLine(text, when);
            // The date must follow right after one blank: a text that already ends in a blank
            // would fail here if it were given a second one.
            QVERIFY2(line.startsWith(text.trimmed() + ' ' + date), qPrintable(line));
            QVERIFY2(line.contains("5:03"), qPrintable(line));
        }
    }

    void fileChoiceReportsTheUsersPick() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QCOMPARE(page.selectedFile(), 2);
        QSignalSpy chosen(&page, &ReceiverPage::fileChosen);
        // A click stands for the user's pick and emits fileChosen with the item's number, here 3.
        page.findChild<QRadioButton*>("rgSelFileItem3")->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 3);
        page.setSelectedFile(0); // following the kind is no pick of the user's
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(page.selectedFile(), 0);
    }

    void passwordIsHiddenAndTransfersLockTheButtons() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QCOMPARE(page.passEdit()->echoMode(), QLineEdit::Password);
        page.setTransferButtonsEnabled(false);
        for (const char* name : {"btnRecDownload", "btnUpload", "btnLogSave", "btnLogClear"})
            QVERIFY(!page.findChild<QPushButton*>(name)->isEnabled());
        page.setTransferButtonsEnabled(true);
        QVERIFY(page.downloadButton()->isEnabled());
    }

    // A running transfer locks what it reads and writes back, frees Stop and shows the bytes.
    void runningTransferLocksTheFieldsAndShowsTheBytes() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        // A fixed folder: its path box is free between transfers.
        page.autoFolderBox()->setChecked(false);
        // Stop is left out because it works the other way round: enabled only while a transfer
        // runs. The two button groups are represented by one button each.
        const QList<QWidget*> locked{page.downloadButton(),
                                     page.uploadButton(),
                                     page.logSaveButton(),
                                     page.logClearButton(),
                                     page.ipEdit(),
                                     page.userEdit(),
                                     page.passEdit(),
                                     page.pathSatellitesEdit(),
                                     page.pathSettingsEdit(),
                                     page.savePassBox(),
                                     page.fileChoice(),
                                     page.autoFolderBox(),
                                     page.sshPortEdit(),
                                     page.webPortEdit(),
                                     page.transportChoice()->button(1),
                                     page.restartChoice()->button(2)};
        QProgressBar* bar = page.progressBar();
        QCOMPARE(bar->objectName(), QString("pbTransfer"));
        QCOMPARE(page.stopButton()->objectName(), QString("btnStop"));
        QVERIFY(!page.stopButton()->isEnabled());
        QVERIFY(bar->isHidden());
        page.showProgress(10, 20); // no transfer: nothing to show
        QVERIFY(!bar->isTextVisible());

        page.setTransferRunning(true);
        for (QWidget* w : locked)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(page.stopButton()->isEnabled());
        QVERIFY(!bar->isHidden());
        // A maximum of 0, with the minimum also 0, makes QProgressBar show a busy indicator
        // instead of a share.
        QCOMPARE(bar->maximum(), 0); // busy until bytes move

        const QLocale locale = QLocale::system();
        // Builds the expected text in the system's locale, with one decimal and units of 1024
        // bytes, so the cases hold on any machine.
        auto size = [&locale](qint64 bytes) {
            return locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
        };
        struct Case {
            quint64 done, total;
            int maximum, value;
            QString text;
        };
        // With a known total the bar runs to 1000, not to the byte count: 512 of 2048 bytes is a
        // quarter, so 250. When more bytes are reported than the total, as in 5000 of 4000, both
        // the value and the text stop at the total.
        const Case cases[] = {
            {512, 2048, 1000, 250, size(512) + " / " + size(2048)},
            {300000, 300000, 1000, 1000, size(300000) + " / " + size(300000)},
            {4096, 0, 0, 0, size(4096)}, // size not known: busy, with the bytes so far
            {5000, 4000, 1000, 1000, size(4000) + " / " + size(4000)},
        };
        for (const Case& c : cases) {
            page.showProgress(c.done, c.total);
            QCOMPARE(bar->maximum(), c.maximum);
            // A busy bar has no meaningful value, so only its maximum and text are checked.
            if (c.maximum > 0)
                QCOMPARE(bar->value(), c.value);
            QVERIFY(bar->isTextVisible());
            QCOMPARE(bar->format(), c.text);
        }

        page.setTransferRunning(false);
        // The path fields come back as well because the automatic folder was switched off at the
        // start.
        for (QWidget* w : locked)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!page.stopButton()->isEnabled());
        QVERIFY(bar->isHidden());
        QVERIFY(!bar->isTextVisible());
    }
};

QTEST_MAIN(ReceiverPageTest)
#include "ReceiverPageTest.moc"
