// The colours the program sets for texts read in a light and in a dark palette: every one stands
// at least 4.5 : 1 against what it is drawn on.
#include "EditorFixture.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyle>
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

void checkReads(const QWidget* widget, QPalette::ColorRole background) {
    QVERIFY2(widget, "missing widget");
    const QPalette p = widget->palette();
    const double ratio = contrastRatio(p.color(QPalette::Text), p.color(background));
    QVERIFY2(
        ratio >= kMinimumContrast,
        qPrintable(QStringLiteral("%1: %2 on %3 is %4 : 1")
                       .arg(widget->objectName(), p.color(QPalette::Text).name(), p.color(background).name())
                       .arg(ratio, 0, 'f', 2)));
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
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        {
            EditorFixture f;
            QWidget& w = f.start();
            checkReads(w.findChild<QPlainTextEdit*>("rchConLog"), QPalette::Base);
            checkReads(w.findChild<QTextEdit*>("rchNotice"), QPalette::Base);
            checkReads(w.findChild<QTextEdit*>("rchAbout"), QPalette::Window);
            ClipboardWindow clip(&w);
            checkReads(clip.findChild<QWidget*>("rchClip"), QPalette::Base);
            // The red of "F8 - Delete", of a changed kind's file status and tab, on the window.
            const QColor window = QApplication::palette().color(QPalette::Window);
            for (const QColor& text : {warningText(), plainText()})
                QVERIFY2(contrastRatio(text, window) >= kMinimumContrast,
                         qPrintable(text.name() + " on " + window.name()));
            // The background of a row the grid marks (an exact duplicate of the file): a tint that
            // shows, under the palette's text that still reads on it.
            const QPalette app = QApplication::palette();
            const QColor marked = markedRowOn(app);
            QVERIFY(contrastRatio(marked, app.color(QPalette::Base)) > 1.1);
            QVERIFY2(contrastRatio(app.color(QPalette::Text), marked) >= kMinimumContrast,
                     qPrintable(app.color(QPalette::Text).name() + " on " + marked.name()));
            f.assembly().files().openByExtension(EditorFixture::corpus("openpli/cables.xml"));
            KindPages& cables = f.assembly().kindPages(Kind::Cable);
            QCOMPARE(cables.entryBar()->color(2), warningText());
            QCOMPARE(cables.fileStatusColor(), plainText());
        }
        QApplication::setPalette(before);
    }
};

QTEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
