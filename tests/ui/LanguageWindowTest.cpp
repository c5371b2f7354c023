/*
 * Switches the editor's interface language and checks what the window then shows, from captions
 * and grid headers to status bars and messages. A test either triggers one of the actLang actions
 * on a running editor or writes the language number into Velmora.ini before the start. The
 * expected texts come from a second, independent read of Languages.xml through Expected, or are
 * literals where a text must not depend on that file. The same number, 0 to 4, is used for the
 * saved setting, for currentLanguage and for Expected. Messages shown on the way are collected by
 * f.ui, so an empty list there means the language was loaded without complaint.
 */
#include "EditingDriver.h"
#include "MarkEdited.h"
#include "WindowChecks.h"
#include "base/BuildConfig.h"
#include "base/Settings.h"
#include "lang/Catalogue.h"
#include "lang/LanguageFile.h"
#include "lang/WordCaption.h"
#include "store/Kind.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/UiText.h"
#include "ui/receiver/ReceiverPage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;
using test::EditorFixture;
using test::mainStatusOf;
using test::navBarOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// The shipped file read on its own, to say what the window must show in a language.
class Expected {
public:
    // QFAIL returns from the lambda only, not from the test. A file that cannot be read therefore
    // marks the test as failed, but the comparisons after it still run.
    explicit Expected(int language) {
        m_file.open(VELMORA_SOURCE_DATA "/Languages.xml", language,
                    [](const std::string& message) { QFAIL(message.c_str()); });
    }
    // A key that is not found gives a warning and the text "<missing>" instead of stopping, so the
    // comparison that asked for it fails and the log names the group and key.
    QString operator()(const char* group, const char* key) const {
        const std::optional<std::string> found = m_file.lookup(group, key);
        if (!found)
            qWarning("no %s/%s in Languages.xml", group, key);
        return QString::fromStdString(found.value_or("<missing>"));
    }
    // Some grid captions are stored as a word rule and not as the text on view. The rule goes
    // through wordCaption() first, so a comparison covers which key a column uses and that the
    // rule was applied. An unusable rule yields "<no layout>", which no real header should equal.
    QString words(const char* group, const char* key) const {
        const std::optional<WordCaption> caption = wordCaption((*this)(group, key).toStdString());
        return caption ? QString::fromStdString(caption->text()) : QStringLiteral("<no layout>");
    }

private:
    LanguageFile m_file;
};

// The column is found by its component name, so the tests do not depend on the order of the
// columns. The grid must already exist under the given object name, because the pointer is used
// unchecked.
QString columnCaption(MainWindow& w, const char* grid, const char* component) {
    auto* view = w.findChild<GridView*>(grid);
    const int column = view->tuningModel()->columnOfComponent(component);
    return view->tuningModel()->headerData(column, Qt::Horizontal).toString();
}

// Opens the ini file anew on each call, so it tells what has really been written while the editor
// is still running. The default -100 lies outside every number used here, so a missing entry
// cannot pass for a saved language.
int savedLanguage(const EditorFixture& f) {
    return Settings((f.home() + "/Velmora.ini").toStdString()).readInt("Global", "Language", -100);
}

