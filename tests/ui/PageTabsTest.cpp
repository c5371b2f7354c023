// The page tabs lay themselves out as Qt's tab widget does, but a change inside a page that moves
// neither the tab bar nor the pages does not repaint them.
#include "ui/main/PageTabs.h"

#include <QLabel>
#include <QPaintEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using namespace velmora;

namespace {

// What a widget was asked to paint.
class PaintWatch : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A window holding a tab widget with two pages; the first has a status text and room below it.
struct Pages {
    QWidget window;
    QTabWidget* tabs;
    QLabel* status;
    QWidget* first;

    explicit Pages(QTabWidget* made) : tabs(made) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tabs);
        first = new QWidget;
        auto* pageLayout = new QVBoxLayout(first);
        status = new QLabel(QStringLiteral("Count: 1"));
        pageLayout->addWidget(status);
        pageLayout->addStretch();
        tabs->addTab(first, QStringLiteral("Transponders"));
        tabs->addTab(new QWidget, QStringLiteral("Entries"));
        window.resize(500, 300);
        window.show();
    }

    QRect stackGeometry() const { return first->parentWidget()->geometry(); }
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class PageTabsTest : public QObject {
    Q_OBJECT

private slots:
    // The status text is repainted, and of the tab widget only what lies beneath it.
    void aStatusTextRepaintsOnlyItself() {
        Pages pages(new PageTabs);
        QVERIFY(QTest::qWaitForWindowExposed(&pages.window));
        settle();
        PaintWatch tabs, status;
        pages.tabs->installEventFilter(&tabs);
        pages.status->installEventFilter(&status);
        pages.status->setText(QStringLiteral("Count: 310 000"));
        settle();
        QVERIFY(!status.painted.isEmpty());
        const QRect beneath(pages.status->mapTo(pages.tabs, QPoint(0, 0)), pages.status->size());
        QVERIFY2(beneath.contains(tabs.painted.boundingRect()),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                .arg(tabs.painted.boundingRect().x())
                                .arg(tabs.painted.boundingRect().y())
                                .arg(tabs.painted.boundingRect().width())
                                .arg(tabs.painted.boundingRect().height())));
    }

    // Every change that can move the tab bar or the pages moves them where Qt's tab widget puts
    // them, and the size hints reach the window as from Qt's tab widget.
    void laysOutAsQtsTabWidget_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("a status text") << 0;
        QTest::newRow("a longer tab caption") << 1;
        QTest::newRow("a page that needs more room") << 2;
        QTest::newRow("the window resized") << 3;
        QTest::newRow("the tab bar hidden") << 4;
        QTest::newRow("a tab added") << 5;
    }

    void laysOutAsQtsTabWidget() {
        QFETCH(int, change);
        const std::function<void(Pages&)> changes[] = {
            [](Pages& p) {
                p.status->setText(QStringLiteral("Opened file: a much longer text than before"));
            },
            [](Pages& p) { p.tabs->setTabText(0, QStringLiteral("Satellite transponders of every kind")); },
            [](Pages& p) { p.status->setMinimumSize(640, 380); },
            [](Pages& p) { p.window.resize(420, 260); },
            [](Pages& p) { p.tabs->tabBar()->hide(); },
            [](Pages& p) { p.tabs->addTab(new QLabel(QStringLiteral("more")), QStringLiteral("Comment")); },
        };
        Pages ours(new PageTabs), qts(new QTabWidget);
        QVERIFY(QTest::qWaitForWindowExposed(&ours.window));
        QVERIFY(QTest::qWaitForWindowExposed(&qts.window));
        settle();
        changes[change](ours);
        changes[change](qts);
        settle();
        QCOMPARE(ours.tabs->tabBar()->geometry(), qts.tabs->tabBar()->geometry());
        QCOMPARE(ours.stackGeometry(), qts.stackGeometry());
        QCOMPARE(ours.first->geometry(), qts.first->geometry());
        QCOMPARE(ours.tabs->minimumSizeHint(), qts.tabs->minimumSizeHint());
        QCOMPARE(ours.window.minimumSizeHint(), qts.window.minimumSizeHint());
        QCOMPARE(ours.window.size(), qts.window.size());
    }
};

QTEST_MAIN(PageTabsTest)
#include "PageTabsTest.moc"
