#include "ui/receiver/ReceiverPage.h"
#include "ScriptedInteraction.h"
#include "lang/Catalogue.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using Shown = test::ScriptedInteraction::Kind;

class ReceiverPageTest : public QObject {
    Q_OBJECT

private slots:
    void logSaveWritesEveryLine() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QTemporaryDir dir;
        page.appendLine("first");
        page.appendDatedLine("Starting an ftp connection to the receiver ");
        page.log()->appendPlainText("typed by the user");
        const QString target = dir.filePath("VelmoraLog.txt");
        ui.pick(target);
        page.logSaveButton()->click();
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.shown.at(0).text, QString("Save File:"));
        QCOMPARE(ui.shown.at(0).detail,
                 QString("Text *.txt|*.txt|Text *.log|*.log|All *.*|*.* | VelmoraLog"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(saved.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, page.logLines());
        QCOMPARE(lines.size(), 3);
        QCOMPARE(ui.waitDepth, 0);
    }

    void logSaveOfNothingOrCancelledWritesNothing() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        page.logSaveButton()->click();
        QCOMPARE(ui.messages(), QStringList{QString::fromStdString(text(Msg::msgLogEmpty))});
        QVERIFY(ui.texts(Shown::SaveFile).isEmpty());

        QTemporaryDir dir;
        page.appendLine("a line");
        ui.clear();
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
        const QDateTime when(QDate(2023, 12, 12), QTime(20, 5, 3));
        const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat) + ' ';
        for (const QString& text : {QString("FTP connection to receiver failed."),
                                    QString("Starting an ftp connection to the receiver ")}) {
            const QString line = ReceiverPage::datedLine(text, when);
            QVERIFY2(line.startsWith(text.trimmed() + ' ' + date), qPrintable(line));
            QVERIFY2(line.contains("5:03"), qPrintable(line));
        }
    }

    void fileChoiceReportsTheUsersPick() {
        test::ScriptedInteraction ui;
        ReceiverPage page(ui);
        QCOMPARE(page.selectedFile(), 2);
        QSignalSpy chosen(&page, &ReceiverPage::fileChosen);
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
};

QTEST_MAIN(ReceiverPageTest)
#include "ReceiverPageTest.moc"
