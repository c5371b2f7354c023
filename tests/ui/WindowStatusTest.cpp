#include "EditingDriver.h"
#include "MarkEdited.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using test::currentPageName;
using test::EditorFixture;
using test::mainStatusOf;
using test::StartedEditor;

namespace {

QString german(const char* group, const char* key) {
    LanguageFile file;
    file.open(VELMORA_SOURCE_DATA "/Languages.xml", kLangGerman, [](const std::string&) {});
    return QString::fromStdString(file.lookup(group, key).value_or("<missing>"));
}

QString entryName(Document& document, Kind kind, int row) {
    return QString::fromStdString(document.tables().data(kind).entries.at(row).texts[kNameSlot]);
}

} // namespace

// The status bars and the title say how things are: which entry is under the cursor, which kind
// holds unsaved changes, which file a kind came from.
class WindowStatusTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetToDefaults(); }

    // The reader and the writer go through every entry; afterwards the main status bar names the
    // entry under the cursor, not the last one they visited.
    void afterOpenAndSaveTheMainStatusNamesTheCursorsEntry() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml"));
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        const int last = static_cast<int>(f.document().tables().data(Kind::Satellite).entries.size()) - 1;
        QVERIFY(last > 5);
        QCOMPARE(mainStatusOf(w)->text(0), QString(" satellites: "));
        QCOMPARE(mainStatusOf(w)->text(1), sats.currentEntryName());
        QVERIFY(mainStatusOf(w)->text(1) != entryName(f.document(), Kind::Satellite, last));

        sats.selectEntry(5);
        f.ui.pick(f.scratch("saved.xml"));
        QCOMPARE(f.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        QCOMPARE(sats.entryGrid()->currentRow(), 5);
        QCOMPARE(mainStatusOf(w)->text(1), entryName(f.document(), Kind::Satellite, 5));
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // An edit that leaves the cursor on another entry or renames the one under it: the main status
    // bar names the entry under the cursor at once, on the entry page and on the transponder page
    // that shows its transponders. (A new satellite's transponder page named the entry the cursor
    // was on before the add.)
    void afterAnEditTheMainStatusNamesTheCursorsEntry() {
        StartedEditor f;
        test::EditingDriver& d = f.driver;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml"));
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, false);
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        QTRY_COMPARE(mainStatusOf(w)->text(1), QString("177.0W C-band NSS 9"));

        // A new satellite: F9, its name and position, F2.
        d.gridKey(Kind::Satellite, false, Qt::Key_F9);
        d.type("txSatName", "New Sat");
        d.type("txSatPosition", "192");
        d.focusedKey(Qt::Key_F2);
        QCOMPARE(sats.currentEntryName(), QString("New Sat"));
        QCOMPARE(mainStatusOf(w)->text(1), QString("New Sat"));
        // Its transponder page: the new satellite, also once the page's timer has fired.
        QSignalSpy fired(sats.timer(), &QTimer::timeout);
        d.gridKey(Kind::Satellite, false, Qt::Key_Right);
        QCOMPARE(currentPageName(w, "PageTrans"), QString("tsSTransponder"));
        QCOMPARE(d.grid(Kind::Satellite, true)->model()->rowCount(), 0);
        QCOMPARE(mainStatusOf(w)->text(0), QString(" satellites: "));
        QCOMPARE(mainStatusOf(w)->text(1), QString("New Sat"));
        QTRY_COMPARE(fired.count(), 1);
        QCOMPARE(mainStatusOf(w)->text(1), QString("New Sat"));

        // Renamed in the panel, undone, deleted: always the entry under the cursor.
        d.gridKey(Kind::Satellite, true, Qt::Key_Left);
        d.gridKey(Kind::Satellite, false, Qt::Key_F5);
        d.type("txSatName", "Renamed Sat");
        d.focusedKey(Qt::Key_F2);
        QCOMPARE(mainStatusOf(w)->text(1), QString("Renamed Sat"));
        f.assembly().action("actUndo")->trigger();
        QCOMPARE(mainStatusOf(w)->text(1), QString("New Sat"));
        const int row = sats.entryGrid()->currentRow();
        f.ui.answer(true);
        d.gridKey(Kind::Satellite, false, Qt::Key_F8);
        QCOMPARE(sats.currentEntryName(), entryName(f.document(), Kind::Satellite, row));
        QCOMPARE(mainStatusOf(w)->text(1), sats.currentEntryName());
        f.assembly().action("actUndo")->trigger();
        QCOMPARE(mainStatusOf(w)->text(1), QString("New Sat"));

        // A file of another kind opened while the satellites' timer runs: the timer, firing after
        // the open, leaves the status bar to the cables on view.
        QSignalSpy satelliteTimer(sats.timer(), &QTimer::timeout);
        sats.entryGrid()->setCurrentRow(3);
        QVERIFY(sats.timer()->isActive());
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml"));
        QCOMPARE(f.document().currentKind(), Kind::Cable);
        QCOMPARE(mainStatusOf(w)->text(0), QString(" cables: "));
        const QString cable = f.assembly().kindPages(Kind::Cable).currentEntryName();
        QVERIFY(!cable.isEmpty());
        QCOMPARE(mainStatusOf(w)->text(1), cable);
        QTRY_COMPARE(satelliteTimer.count(), 1);
        QCOMPARE(mainStatusOf(w)->text(0), QString(" cables: "));
        QCOMPARE(mainStatusOf(w)->text(1), cable);
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // A changed kind shows it on all its pages: red file status on the entry and the transponder page,
    // its tab in red on the three pages, and a "*" before the window title until it is saved.
    void theMarkerIsOnEveryPageOfTheKindAndInTheTitle() {
        StartedEditor f;
        MainWindow& w = f.window();
        const QString path = f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml");
        f.assembly().files().openByExtension(path);
        KindPages& cables = f.assembly().kindPages(Kind::Cable);
        const QString title = msg(Msg::wndMainCapt);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(cables.transponderBar()->text(KindPages::kTransponderPanels - 1),
                 msg(Msg::sbMainOpenFile) + path);

        test::markEdited(f.document(), Kind::Cable);
        QCOMPARE(w.windowTitle(), "*" + title);
        for (PanelStatusBar* bar : {cables.entryBar(), cables.transponderBar()}) {
            const int panel = bar->panelCount() - 1;
            QCOMPARE(bar->text(panel), msg(Msg::sbMainChange));
            QCOMPARE(bar->color(panel), warningText());
        }
        for (QTabWidget* tabs :
             {w.findChild<QTabWidget*>("PageComment"), w.findChild<QTabWidget*>("PageDevice"),
              w.findChild<QTabWidget*>("PageTrans")}) {
            QCOMPARE(tabs->tabBar()->tabTextColor(kindIndex(Kind::Cable)), warningText());
            QVERIFY(tabs->tabBar()->tabTextColor(kindIndex(Kind::Satellite)) != warningText());
        }
        // A language change keeps the "*".
        f.assembly().action("actLangDe")->trigger();
        QCOMPARE(w.windowTitle(), "*" + msg(Msg::wndMainCapt));
        f.assembly().action("actLangEn")->trigger();

        f.document().setCurrentKind(Kind::Cable);
        const QString saved = f.scratch("saved-cables.xml");
        f.ui.pick(saved);
        QCOMPARE(f.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(cables.transponderBar()->text(KindPages::kTransponderPanels - 1),
                 msg(Msg::sbMainSaveFile) + saved);
        QCOMPARE(cables.transponderBar()->color(KindPages::kTransponderPanels - 1), plainText());
        for (QTabWidget* tabs :
             {w.findChild<QTabWidget*>("PageComment"), w.findChild<QTabWidget*>("PageDevice"),
              w.findChild<QTabWidget*>("PageTrans")})
            QVERIFY(tabs->tabBar()->tabTextColor(kindIndex(Kind::Cable)) != warningText());
        // The title never carries the program's name a second time.
        QVERIFY(!w.windowTitle().endsWith("Velmora"));
    }

    // A language change writes each file status in the new language and keeps its path and colour.
    void aLanguageChangeKeepsTheFilePath() {
        StartedEditor f;
        const QString sats =
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml");
        const QString terr =
            f.copyToScratch(EditorFixture::corpus("openpli/terrestrial.xml"), "terrestrial.xml");
        f.assembly().files().openByExtension(sats);
        f.assembly().files().openByExtension(terr);
        test::markEdited(f.document(), Kind::Terrestrial);
        f.assembly().action("actLangDe")->trigger();
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).fileStatusText(),
                 german("StatusBar", "sbMainOpenFile") + sats);
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).fileStatusColor(), plainText());
        QCOMPARE(f.assembly().kindPages(Kind::Terrestrial).fileStatusText(),
                 german("StatusBar", "sbMainChange"));
        QVERIFY(f.assembly().kindPages(Kind::Terrestrial).isChanged());
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(), german("StatusBar", "sbMainOpenFile"));
        f.assembly().action("actLangEn")->trigger();
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).fileStatusText(), "Opened file: " + sats);
    }

    // The hint for going back names the kind's entries on each transponder page.
    void theBackHintNamesTheEntries_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("key");
        QTest::newRow("atsc") << int(Kind::Atsc) << " Left arrow - Regions"
                              << "sbATransArr";
        QTest::newRow("cables") << int(Kind::Cable) << " Left arrow - Cables"
                                << "sbCTransArr";
        QTest::newRow("satellites") << int(Kind::Satellite) << " Left arrow - Satellites"
                                    << "sbTransArr";
        QTest::newRow("terrestrial") << int(Kind::Terrestrial) << " Left arrow - Regions"
                                     << "sbTTransArr";
    }

    void theBackHintNamesTheEntries() {
        QFETCH(int, kind);
        QFETCH(QString, english);
        QFETCH(QString, key);
        StartedEditor f;
        PanelStatusBar* bar = f.assembly().kindPages(static_cast<Kind>(kind)).transponderBar();
        QCOMPARE(bar->text(5), english);
        f.assembly().action("actLangDe")->trigger();
        QCOMPARE(bar->text(5), german("StatusBar", key.toLatin1().constData()));
    }
};

QTEST_MAIN(WindowStatusTest)
#include "WindowStatusTest.moc"
