/*
 * Checks how texts from a language lookup become captions in the main window. A lookup takes a
 * group and a key and gives a text or nothing; WindowCaptions::apply sets the captions from it,
 * and a key without a text keeps its English caption. Grid headers also pass through a word rule
 * that breaks them into at most two lines, which is tested on its own first. The remaining tests
 * start a window, apply a lookup and read the captions back from the widgets.
 */
#include "EditorFixture.h"
#include "editor/ui/GridFooter.h"
#include "editor/ui/GridView.h"
#include "editor/ui/KindPages.h"
#include "editor/ui/NavBar.h"
#include "editor/ui/PanelStatusBar.h"
#include "lang/ui/WindowCaptions.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <map>

using namespace velmora;
using test::EditorFixture;

namespace {

// A language that gives some keys; every other key falls back to English.
LanguageLookup languageWith(std::map<std::pair<std::string, std::string>, std::string> texts) {
    // The map is moved into the lambda, so the lookup owns its texts and stays valid after this
    // function returns. The keys are copied into strings because the map is searched by a pair of
    // strings.
    return [texts = std::move(texts)](std::string_view group, std::string_view key) -> std::optional<std::string> {
        const auto found = texts.find({std::string(group), std::string(key)});
        // Nothing found is different from an empty text: the first falls back to English, the
        // second is used as the caption.
        if (found == texts.end())
            return std::nullopt;
        return found->second;
    };
}

// Reads the header text from the model, line break included. The grid is found by its object name,
// so that name must belong to a GridView in the window.
QString columnCaption(TFMain& w, const char* grid, const char* component) {
    auto* view = w.findChild<GridView*>(grid);
    const int column = view->tuningModel()->columnOfComponent(component);
    return view->tuningModel()->headerData(column, Qt::Horizontal).toString();
}

}  // namespace

class WindowCaptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this first and then runs the test of the same name once for each row.
    void wordsMakeAtMostTwoLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");  // "-": left unchanged
        QTest::newRow("one word") << "Active" << "Active";
        QTest::newRow("two words") << "Symbol Rate:" << "Symbol\nRate:";
        // Outer spaces are dropped, the first word makes the first line and the other two share
        // the second.
        QTest::newRow("three words") << "  Code Rate hp " << "Code\nRate hp";
        // Four words are too many and an empty text has none, so both give no caption.
        QTest::newRow("four words") << "a b c d" << "-";
        QTest::newRow("empty") << "" << "-";
        // Quotes join words into one, so the space inside them makes no line break.
        QTest::newRow("quoted") << "\"Symbol Rate\"" << "Symbol Rate";
        // A doubled quote inside quotes stands for one quote character, so the first word is say
        // "hi" and the second is now.
        QTest::newRow("quote inside quotes") << "\"say \"\"hi\"\"\" now" << "say \"hi\"\nnow";
        QTest::newRow("tab separates") << "Guard\tInterval" << "Guard\nInterval";
    }

    void wordsMakeAtMostTwoLines() {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        const std::optional<QString> made = WindowCaptions::wordsCaption(text);
        // No caption is turned into "-" to match the table, so a row cannot use "-" for a real
        // caption.
        QCOMPARE(made.value_or("-"), caption);
    }

    void aLanguageTextReplacesTheEnglishOneKeyByKey() {
        EditorFixture f;
        TFMain& w = f.start();
        WindowCaptions::apply(w, languageWith({{{"NavBar", "itDoc"}, "Dokumentation"},
                                               {{"Button", "btnUpload"}, ""},
                                               {{"Page", "tsSTrans"}, "Satelliten-Transponder"},
                                               {{"Grid", "GridTransSR"}, "Symbolrate in kBaud"},
                                               {{"Grid", "GridTransPLSCode"}, "a b c d"},
                                               {{"Grid", "GridNoDataText"}, "Keine Daten"},
                                               {{"Grid", "GridSatFooSum"}, "Summe: "},
                                               {{"StatusBar", "sbTransF2"}, " F2 - Speichern"}}));
        QCOMPARE(w.navBar()->caption("itDoc"), QString("Dokumentation"));
        QCOMPARE(w.navBar()->caption("itAbout"), QString("About program"));
        // The empty text given for this button replaces its caption instead of falling back to
        // English.
        QCOMPARE(w.findChild<QPushButton*>("btnUpload")->text(), QString());
        QCOMPARE(w.pageTrans()->tabText(2), QString("Satelliten-Transponder"));
        QCOMPARE(columnCaption(w, "GridSTrans", "symbol_rate"), QString("Symbolrate\nin kBaud"));
        // One key, GridTransSR, sets the symbol rate header in both the satellite and the cable
        // grid.
        QCOMPARE(columnCaption(w, "gridCTrans", "CSymRate"), QString("Symbolrate\nin kBaud"));
        QCOMPARE(columnCaption(w, "GridSTrans", "pls_code"), QString("PLS\nCode"));  // four words: unchanged
        // The angle brackets are added around the language text.
        QCOMPARE(w.kindPages(Kind::Atsc).transponderGrid()->emptyText(), QString("<Keine Daten>"));
        // The text is only the part before the number; the sum of 0 follows it. The count item
        // beside it has no text in this language and stays English.
        QCOMPARE(w.kindPages(Kind::Cable).entryFooter()->itemText(1), QString("Summe: 0"));
        QCOMPARE(w.kindPages(Kind::Cable).entryFooter()->itemText(0), QString("Count: 0"));
        QCOMPARE(w.kindPages(Kind::Terrestrial).transponderBar()->text(0), QString(" F2 - Speichern"));
        // The key sbTransF2 reaches the transponder bar only, so the entry bar keeps its English
        // text.
        QCOMPARE(w.kindPages(Kind::Terrestrial).entryBar()->text(0), QString(" F2 - Save"));
    }

    // Captions set again keep the file state colours, and with them the changed markers.
    void captionsSetAgainKeepTheMarkers() {
        EditorFixture f;
        TFMain& w = f.start();
        w.TestFileExt(EditorFixture::corpus("openpli/satellites.xml"));
        // The marker is set before the captions are applied, so the checks below show that it
        // outlives them.
        w.setChanged(Kind::Satellite, true);
        // This lookup gives no language texts, so the captions are set again in English.
        WindowCaptions::apply(w, noLanguageLookup());
        KindPages& sats = w.kindPages(Kind::Satellite);
        QCOMPARE(sats.fileStatusText(), QString("Opened file: "));
        QVERIFY(w.isChanged(Kind::Satellite));
        QCOMPARE(w.mainStatus()->text(0), QString(" satellites: "));
        QCOMPARE(w.mainStatus()->text(1), QString("177.0W C-band NSS 9"));
    }
};

QTEST_MAIN(WindowCaptionsTest)
#include "WindowCaptionsTest.moc"
