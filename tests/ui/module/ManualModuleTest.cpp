// F1 in a program built as velmora is: the documentation window is not linked in but comes from
// velmora-manual.so beside the program, loaded when the manual is first opened; Qt PDF is not
// loaded before.
#include "EditingDriver.h"
#include "lang/Catalogue.h"
#include "ui/editor/UiText.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Shown = ScriptedInteraction::Kind;

namespace {

bool qtPdfLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Pdf");
}

} // namespace

class ManualModuleTest : public QObject {
    Q_OBJECT
private slots:
    void f1LoadsTheManualModule() {
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!qtPdfLoaded());

        QString opened;
        QString title;
        QTimer::singleShot(0, &w, [&] {
            QTimer::singleShot(200, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    opened = modal->metaObject()->className();
                    title = modal->windowTitle();
                    modal->close();
                }
            });
        });
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(opened, QString("velmora::ManualWindow"));
        // The module's window takes its texts from the program's catalogue.
        QVERIFY2(title.contains(msg(Msg::wndDocCapt)), qPrintable(title));
        QVERIFY(qtPdfLoaded());
        // No manual in the program folder: reported as a missing manual, not as a missing module.
        QCOMPARE(f.ui.texts(Shown::Error), QStringList{msg(Msg::msgErrDocPdf)});
    }
};

QTEST_MAIN(ManualModuleTest)
#include "ManualModuleTest.moc"