// Must be called before start() for the editor to see the file at its start. The file is closed
// when the function returns, so the bytes are on disk by then. A failed open ends only this
// helper; the calling test is marked as failed and goes on.
void writeHomeFile(const EditorFixture& f, const QString& name, const QByteArray& bytes) {
    QFile file(f.home() + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row.
class LanguageWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, also after one that failed, so that a row does not begin with the
    // language its predecessor chose.
    void cleanup() { resetToDefaults(); }

    // The caption of the language group is given literally. If the window and Expected both read
    // the wrong language for a number they would still agree with each other, and only this
    // literal would show it.
    void everyGroupFollowsTheChosenLanguage_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("languageGroup");
        QTest::newRow("English") << "actLangEn" << 0 << "Language";
        QTest::newRow("Czech") << "actLangCz" << 1 << "Jazyk";
        QTest::newRow("German") << "actLangDe" << 2 << "Sprache";
        QTest::newRow("Russian") << "actLangRu" << 3 << "Язык";
        QTest::newRow("Serbian") << "actLangSrb" << 4 << "Jezik";
    }

    void everyGroupFollowsTheChosenLanguage() {
        QFETCH(QString, command);
        QFETCH(int, language);
        QFETCH(QString, languageGroup);
        StartedEditor f;
        MainWindow& w = f.window();
        // The kinds' pages shown before the language changes: the change reaches them too.
        f.showEveryKindPage();
        // Triggers the same action a user would reach, so loading the texts, rewriting the window
        // and saving the number are all covered by one call.
        f.assembly().action(command)->trigger();
        const Expected tr(language);

        QCOMPARE(f.ui.messages(), QStringList());
        // The number is in the ini file as soon as the action returns; it does not wait for the
        // program's exit.
        QCOMPARE(savedLanguage(f), language);
        QCOMPARE(f.dm().currentLanguage, language);
        // Window
        QCOMPARE(w.windowTitle(), QStringLiteral(VELMORA_VERSION_TEXT) + tr("Window", "wndMainCapt"));
        QCOMPARE(msg(Msg::wndClipCapt), QStringLiteral(VELMORA_VERSION_TEXT) + tr("Window", "wndClipCapt"));
        // Page
        QCOMPARE(w.findChild<QTabWidget*>("PageTrans")->tabText(2), tr("Page", "tsSTrans"));
        QCOMPARE(w.findChild<QTabWidget*>("PageComment")->tabText(0), tr("Page", "tsAIntro"));
        // The names of the kinds are the same in all five languages, hence a literal here and in
        // the navigation and status bars below.
        QCOMPARE(w.findChild<QTabWidget*>("PageDevice")->tabText(2), QString("satellites"));
        // NavBar, the language items keeping their own names
        QCOMPARE(navBarOf(w)->caption("grLang"), languageGroup);
        QCOMPARE(navBarOf(w)->caption("itDoc"), tr("NavBar", "itDoc"));
        QCOMPARE(navBarOf(w)->caption("itLangDe"), QString("Deutsch"));
        QCOMPARE(navBarOf(w)->caption("itSat"), QString("satellites"));
        // Label and the notice
        QCOMPARE(w.findChild<QLabel*>("lbUsername")->text(), tr("Label", "lbUsername"));
        QCOMPARE(w.findChild<QLabel*>("lbRecConPanel")->text(), tr("Label", "lbRecConPanel"));
        // Only contained, not equal: this line is one part of a longer notice.
        QVERIFY(w.findChild<ReceiverPage*>()->noticeText().contains(tr("Label", "lbNoticeLin3")));
        // Button
        QCOMPARE(w.findChild<QPushButton*>("btnUpload")->text(), tr("Button", "btnUpload"));
        // CheckBox
        QCOMPARE(w.findChild<QCheckBox*>("CheckBoxPass")->text(), tr("CheckBox", "CheckBoxPass"));
        QCOMPARE(w.findChild<QGroupBox*>("rgSelFile")->title(), tr("CheckBox", "rgSelFile"));
        // StatusBar: catalogue texts and panels
        QCOMPARE(mainStatusOf(w)->text(2), tr("StatusBar", "sbStatus") + "UTF-8");
        QCOMPARE(mainStatusOf(w)->text(0), QString(" satellites: "));
        // No file has been opened or edited in this test, so the panel shows the opening text with
        // no path behind it.
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(), tr("StatusBar", "sbMainOpenFile"));
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).entryBar()->text(5), tr("StatusBar", "sbSatArr"));
        QCOMPARE(f.assembly().kindPages(Kind::Atsc).transponderBar()->text(8), tr("StatusBar", "sbClipShow"));
        QCOMPARE(msg(Msg::sbMainChange), tr("StatusBar", "sbMainChange"));
        // Grid: plain and word-rule columns, empty-grid text, footers
        QCOMPARE(columnCaption(w, "GridSTrans", "frequency"), tr("Grid", "GridTransFreq"));
        // words() instead of tr(): the file holds a word rule for this column, and the header
        // shows the result of that rule.
        QCOMPARE(columnCaption(w, "GridSTrans", "symbol_rate"), tr.words("Grid", "GridTransSR"));
        QCOMPARE(columnCaption(w, "gridTTrans", "THierarchyLookup"), tr.words("Grid", "GridTransHierarchy"));
        QCOMPARE(columnCaption(w, "gridCable", "CSatFeed"), tr.words("Grid", "GridSatFeed"));
        // The angle brackets are added by the program and are not part of the text in the file.
        QCOMPARE(f.assembly().kindPages(Kind::Terrestrial).entryGrid()->emptyText(),
                 "<" + tr("Grid", "GridNoDataText") + ">");
        // What to do first: on the empty grids, the start page's log and the empty Settings page.
        QCOMPARE(f.assembly().kindPages(Kind::Cable).transponderGrid()->emptyHint(),
                 tr("Grid", "GridNoDataHint"));
        QCOMPARE(w.findChild<ReceiverPage*>()->log()->placeholderText(), tr("Label", "lbConLogEmpty"));
        QCOMPARE(w.findChild<QPlainTextEdit*>("rchSettings")->placeholderText(),
                 tr("Label", "lbSettingsEmpty"));
        // With no file open both the sum and the count are 0. The program appends the number to
        // the translated caption.
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).entryFooter()->itemText(1),
                 tr("Grid", "GridSatFooSum") + "0");
        QCOMPARE(f.assembly().kindPages(Kind::Cable).transponderFooter()->itemText(0),
                 tr("Grid", "GridTransFooCnt") + "0");
        // Dialog, Msg, Lines
        QCOMPARE(msg(Msg::dlgSaveLogFilter), tr("Dialog", "SaveLogFilter"));
        QCOMPARE(msg(Msg::msgErrExt), tr("Msg", "ErrExt"));
        // This message stays English in all five rows, so it is compared with a literal.
        QCOMPARE(msg(Msg::msgNoCableItem), QString("First, get the appropriate Cable item."));
        QCOMPARE(msg(Msg::linUpEnd), tr("Lines", "UpEnd"));
    }

    // At a laptop's 1280x720 and 1366x768 and at the design size, in every language, with the detail
    // panels open:
    // every caption can be read in full and no control lies outside its page.
    void captionsFitAndNothingLeavesItsPage_data() {
        // Five languages at three sizes make fifteen rows. The row name, such as
        // actLangDe-1280x720, is also used in failure messages and in the names of the
        // screenshots.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QSize>("size");
        for (const char* command : {"actLangEn", "actLangCz", "actLangDe", "actLangRu", "actLangSrb"}) {
            QTest::addRow("%s-1280x720", command) << command << QSize(1280, 720);
            QTest::addRow("%s-1366x768", command) << command << QSize(1366, 768);
            QTest::addRow("%s-design", command)
                << command << QSize(MainWindow::kDesignWidth, MainWindow::kDesignHeight);
        }
    }

    void captionsFitAndNothingLeavesItsPage() {
        QFETCH(QString, command);
        QFETCH(QSize, size);
        StartedEditor f;
        MainWindow& w = f.window();
        // One real file of each kind is opened first, so the pages are measured with filled grids
        // and with a file name in each status panel.
        for (const char* file :
             {"openpli/satellites.xml", "openpli/cables.xml", "openpli/terrestrial.xml", "openpli/atsc.xml"})
            f.assembly().files().openByExtension(EditorFixture::corpus(file));
        QCOMPARE(f.ui.messages(), QStringList());
        f.assembly().action(command)->trigger();
        // The layout has its final measures only once the window is exposed and has taken the
        // size. The window system may apply a resize later, so the size is awaited and not read at
        // once.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(size);
        QTRY_COMPARE(w.size(), size);
        // If this variable names a folder, each page checked is also saved there as a picture, for
        // example actLangDe-1280x720-receiver.png. Without it nothing is written.
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        const QString tag = QTest::currentDataTag();
        // The captions are checked in the whole window but the bounds only in the given page. That
        // page must be the one on view when look() is called, or hidden controls would be
        // measured.
        auto look = [&](QWidget* page, const QString& name) {
            test::checkCaptionsFit(w, tag + " " + name);
            test::checkNothingOutside(*page, tag + " " + name);
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                w.grab().save(shots + "/" + tag + "-" + name + ".png");
            }
        };
        w.actShowReceiver();
        look(w.findChild<ReceiverPage*>(), "receiver");
        auto* notice = w.findChild<QTextEdit*>("rchNotice");
        // The text must fit its box without scrolling, since a reader would not notice that the
        // end is missing.
        QVERIFY2(notice->document()->size().height() <= notice->viewport()->height(), "notice cut off");
        // Whatever room the key hints leave, the file status shows the name of the kind's file.
        auto namesItsFile = [&](PanelStatusBar* bar, const QString& file, const QString& name) {
            // The file status is the last panel on both bars, though the bars differ in length.
            // Its text is shortened here to the width of the label. Shortening in the middle keeps
            // the end, so the file name survives as long as the panel is wide enough for it.
            QLabel* status = bar->panel(bar->panelCount() - 1);
            const QString shown = status->fontMetrics().elidedText(status->text(), Qt::ElideMiddle,
                                                                   status->contentsRect().width());
            QVERIFY2(shown.endsWith(file),
                     qPrintable(tag + " " + name + ": the file status shows only " + shown));
        };
        // The text boxes that take the room of their line (name, comment, other attributes) leave
        // room to read what they hold.
        auto roomy = [&](QWidget* panel, const QString& name) {
            // Only boxes with an Expanding policy are meant; those of a fixed or preferred width
            // are passed over.
            for (QLineEdit* box : panel->findChildren<QLineEdit*>()) {
                if (box->sizePolicy().horizontalPolicy() != QSizePolicy::Expanding)
                    continue;
                // Integer division rounds down: with an average character 8 pixels wide, a box of
                // 160 pixels counts as 20 characters and passes, while one of 159 counts as 19 and
                // fails.
                const int chars = box->width() / box->fontMetrics().averageCharWidth();
                QVERIFY2(chars >= 20, qPrintable(tag + " " + name + ": " + box->objectName() +
                                                 " shows only " + QString::number(chars) + " characters"));
            }
        };
        for (Kind kind : kAllKinds) {
            KindPages& pages = f.assembly().kindPages(kind);
            const QString file = QString::fromLatin1(kindDesc(kind).defaultFileName);
            // Sets the kind as well as the page. actShowTransponder() further down takes no kind
            // and shows the transponders of the current one, so this call has to come first.
            w.actShowKind(kind);
            // The panels are built on their first use, in the language on view.
            f.assembly().editing().commands(kind, false).panel();
            // Building a panel does not open it, so it is shown by hand. It is hidden again after
            // the checks.
            pages.entryDetail()->show();
            look(pages.entryPage(), pages.entryPage()->objectName());
            roomy(pages.entryDetail(), pages.entryPage()->objectName());
            namesItsFile(pages.entryBar(), file, pages.entryPage()->objectName());
            pages.entryDetail()->hide();
            w.actShowTransponder();
            f.assembly().editing().commands(kind, true).panel();
            pages.transponderDetail()->show();
            look(pages.transponderPage(), pages.transponderPage()->objectName());
            roomy(pages.transponderDetail(), pages.transponderPage()->objectName());
            namesItsFile(pages.transponderBar(), file, pages.transponderPage()->objectName());
            pages.transponderDetail()->hide();
        }
        w.actShowComment();
        // The comment page on view belongs to the kind at which the loop ended; the other kinds'
        // comment pages are not measured.
        look(w.findChild<QTabWidget*>("PageComment")->currentWidget(), "comment");
        w.actShowSettings();
        look(w.findChild<QPlainTextEdit*>("rchSettings")->parentWidget(), "settings");
        w.actShowAbout();
        look(w.findChild<QTabWidget*>("PageMain")->currentWidget(), "about");
    }

    // A language change rewrites the texts and nothing else: the marker, the cursor and an open
    // panel stay, and the file status panel says what it said in the new language, in its colour.
    void switchingKeepsMarkersSelectionsAndPanels() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        sats.selectEntry(3);
        const QString entryName = sats.currentEntryName();
        test::markEdited(f.document(), Kind::Satellite);
        // Taken before the switch, so the later comparison shows that rewriting the text leaves
        // the colour alone.
        const QColor red = sats.fileStatusColor();
        f.assembly().editing().commands(Kind::Satellite, false).panel();
        sats.entryDetail()->show();
        // Read while the interface is still English and compared with the English literal after
        // the switch, to show that an unedited kind started out with the plain file text.
        const QString cableState = f.assembly().kindPages(Kind::Cable).fileStatusText();

        f.assembly().action("actLangCz")->trigger();
        const Expected cz(kLangCzech);
        QCOMPARE(f.ui.messages(), QStringList());
        QVERIFY(sats.isChanged());
        QCOMPARE(sats.fileStatusColor(), red);
        QCOMPARE(sats.fileStatusText(), cz("StatusBar", "sbMainChange"));
        QCOMPARE(sats.entryGrid()->currentRow(), 3);
        // isVisibleTo() asks whether the panel would show if its page did, so the check holds even
        // when that page is not on view.
        QVERIFY(sats.entryDetail()->isVisibleTo(sats.entryPage()));
        QCOMPARE(mainStatusOf(w)->text(0), QString(" satellites: "));
        // The entry's name is data from the file and must come through a language change
        // unaltered.
        QCOMPARE(mainStatusOf(w)->text(1), entryName);
        QVERIFY(!f.assembly().kindPages(Kind::Cable).isChanged());
        QCOMPARE(cableState, QString("Opened file: "));

        f.assembly().action("actLangEn")->trigger();
        QVERIFY(sats.isChanged());
        QCOMPARE(sats.fileStatusText(), QString("The data has been changed. Save them."));
        // The leading asterisk marks the unsaved change, so it has to survive the title being
        // written anew in each language.
        QCOMPARE(w.windowTitle(), QStringLiteral("*" VELMORA_VERSION_TEXT " written by " VELMORA_AUTHOR));
        QCOMPARE(savedLanguage(f), 0);
    }

    // The detail panels and the comment boxes are built on their first use (F5 here, the comment
    // page shown), after the language was applied: they show the language on view, and building
    // them changes no caption elsewhere.
    void aPanelBuiltLaterShowsTheLanguageOnView() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        f.assembly().action("actLangDe")->trigger();
        const Expected de(kLangGerman);
        DetailCommands& entries = f.assembly().editing().commands(Kind::Satellite, false);
        // Guards the point of the test: were the panel already built here, it would have been
        // translated by the switch and not by its late construction.
        QVERIFY(!entries.hasPanel());
        w.actShowKind(Kind::Satellite);
        // This caption and the status text are noted before the panel is built and compared
        // afterwards, to catch a late build that overwrites texts elsewhere.
        const QString receiverTab =
            w.findChild<QTabWidget*>("PageDevice")->tabText(kindIndex(Kind::Satellite));
        const QString mainStatus = mainStatusOf(w)->text(1);
        entries.run(DetailCommands::Change);
        QVERIFY(entries.isOpen());
        // The literal proves the language is German; the lookup after it proves that the label
        // takes its text from the shared key lbComment and not from one of its own name.
        QCOMPARE(w.findChild<QLabel*>("lbSatComment")->text(), QString("Kommentar:"));
        QCOMPARE(w.findChild<QLabel*>("lbSatComment")->text(), de("Label", "lbComment"));
        QCOMPARE(w.findChild<QTabWidget*>("PageDevice")->tabText(kindIndex(Kind::Satellite)), receiverTab);
        QCOMPARE(mainStatusOf(w)->text(1), mainStatus);
        // Built later, they refuse dropped files as the window's other controls do: a file dropped
        // on them opens.
        for (QWidget* editor : entries.panel()->findChildren<QWidget*>())
            QVERIFY2(!editor->acceptDrops(), qPrintable(editor->objectName()));
        entries.run(DetailCommands::Cancel);
        // Showing the comment page builds the satellites' comment box, since that is the current
        // kind.
        w.actShowComment();
        QVERIFY(!f.assembly().kindPages(Kind::Satellite).commentBox()->acceptDrops());
        QCOMPARE(f.ui.messages(), QStringList());
    }

    void startsInTheSavedLanguage_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("itDoc");
        QTest::newRow("German") << 2 << "Dokumentation";
        QTest::newRow("Russian") << 3 << "Документация";
        QTest::newRow("no such language") << 7 << "Documentation";
    }

    // Uses the fixture that is not yet started, because the ini file has to exist before the
    // editor reads it. The number 7 names no language: the interface comes up in English without a
    // message, and the 7 stays in the file.
    void startsInTheSavedLanguage() {
        QFETCH(int, saved);
        QFETCH(QString, itDoc);
        EditorFixture f;
        writeHomeFile(f, "Velmora.ini", "[Global]\nLanguage=" + QByteArray::number(saved) + "\n");
        MainWindow& w = f.start();
        QCOMPARE(f.ui.messages(), QStringList());
        QCOMPARE(navBarOf(w)->caption("itDoc"), itDoc);
        QCOMPARE(w.windowTitle(), msg(Msg::wndMainCapt));
        // A number that names no language is kept as it is.
        QCOMPARE(savedLanguage(f), saved);
    }

    void aFileThatCannotServeIsReportedAtBothLoads_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QStringList>("errors");
        const QString missing = "Languages.xml does not exist. The program will only use English.";
        const QString wrongRoot =
            "Error: File Languages.xml does not contain languages data. The program will only use English.";
        // Two errors are expected from one start because the file is loaded twice. When it is
        // missing, the second report carries the prefix "Error: "; with a wrong root element both
        // reports are alike.
        QTest::newRow("missing") << QByteArray() << QStringList{missing, "Error: " + missing};
        QTest::newRow("wrong root") << QByteArray("<Sprachen><German/></Sprachen>")
                                    << QStringList{wrongRoot, wrongRoot};
    }

    void aFileThatCannotServeIsReportedAtBothLoads() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, errors);
        // The second argument keeps the home folder without a Languages.xml, so the row "missing"
        // really has none and the other row supplies its own.
        EditorFixture f(true, false);
        if (!file.isEmpty())
            writeHomeFile(f, "Languages.xml", file);
        writeHomeFile(f, "Velmora.ini", "[Global]\nLanguage=2\n");
        MainWindow& w = f.start();
        QCOMPARE(f.ui.texts(Shown::Error), errors);
        QCOMPARE(navBarOf(w)->caption("itDoc"), QString("Documentation"));
        // The failed load does not reset the choice: German stays saved although the interface is
        // English.
        QCOMPARE(savedLanguage(f), 2);
        // Every later choice reports the file again, and the interface stays English.
        f.assembly().action("actLangCz")->trigger();
        // Two reports from the start and one from this choice make three. The new one has the
        // wording of the second load.
        QCOMPARE(f.ui.texts(Shown::Error).size(), 3);
        QCOMPARE(f.ui.texts(Shown::Error).last(), errors.last());
        QCOMPARE(w.findChild<QPushButton*>("btnUpload")->text(), QString("Upload"));
        // The choice is saved even though its texts could not be loaded.
        QCOMPARE(savedLanguage(f), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated .moc file has to be
// included here; without it the program does not link.
QTEST_MAIN(LanguageWindowTest)
#include "LanguageWindowTest.moc"
