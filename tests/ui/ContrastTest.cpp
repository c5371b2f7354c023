// The colours the program sets for texts read in a light and in a dark palette: every one stands
// at least 4.5 : 1 against what it is drawn on.
#include "EditorFixture.h"
#include "MarkEdited.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/compare/CompareModels.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using test::EditorFixture;

namespace {

// A dark palette as the dark desktop themes give it (window #31363B, base #232629).
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x31, 0x36, 0x3B), base(0x23, 0x26, 0x29), text(0xEF, 0xF0, 0xF1);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    return p;
}

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

// text on background reads; what names the place where it does not.
void checkPair(const QString& what, const QColor& text, const QColor& background) {
    const double ratio = contrastRatio(text, background);
    QVERIFY2(ratio >= kMinimumContrast, qPrintable(QStringLiteral("%1: %2 on %3 is %4 : 1")
                                                       .arg(what, text.name(), background.name())
                                                       .arg(ratio, 0, 'f', 2)));
}

void checkReads(const QWidget* widget, QPalette::ColorRole background,
                QPalette::ColorRole foreground = QPalette::Text) {
    QVERIFY2(widget, "missing widget");
    const QPalette p = widget->palette();
    checkPair(widget->objectName(), p.color(foreground), p.color(background));
}

// The colour of the first character of the text view's first line.
QColor firstLineColour(const QPlainTextEdit& view) {
    const QTextBlock block = view.document()->begin();
    return block.begin().fragment().charFormat().foreground().color();
}

