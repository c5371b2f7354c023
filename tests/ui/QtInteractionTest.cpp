/*
 * Runs QtInteraction with real Qt dialogs and message boxes and checks both what the user sees and
 * what the caller gets back. Filter strings are compared directly, without a dialog. A file dialog
 * or question box blocks its caller in a nested event loop, so those tests start a timer first; it
 * fires inside that loop, looks at the active modal widget and closes it, and only then does the
 * call return. The wait cursor is read from Qt's override cursor, which the whole application
 * shares.
 */
#include "ui/editor/QtInteraction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace velmora;

// Qt Test runs the private slots as tests; one whose name ends in _data fills the rows for its
// namesake, which then runs once per row.
class QtInteractionTest : public QObject {
    Q_OBJECT

private slots:
    void filtersAreWrittenTheQtWay_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("open") << "SatList *.xml|*.xml|All *.*|*.*"
                              << "SatList *.xml (*.xml);;All *.* (*.*)";
        QTest::newRow("log") << "Text *.txt|*.txt|Text *.log|*.log|All *.*|*.*"
                             << "Text *.txt (*.txt);;Text *.log (*.log);;All *.* (*.*)";
        // A semicolon between patterns becomes a blank inside the parentheses, while ;; separates
        // whole entries: two pairs of description and pattern give two entries.
        QTest::newRow("open with archives") << "Tuning files and archives|*.xml;*.zip|All files|*"
                                            << "Tuning files and archives (*.xml *.zip);;All files (*)";
        QTest::newRow("several patterns") << "Tuning|*.xml;*.zip"
                                          << "Tuning (*.xml *.zip)";
        // A description with no pattern after it forms no pair, so the result is empty.
        QTest::newRow("pattern missing") << "Lonely"
                                         << "";
    }

    void filtersAreWrittenTheQtWay() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtInteraction::qtFilter(filter), qt);
    }

    // The file dialogs start in the folder asked for, and in the home folder (not the program's
    // working folder) when none is given.
    void fileDialogsStartInTheFolderAskedFor_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("open, folder given") << false << true;
        QTest::newRow("open, none") << false << false;
        QTest::newRow("save, folder given") << true << true;
        QTest::newRow("save, none") << true << false;
    }

    void fileDialogsStartInTheFolderAskedFor() {
        QFETCH(bool, save);
        QFETCH(bool, withFolder);
        QTemporaryDir folder;
        QtInteraction ui;
        QString seen;
        // The dialog is modal: it is looked at and closed from the event loop it runs.
        QTimer::singleShot(0, [&seen] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr);
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Read before reject() ends the dialog, as the folder can't be asked for afterwards.
            seen = dialog->directory().absolutePath();
            dialog->reject();
        });
        const QString start = withFolder ? folder.path() : QString();
        const QString picked = save ? ui.saveFile("Save", "Data *.xml|*.xml", "satellites.xml", "xml", start)
                                    : ui.openFile("Open", "Data *.xml|*.xml", "xml", start);
        // A rejected dialog gives an empty string, for opening and saving alike.
        QCOMPARE(picked, QString());
        QCOMPARE(seen, QDir(withFolder ? folder.path() : QDir::homePath()).absolutePath());
    }

    // The question that guards unsaved work: Esc and closing the box count as Cancel.
    void guardQuestionAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << "yes" << int(Interaction::Answer::Yes);
        QTest::newRow("no") << "no" << int(Interaction::Answer::No);
        QTest::newRow("cancel") << "cancel" << int(Interaction::Answer::Cancel);
        QTest::newRow("escape") << "escape" << int(Interaction::Answer::Cancel);
        QTest::newRow("closed") << "close" << int(Interaction::Answer::Cancel);
    }

    void guardQuestionAnswers() {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QtInteraction ui;
        QString shown;
        QTimer poll;
        poll.setInterval(10);
        // The box appears only once askYesNoCancel() below is running, so a tick that finds no
        // visible box returns and the next one, 10 ms later, looks again.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the box is answered, so that no later tick acts a second time.
            poll.stop();
            shown = box->text();
            if (how == "escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == "close")
                box->close();
            else
                box->button(how == "yes"  ? QMessageBox::Yes
                            : how == "no" ? QMessageBox::No
                                          : QMessageBox::Cancel)
                    ->click();
        });
        poll.start();
        // Blocks until the timer's lambda has answered the box, so shown is filled when the next
        // line reads it.
        QCOMPARE(int(ui.askYesNoCancel("Save the satellites?")), answer);
        QCOMPARE(shown, QString("Save the satellites?"));
    }

    void waitCursorNests() {
        QtInteraction ui;
        QVERIFY(!QApplication::overrideCursor());
        {
            // Each Wait holds one level of the wait cursor for its lifetime: the end of inner must
            // leave the cursor in place, and only the end of outer removes it.
            Interaction::Wait outer(ui);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            { Interaction::Wait inner(ui); }
            QVERIFY(QApplication::overrideCursor());
        }
        QVERIFY(!QApplication::overrideCursor());
        ui.endWait(); // one too many does no harm
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(QtInteractionTest)
#include "QtInteractionTest.moc"
