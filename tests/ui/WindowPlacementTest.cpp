// Runs on an offscreen screen of a 1366x768 laptop (see main below), so that the window meets the
// screen it was too wide for.
#include "ui/editor/WindowPlacement.h"
#include "EditingDriver.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

using namespace velmora;
using test::EditorFixture;
using test::StartedEditor;

namespace {

constexpr QSize kDesign(MainWindow::kDesignWidth, MainWindow::kDesignHeight);

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void openingGeometry_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        const QMargins none;
        const QMargins frame(4, 30, 4, 4);
        QTest::newRow("full HD: design size, centred")
            << QRect(0, 0, 1920, 1040) << frame << QRect(155, 152, 1610, 762);
        QTest::newRow("laptop: the whole area") << QRect(0, 0, 1366, 736) << frame << QRect(4, 30, 1358, 702);
        QTest::newRow("just the design size") << QRect(0, 0, 1610, 762) << none << QRect(0, 0, 1610, 762);
        QTest::newRow("one pixel too narrow") << QRect(0, 0, 1609, 900) << none << QRect(0, 0, 1609, 900);
        QTest::newRow("too low only") << QRect(0, 0, 1920, 700) << none << QRect(0, 0, 1920, 700);
        QTest::newRow("second screen to the right")
            << QRect(1920, 24, 1280, 696) << frame << QRect(1924, 54, 1272, 662);
        QTest::newRow("panel on the left of a large screen")
            << QRect(64, 0, 2496, 1440) << none << QRect(64 + (2496 - 1610) / 2, (1440 - 762) / 2, 1610, 762);
    }

    void openingGeometry() {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        const QRect got = WindowPlacement::openingGeometry(kDesign, available, frame);
        QCOMPARE(got, expected);
        QVERIFY(available.contains(got.marginsAdded(frame)));
    }

    void keptInside_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QRect>("expected");
        // Area 0,32 1366x736 (a panel at the top), frame 4 around and 30 above.
        QTest::newRow("inside stays") << QRect(100, 100, 800, 500) << QRect(100, 100, 800, 500);
        QTest::newRow("off to the left") << QRect(-122, 100, 800, 500) << QRect(4, 100, 800, 500);
        QTest::newRow("under the top panel") << QRect(100, 0, 800, 500) << QRect(100, 62, 800, 500);
        QTest::newRow("past the right edge") << QRect(1000, 100, 800, 500) << QRect(562, 100, 800, 500);
        QTest::newRow("too large: shrunk into the area")
            << QRect(-122, -3, 1610, 762) << QRect(4, 62, 1358, 702);
    }

    void keptInside() {
        QFETCH(QRect, geometry);
        QFETCH(QRect, expected);
        const QRect area(0, 32, 1366, 736);
        const QMargins frame(4, 30, 4, 4);
        QCOMPARE(WindowPlacement::keptInside(geometry, area, frame), expected);
    }

    void restorable_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<bool>("taken");
        // Two screens side by side as they are now; the frame is 4 around and 30 above.
        QTest::newRow("inside the first") << QRect(100, 100, 800, 500) << true;
        QTest::newRow("inside the second") << QRect(1500, 40, 1200, 700) << true;
        QTest::newRow("title bar above the screen") << QRect(100, 10, 800, 500) << false;
        QTest::newRow("across both screens") << QRect(1000, 100, 800, 500) << false;
        QTest::newRow("on a screen unplugged since") << QRect(3000, 100, 800, 500) << false;
        QTest::newRow("larger than the laptop") << QRect(4, 30, 1610, 762) << false;
        QTest::newRow("nothing remembered") << QRect() << false;
    }

    void restorable() {
        QFETCH(QRect, saved);
        QFETCH(bool, taken);
        const QList<QRect> areas{QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)};
        const std::optional<QRect> got = WindowPlacement::restorable(saved, QMargins(4, 30, 4, 4), areas);
        QCOMPARE(got.has_value(), taken);
        if (taken)
            QCOMPARE(*got, saved);
    }

    // Size, place and the maximized state come back at the next start, when they fit the screen.
    void theWindowsPlaceIsRemembered() {
        EditorFixture f;
        {
            MainWindow& w = f.start();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setGeometry(120, 80, 1100, 680);
            w.close();
        }
        {
            MainWindow& w = f.restart();
            QCOMPARE(w.geometry(), QRect(120, 80, 1100, 680));
            QVERIFY(!w.isMaximized());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
            w.close();
        }
        {
            MainWindow& w = f.restart();
            QVERIFY(w.windowState() & Qt::WindowMaximized);
            // The size it had before it was maximized is kept for when it is restored.
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.showNormal();
            QTRY_COMPARE(w.geometry(), QRect(120, 80, 1100, 680));
            w.close();
        }
        // A place that does not fit the screen as it is now (a larger screen then) is not taken.
        QFile ini(f.home() + "/Velmora.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Window]\nLeft=1500\nTop=100\nWidth=900\nHeight=600\nMaximized=0\n");
        ini.close();
        MainWindow& w = f.restart();
        QCOMPARE(w.geometry(),
                 WindowPlacement::openingGeometry(kDesign, w.screen()->availableGeometry(), {}));
    }

    // The laptop of the report: the window used to open at x = -122, wider than the screen.
    void opensWhollyOnALaptopScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(area.size(), QSize(1366, 768));
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                                      .arg(w.frameGeometry().x())
                                                                      .arg(w.frameGeometry().y())
                                                                      .arg(w.frameGeometry().width())
                                                                      .arg(w.frameGeometry().height())));
        // The design size does not fit: the window takes the screen's area.
        QVERIFY(w.width() > 1300);
        QVERIFY(w.height() > 700);
        QVERIFY(w.minimumSizeHint().width() <= 1280);
        QVERIFY(w.minimumSizeHint().height() <= 700);
    }
};

// The window tests run on the offscreen platform, whose one screen is 800x600 unless a configuration
// file says otherwise; this test gives it the laptop's screen.
int main(int argc, char* argv[]) {
    QTemporaryFile config(QDir::tempPath() + "/velmora-screen-XXXXXX.json");
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && config.open()) {
        config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                         "logicalDpi": 96, "dpr": 1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    }
    QApplication app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