// Every colour the program sets, each on what it is drawn on, in the palette now applied: the
// window's fixed texts, the red of a changed kind (status bars, tabs), "F8 - Delete", the check's
// hint in the detail panels, the tuner lines of the settings file, the clipboard window and the
// compare view's tints. The satellites are changed and the settings file is shown beforehand.
void checkEveryProgramColour(EditorFixture& f, QWidget& w) {
    checkReads(w.findChild<QPlainTextEdit*>("rchConLog"), QPalette::Base);
    checkReads(w.findChild<QTextEdit*>("rchNotice"), QPalette::Base);
    checkReads(w.findChild<QTextEdit*>("rchAbout"), QPalette::Window);
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (const QColor& text : {warningText(), plainText()})
        checkPair("window text", text, window);
    for (Kind kind : kAllKinds) {
        KindPages& pages = f.assembly().kindPages(kind);
        const bool changed = kind == Kind::Satellite;
        QCOMPARE(pages.fileStatusColor(), changed ? warningText() : plainText());
        QCOMPARE(pages.entryBar()->color(2), warningText());
        QCOMPARE(pages.transponderBar()->color(2), warningText());
        for (const char* tabs : {"PageComment", "PageDevice", "PageTrans"}) {
            const QTabBar* bar = w.findChild<QTabWidget*>(tabs)->tabBar();
            const QColor tab = bar->tabTextColor(kindIndex(kind));
            QCOMPARE(tab.isValid(), changed);
            if (changed) {
                QCOMPARE(tab, warningText());
                checkPair(tabs, tab, bar->palette().color(QPalette::Window));
            }
        }
    }
    const QList<QLabel*> hints = w.findChildren<QLabel*>("lbCheckHint");
    QVERIFY(!hints.isEmpty());
    for (const QLabel* hint : hints)
        checkReads(hint, QPalette::Window, QPalette::WindowText);
    // The editors of a detail panel are plain again after a theme change.
    for (const DetailPanel* panel : w.findChildren<DetailPanel*>())
        for (const QLineEdit* box : panel->findChildren<QLineEdit*>())
            QCOMPARE(box->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    const auto* settings = w.findChild<QPlainTextEdit*>("rchSettings");
    checkPair("tuner line", firstLineColour(*settings), settings->palette().color(QPalette::Base));
    {
        ClipboardWindow clip(&w);
        checkReads(clip.findChild<QWidget*>("rchClip"), QPalette::Base);
    }
    const QPalette app = QApplication::palette();
    const CompareColours tints = CompareColours::fromPalette();
    for (const QColor& tint : {tints.changed, tints.added, tints.conflict})
        checkPair("compare tint", app.color(QPalette::Text), tint);
    for (const QColor& under : {app.color(QPalette::Base), tints.conflict})
        checkPair("removed entry", tints.removedText, under);
    // The background of a row the grid marks (an exact duplicate of the file): a tint that shows,
    // under the palette's text that still reads on it.
    const QColor marked = markedRowOn(app);
    QVERIFY(contrastRatio(marked, app.color(QPalette::Base)) > 1.1);
    checkPair("marked row", app.color(QPalette::Text), marked);
}

// Opens the corpus files, changes the satellites and shows a settings file with a tuner line.
QWidget& startWithColours(EditorFixture& f) {
    QWidget& w = f.start();
    for (const char* file : {"openpli/cables.xml", "openpli/satellites.xml"})
        f.assembly().files().openByExtension(EditorFixture::corpus(file));
    test::markEdited(f.document(), Kind::Satellite);
    // The detail panels are built on their first use: build them all, to measure their hints.
    for (Kind kind : kAllKinds)
        for (bool transponders : {false, true})
            f.assembly().editing().commands(kind, transponders).panel();
    ReceiverTransfers::showSettingsText(*w.findChild<QPlainTextEdit*>("rchSettings"),
                                        "config.Nims.0.configMode=simple\nconfig.misc.firstrun=false\n");
    return w;
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void theMeasureIsWcags() {
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(contrastRatio(Qt::red, Qt::red), 1.0);
        // The report's case: maroon on the dark theme's window, 1.11 : 1 before.
        QCOMPARE(qRound(contrastRatio(QColor(0x80, 0, 0), QColor(0x31, 0x36, 0x3B)) * 100), 111);
        // What reads stays as it is; what does not is moved along its hue until it reads.
        QCOMPARE(readableOn(QColor(0x80, 0, 0), Qt::white), QColor(0x80, 0, 0));
        for (const QColor& background :
             {QColor(0x31, 0x36, 0x3B), QColor(0x23, 0x26, 0x29), QColor(Qt::black), QColor(0xEF, 0xEF, 0xEF),
              QColor(0x80, 0x80, 0x80)}) {
            const QColor shown = readableOn(QColor(0x80, 0, 0), background);
            QVERIFY2(contrastRatio(shown, background) >= kMinimumContrast, qPrintable(background.name()));
            QVERIFY(shown.red() >= shown.green() && shown.red() >= shown.blue());
        }
    }

    void programColoursReadInLightAndDarkPalettes_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void programColoursReadInLightAndDarkPalettes() {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(dark ? darkPalette() : lightPalette());
        {
            EditorFixture f;
            checkEveryProgramColour(f, startWithColours(f));
        }
        QApplication::setPalette(before);
    }

    // A theme switched while the program runs: every colour the program sets follows it, on the
    // widgets made before the switch and on those made after it; and back again.
    void coloursFollowAPaletteChangedAtRunTime() {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(lightPalette());
        {
            EditorFixture f;
            QWidget& w = startWithColours(f);
            const auto* log = w.findChild<QPlainTextEdit*>("rchConLog");
            const QColor lightLog = log->palette().color(QPalette::Text);
            const QColor lightRed = warningText();
            KindPages& satellites = f.assembly().kindPages(Kind::Satellite);

            QApplication::setPalette(darkPalette());
            QTRY_COMPARE(satellites.fileStatusColor(), warningText());
            QVERIFY(warningText() != lightRed);
            QVERIFY(log->palette().color(QPalette::Text) != lightLog);
            QCOMPARE(log->palette().color(QPalette::Base), darkPalette().color(QPalette::ToolTipBase));
            checkEveryProgramColour(f, w);

            QApplication::setPalette(lightPalette());
            QTRY_COMPARE(satellites.fileStatusColor(), lightRed);
            QCOMPARE(log->palette().color(QPalette::Text), lightLog);
            checkEveryProgramColour(f, w);
        }
        QApplication::setPalette(before);
    }
};

QTEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
