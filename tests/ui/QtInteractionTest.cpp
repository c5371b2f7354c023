#include "ui/editor/QtInteraction.h"

#include <QApplication>
#include <QtTest>

using namespace velmora;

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
        QTest::newRow("several patterns") << "Tuning|*.xml;*.zip"
                                          << "Tuning (*.xml *.zip)";
        QTest::newRow("pattern missing") << "Lonely"
                                         << "";
    }

    void filtersAreWrittenTheQtWay() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtInteraction::qtFilter(filter), qt);
    }

    void waitCursorNests() {
        QtInteraction ui;
        QVERIFY(!QApplication::overrideCursor());
        {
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
