// A scroll bar that keeps its picture looks exactly like a scroll bar that draws itself every time:
// in every state, after every change of what it shows, and while the pointer is over it.
#include "ui/editor/KeptScrollBar.h"

#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <functional>
#include <memory>

using namespace velmora;

namespace {

// One state that both bars are put into. The last three fields have defaults, so a row stops as
// soon as the rest is ordinary: the disabled row ends with false, while the inverted row must
// spell out enabled and direction to reach its flag.
struct Bar {
    Qt::Orientation orientation;
    QSize size;
    int minimum, maximum, pageStep, value;
    bool enabled = true;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool inverted = false;
};

// The range goes in before the value, because a scroll bar clamps its value to the range it has.
// On a new bar, which ends at 99, a value of 420 set first would be cut to 99.
void setUp(QScrollBar& bar, const Bar& b) {
    bar.setOrientation(b.orientation);
    bar.resize(b.size);
    bar.setRange(b.minimum, b.maximum);
    bar.setPageStep(b.pageStep);
    bar.setValue(b.value);
    bar.setEnabled(b.enabled);
    bar.setLayoutDirection(b.direction);
    bar.setInvertedAppearance(b.inverted);
}

// grab() renders the widget even when it was never shown. Both pictures get one pixel format,
// since comparing images also compares their formats.
QImage picture(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Handling one event can post another, such as a repaint after an enter event, so a single pass
// might stop too early.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class KeptScrollBarTest : public QObject {
    Q_OBJECT

private slots:
    // Each row carries only an index into the bars array of the test, so names and bars must keep
    // the same order and the same length.
    void looksAsTheStyleDrawsIt_data() {
        QTest::addColumn<int>("bar");
        const char* names[] = {"vertical at the top", "vertical in the middle",
                               "vertical at the end", "horizontal at the left",
                               "horizontal, no room", "disabled",
                               "right to left",       "inverted",
                               "short and wide"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i;
    }

    // Drawn again and again while what it shows changes and changes back, the kept bar must be the
    // same picture as a plain bar showing the same.
    void looksAsTheStyleDrawsIt() {
        QFETCH(int, bar);
        const Bar bars[] = {
            {Qt::Vertical, {14, 300}, 0, 300000, 30, 0},
            {Qt::Vertical, {14, 300}, 0, 1000, 100, 420},
            {Qt::Vertical, {16, 200}, 0, 1000, 100, 1000},
            {Qt::Horizontal, {400, 14}, 0, 500, 800, 0},
            {Qt::Horizontal, {400, 14}, 0, 0, 10, 0},
            {Qt::Vertical, {14, 300}, 0, 90, 10, 40, false},
            {Qt::Horizontal, {400, 14}, 0, 500, 200, 120, true, Qt::RightToLeft},
            {Qt::Vertical, {14, 300}, 0, 500, 50, 100, true, Qt::LeftToRight, true},
            {Qt::Horizontal, {60, 30}, 0, 10, 1, 5},
        };
        const Bar& b = bars[bar];
        QScrollBar plain;
        KeptScrollBar kept(b.orientation);
        setUp(plain, b);
        setUp(kept, b);
        QCOMPARE(picture(kept), picture(plain));
        QCOMPARE(picture(kept), picture(plain)); // drawn from the kept picture

        // The changes pile up on the same two bars and are not undone in between. For the second
        // row the value goes 420, 0, 420, then the maximum becomes 2050, the page step 300 and the
        // size 17x305.
        const std::function<void(QScrollBar&)> changes[] = {
            [&](QScrollBar& s) { s.setValue(b.value == b.minimum ? b.maximum / 2 : b.minimum); },
            [&](QScrollBar& s) { s.setValue(b.value); },
            [](QScrollBar& s) { s.setMaximum(s.maximum() * 2 + 50); },
            [](QScrollBar& s) { s.setPageStep(s.pageStep() * 3); },
            [](QScrollBar& s) { s.resize(s.size() + QSize(3, 5)); },
            [](QScrollBar& s) { s.setEnabled(!s.isEnabled()); },
            [](QScrollBar& s) {
                QPalette p = s.palette();
                p.setColor(QPalette::Button, QColor(200, 40, 40));
                p.setColor(QPalette::Window, QColor(20, 90, 40));
                s.setPalette(p);
            },
            [](QScrollBar& s) { s.setStyleSheet(QStringLiteral("QScrollBar { background: #3060c0; }")); },
            [](QScrollBar& s) { s.setStyleSheet(QString()); },
        };
        for (const auto& change : changes) {
            change(plain);
            change(kept);
            const QImage after = picture(plain);
            // Compared twice, so that both the first drawing after the change and a repeated one
            // must match.
            QCOMPARE(picture(kept), after);
            QCOMPARE(picture(kept), after);
        }
    }

    // Another style draws its own bar, and the kept picture of the first style is not used.
    void followsAChangeOfStyle() {
        // setStyle() does not take ownership. Declared before the bars, the style is destroyed
        // after them and outlives their use of it.
        std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(windows);
        const Bar b{Qt::Vertical, {16, 240}, 0, 400, 40, 0};
        QScrollBar plain;
        KeptScrollBar kept(b.orientation);
        setUp(plain, b);
        setUp(kept, b);
        const QImage common = picture(kept);
        QCOMPARE(common, picture(plain));
        plain.setStyle(windows.get());
        kept.setStyle(windows.get());
        const QImage other = picture(plain);
        // If both styles drew the same bar, the last comparison would pass even with the old
        // picture still in use.
        QVERIFY(other != common);
        QCOMPARE(picture(kept), other);
    }

    // A hovered part is drawn as the bar itself draws it, and the picture without the pointer comes
    // back when it leaves.
    void showsTheHoveredSlider() {
        const Bar b{Qt::Horizontal, {300, 16}, 0, 100, 50, 0};
        QWidget window;
        window.resize(320, 80);
        QScrollBar* plain = new QScrollBar(&window);
        KeptScrollBar* kept = new KeptScrollBar(b.orientation, &window);
        setUp(*plain, b);
        setUp(*kept, b);
        plain->move(10, 10);
        kept->move(10, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();
        const QImage resting = picture(*plain);
        QCOMPARE(picture(*kept), resting);

        // This point lies outside both bars, so the next move really enters the plain one.
        QTest::mouseMove(&window, QPoint(1, 1));
        settle();
        QTest::mouseMove(plain, QPoint(40, 8));
        settle();
        // Taken before the pointer moves on, because the plain bar loses its hover as soon as the
        // pointer leaves it.
        const QImage hovered = picture(*plain);
        QTest::mouseMove(kept, QPoint(40, 8));
        settle();
        QVERIFY(kept->underMouse());
        const QImage keptHovered = picture(*kept);
        QVERIFY2(hovered != resting, "the style draws a hovered slider like a resting one");
        QCOMPARE(keptHovered, hovered);

        // The gap between the bars: the plain one covers y 10 to 25, the kept one 50 to 65.
        QTest::mouseMove(&window, QPoint(300, 35));
        settle();
        QVERIFY(!kept->underMouse());
        QCOMPARE(picture(*kept), resting);
    }
};

QTEST_MAIN(KeptScrollBarTest)
#include "KeptScrollBarTest.moc"
