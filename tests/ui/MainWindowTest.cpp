/*
 * Runs the complete editor window under a scripted fixture and checks its state at start, its
 * navigation, grids and status bars, the questions at exit, the About page and the manual viewer.
 * Each test builds its own editor, acts on it through navigation clicks, window actions or the
 * document, and reads the result back from the widgets and often from the document as well, so
 * that the two cannot drift apart unnoticed. Answers to questions and save dialogs are queued in
 * f.ui before the action that asks for them. The interface stays English throughout, so captions
 * are compared with literals.
 */
#include "EditingDriver.h"
#include "MarkEdited.h"
#include "base/BuildConfig.h"
#include "lang/Catalogue.h"
#include "ui/doc/AboutPage.h"
#include "ui/doc/ManualWindow.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/UiText.h"
#include "ui/editor/WindowPlacement.h"
#include "ui/main/FileCommands.h"
#include "ui/receiver/ReceiverPage.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace velmora;
using test::currentPageName;
using test::EditorFixture;
using test::mainStatusOf;
using test::navBarOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// Reads the first visibleColumnCount() columns of the model, which relies on the hidden fields
// standing behind the visible ones.
QStringList captions(const GridView* grid) {
    QStringList out;
    const auto* model = grid->tuningModel();
    for (int c = 0; c < model->visibleColumnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

// A PDF of one empty page, enough for the viewer to open.
QByteArray onePagePdf() {
    // A PDF ends with a table of the byte offset of each object, so the body is built first and
    // every offset is noted on the way. The header takes 9 bytes, which puts object 1 at offset 9;
    // that object takes 49 bytes, which puts object 2 at 58.
    QByteArray body = "%PDF-1.4\n";
    QList<int> offsets;
    const char* objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
    for (int i = 0; i < 3; ++i) {
        // The offset has to be taken before the object is appended, as it points to the object's
        // first byte.
        offsets << body.size();
        body += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Where the table itself starts; the number is written after startxref at the end, from where
    // a reader finds the table.
    const int xref = body.size();
    // Four entries although there are three objects: entry 0 is the fixed head of the free list.
    // For the same reason the trailer gives a size of 4.
    body += "xref\n0 4\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long, since readers compute its place. The offset is
    // padded with zeros to ten digits, so 9 becomes 0000000009, and the space before the line end
    // fills the last byte.
    for (int off : offsets)
        body += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    body += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return body;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // An empty array stands for having no settings file at all, which is not the same as an empty
    // file.
    void startUpState_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("format");
        QTest::newRow("no settings file") << QByteArray() << " Format: UTF-8";
        QTest::newRow("encoding kept")
            << QByteArray("[Global]\r\nTextCode=iso-8859-1\r\n") << " Format: iso-8859-1";
    }

    void startUpState() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, format);
        EditorFixture f;
        // The settings must be on disk before start() reads them. The QFile goes out of scope with
        // this block, which closes it and writes out what it still buffers.
        if (!ini.isEmpty()) {
            QFile file(f.home() + "/Velmora.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        MainWindow& w = f.start();
        QCOMPARE(f.ui.messages(), QStringList());
        // The design size where the screen has room for it, the screen's free area otherwise.
        QCOMPARE(w.geometry(), WindowPlacement::openingGeometry(QSize(1610, 762),
                                                                w.screen()->availableGeometry(), QMargins()));
        QCOMPARE(w.windowTitle(), QStringLiteral(VELMORA_VERSION_TEXT " written by " VELMORA_AUTHOR));
        QCOMPARE(currentPageName(w), QString("tsReceiver"));
        // The main pages are changed through the navigation bar, so their own tabs are hidden,
        // while the sub-pages for the kinds keep theirs.
        QVERIFY(w.findChild<QTabWidget*>("PageMain")->tabBar()->isHidden());
        // Kinds are numbered from 1 and the file choice on the receiver page from 0, so the
        // satellites are 3 here and 2 in the next line.
        QCOMPARE(int(f.document().currentKind()), 3);
        QCOMPARE(w.findChild<ReceiverPage*>()->selectedFile(), 2);
        QCOMPARE(mainStatusOf(w)->text(2), format);
        for (QTabWidget* sub :
             {w.findChild<QTabWidget*>("PageComment"), w.findChild<QTabWidget*>("PageDevice"),
              w.findChild<QTabWidget*>("PageTrans")}) {
            QCOMPARE(sub->currentIndex(), 3);
            QVERIFY(!sub->tabBar()->isHidden());
        }
        for (Kind kind : kAllKinds) {
            KindPages& p = f.assembly().kindPages(kind);
            QVERIFY(p.entryDetail()->isHidden());
            QVERIFY(p.transponderDetail()->isHidden());
            QCOMPARE(p.fileStatusText(), QString("Opened file: "));
            QVERIFY(!p.isChanged());
            // No timer may be running after the start; the 300 milliseconds are the rest the
            // cursor needs before the status bar is updated.
            QVERIFY(!p.timer()->isActive());
            QCOMPARE(p.timer()->interval(), 300);
        }
        const ReceiverPage* r = w.findChild<ReceiverPage*>();
        QCOMPARE(r->ipEdit()->text(), QString("192.168.0.1"));
        QCOMPARE(r->userEdit()->text(), QString("root"));
        // No password is filled in by default, unlike the address and the user name.
        QCOMPARE(r->passEdit()->text(), QString());
        QCOMPARE(r->pathSatellitesEdit()->text(), QString("/etc/tuxbox/"));
        QCOMPARE(r->pathSettingsEdit()->text(), QString("/etc/enigma2/"));
    }

    void missingExplanationIsReportedAtStart() {
        // With false the fixture starts without the explanation file. Exactly one error is
        // expected, so a second report of the same gap would fail too.
        StartedEditor f(false);
        QCOMPARE(f.ui.texts(Shown::Error), QStringList{msg(Msg::msgErrXmlExp)});
    }

    void navigationBarHoldsEveryItemInOrder() {
        StartedEditor f;
        MainWindow& w = f.window();
        const NavBar* nav = navBarOf(w);
        QCOMPARE(nav->groupNames(), (QStringList{"grFile", "grEdit", "grData", "grInfo", "grLang"}));
        QCOMPARE(nav->itemNames("grFile"),
                 (QStringList{"itFileOpen", "itFileSave", "itCompare", "itImport", "itExport"}));
        QCOMPARE(nav->itemNames("grEdit"), (QStringList{"itUndo", "itRedo", "itSortEntries", "itSortTrans",
                                                        "itKeepOnly", "itDish", "itCheck"}));
        QCOMPARE(nav->itemNames("grData"), (QStringList{"itReceiver", "itComment", "itAtsc", "itCable",
                                                        "itSat", "itTerr", "itTransponder", "itSettings"}));
        QCOMPARE(nav->itemNames("grInfo"), (QStringList{"itDoc", "itAbout"}));
        QCOMPARE(nav->itemNames("grLang"),
                 (QStringList{"itLangEn", "itLangCz", "itLangDe", "itLangRu", "itLangSrb"}));
        // Collects each group's caption followed by those of its items, in the order of the bar: 5
        // groups and 27 items give the 32 texts below.
        QStringList all;
        for (const QString& g : nav->groupNames()) {
            all << nav->caption(g);
            for (const QString& i : nav->itemNames(g))
                all << nav->caption(i);
        }
        QCOMPARE(all, (QStringList{"File",
                                   "Open",
                                   "Save",
                                   "Compare with…",
                                   "Import",
                                   "Export",
                                   "Edit",
                                   "Undo",
                                   "Redo",
                                   "Sort entries",
                                   "Sort transponders",
                                   "Keep only selected",
                                   "Select satellites...",
                                   "Check",
                                   "Data",
                                   "Receiver",
                                   "Intro Comment",
                                   "atsc",
                                   "cables",
                                   "satellites",
                                   "terrestrial",
                                   "Transponders",
                                   "settings",
                                   "Info",
                                   "Documentation",
                                   "About program",
                                   "Language",
                                   "English",
                                   "Česky",
                                   "Deutsch",
                                   "Русский",
                                   "Srpski"}));
        // Receiver, comment, entries, transponders, settings and about. The four kinds share one
        // main page each for comments, entries and transponders.
        QCOMPARE(w.findChild<QTabWidget*>("PageMain")->count(), 6);
    }

    void pagesFollowTheKind() {
        StartedEditor f;
        MainWindow& w = f.window();
        NavBar* nav = navBarOf(w);
        // A click on a kind has to reach three places: the page on view, the current kind of the
        // document and the file choice on the receiver page. For the cables these are tsCable, 2
        // and 1.
        nav->item("itCable")->click();
        QCOMPARE(currentPageName(w), QString("tsDevice"));
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsCable"));
        QCOMPARE(int(f.document().currentKind()), 2);
        QCOMPARE(w.findChild<ReceiverPage*>()->selectedFile(), 1);
        // This item names no kind; it opens the transponders of the current one, here the cables.
        // The comment item works the same way.
        nav->item("itTransponder")->click();
        QCOMPARE(currentPageName(w), QString("tsDevTrans"));
        QCOMPARE(currentPageName(w, "PageTrans"), QString("tsCTransponder"));
        nav->item("itComment")->click();
        QCOMPARE(currentPageName(w), QString("tsComment"));
        QCOMPARE(currentPageName(w, "PageComment"), QString("tsCComment"));

        // A tab of a sub-page control changes the kind without any command.
        nav->item("itSat")->click();
        // Goes past the navigation bar on purpose. Tab 3 is the fourth kind, so the document says
        // 4 and the file choice 3.
        w.findChild<QTabWidget*>("PageDevice")->tabBar()->setCurrentIndex(3);
        QCOMPARE(int(f.document().currentKind()), 4);
        QCOMPARE(w.findChild<ReceiverPage*>()->selectedFile(), 3);
        // The change of kind started the wait after which the status bar shows the new entry.
        QVERIFY(f.assembly().kindPages(Kind::Terrestrial).timer()->isActive());

        // The file choice sets the kind; the page on view stays.
        w.findChild<QRadioButton*>("rgSelFileItem0")->click();
        // The document has moved on to kind 1 while the terrestrial page is still on view. The
        // next navigation click then follows the document and not the page, and opens the ATSC
        // transponders.
        QCOMPARE(int(f.document().currentKind()), 1);
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsTerr"));
        nav->item("itTransponder")->click();
        QCOMPARE(currentPageName(w, "PageTrans"), QString("tsATransponder"));

        nav->item("itReceiver")->click();
        QCOMPARE(currentPageName(w), QString("tsReceiver"));
        nav->item("itSettings")->click();
        QCOMPARE(currentPageName(w), QString("tsSettings"));
        QVERIFY(w.findChild<QPlainTextEdit*>("rchSettings")->isReadOnly());
    }

    // Moving quickly through the rows updates the status bar once, after the cursor rested.
    void restingCursorUpdatesTheStatusBarOnce() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        // Waits until the update caused by opening the file has arrived. Only then is the spy set
        // up, so that this first shot is not counted.
        QTRY_COMPARE(mainStatusOf(w)->text(1), QString("177.0W C-band NSS 9"));
        QCOMPARE(mainStatusOf(w)->text(0), QString(" satellites: "));
        QSignalSpy fired(sats.timer(), &QTimer::timeout);
        // The loop runs without returning to the event loop, so the timer cannot fire between two
        // rows; every move starts the wait again.
        for (int row = 1; row <= 10; ++row)
            sats.entryGrid()->setCurrentRow(row);
        const QString tenth =
            QString::fromStdString(f.dm().data(Kind::Satellite).entries[10].texts[kNameSlot]);
        // Directly after the moves the bar still shows the old entry, which proves that the update
        // is delayed and not made for each row.
        QCOMPARE(mainStatusOf(w)->text(1), QString("177.0W C-band NSS 9"));
        QTRY_COMPARE(fired.count(), 1);
        QCOMPARE(mainStatusOf(w)->text(1), tenth);
        // 400 milliseconds is longer than the timer's interval of 300, so a second shot would have
        // come by now.
        QTest::qWait(400);
        QCOMPARE(fired.count(), 1);

        // A kind without entries shows its label and no name.
        w.actShowKind(Kind::Atsc);
        // Awaited, as the change of kind also reaches the status bar only after the timer's delay.
        QTRY_COMPARE(mainStatusOf(w)->text(0), QString(" atsc: "));
        QCOMPARE(mainStatusOf(w)->text(1), QString());
    }

    void gridsShowCaptionsFootersAndTheCurrentEntrysTransponders() {
        StartedEditor f;
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        // Checked before any file is opened, while the grid is still empty.
        QCOMPARE(sats.entryGrid()->emptyText(), QString("<No data to display>"));
        QCOMPARE(sats.entryFooter()->itemText(0), QString("Count: 0"));
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        // The line breaks belong to the captions: longer ones are split by word rules to keep
        // their columns narrow.
        QCOMPARE(captions(sats.entryGrid()),
                 (QStringList{"Name", "Flags", "Position", "Comment", "Transponders\nCount"}));
        QCOMPARE(captions(sats.transponderGrid()),
                 (QStringList{"Active", "Frequency", "Polarization", "Symbol\nRate", "FEC", "System",
                              "Modulation", "Inversion", "Pilot", "RollOff", "NID", "TID", "IS ID",
                              "PLS\nMode", "PLS\nCode", "T2MI\nPLP ID", "T2MI\nPID", "Comment"}));
        QCOMPARE(captions(f.assembly().kindPages(Kind::Terrestrial).transponderGrid()),
                 (QStringList{"Active", "Frequency", "Bandwidth", "System", "Constellation", "Code\nRate hp",
                              "Code\nRate lp", "Guard\nInterval", "Transmission\nMode",
                              "Hierarchy\nInformation", "Inversion", "PLP ID", "Comment"}));
        QCOMPARE(
            captions(f.assembly().kindPages(Kind::Cable).entryGrid()),
            (QStringList{"Name", "Sat\nFeed", "Country\nCode", "Flags", "Comment", "Transponders\nCount"}));
        // Hidden fields are in the grid but not on view.
        GridView* grid = sats.entryGrid();
        // Looked up by field name, since a hidden column has no caption on view by which to find
        // it.
        QVERIFY(grid->isColumnHidden(grid->tuningModel()->columnOfField("IDSat")));
        QVERIFY(!grid->isColumnHidden(grid->tuningModel()->columnOfField("FlagsLookup")));
        QCOMPARE(sats.entryFooter()->itemText(0), QString("Count: 208"));
        // The sum is the number of transponders of all 208 entries, with the thousands set apart.
        QCOMPARE(sats.entryFooter()->itemText(1), QString("Sum: 3 368"));
        // Both grids take several rows (Shift, Ctrl): entries are deleted, copied and kept several at once.
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(sats.transponderGrid()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);

        // The transponder grid shows the transponders of the entry the entry grid stands on.
        const KindData& d = f.dm().data(Kind::Satellite);
        // The first row, one from the middle and the last of the 208. For each, the document's
        // cursor, the rows of the second grid and its footer must follow the move.
        for (int row : {0, 12, 207}) {
            grid->setCurrentRow(row);
            QCOMPARE(f.document().cursor(Kind::Satellite).entry, row);
            QCOMPARE(sats.transponderGrid()->model()->rowCount(), int(d.entries[row].transponders.size()));
            QCOMPARE(sats.transponderFooter()->itemText(0),
                     "Count: " + QString::number(d.entries[row].transponders.size()));
        }
        // The second grid reports its row to the document too, so the cursor always knows both the
        // entry and the transponder.
        sats.transponderGrid()->setCurrentRow(1);
        QCOMPARE(f.document().cursor(Kind::Satellite).transponder, 1);
    }

    void statusBarsHaveHintsAndClickablePanels() {
        StartedEditor f;
        MainWindow& w = f.window();
        KindPages& cable = f.assembly().kindPages(Kind::Cable);
        // The two bars differ in length, and the file status is the last panel of each: index 6 on
        // the entry bar and index 9 on the transponder bar.
        QCOMPARE(cable.entryBar()->panelCount(), 7);
        QCOMPARE(cable.transponderBar()->panelCount(), 10);
        QCOMPARE(cable.entryBar()->text(5), QString(" Right arrow - Transponders"));
        QCOMPARE(cable.transponderBar()->text(8), QString(" F10 - Show Clipboard"));
        // The last panel of the transponder bar shows the kind's file status, as the entry bar does.
        QCOMPARE(cable.transponderBar()->text(9), cable.fileStatusText());
        QCOMPARE(cable.entryBar()->color(2), warningText());
        QCOMPARE(mainStatusOf(w)->panelCount(), 5);
        // The spies must exist before the clicks, as they record only what is sent after their
        // construction.
        QSignalSpy entryHints(&cable, &KindPages::entryHintClicked);
        QSignalSpy transHints(&cable, &KindPages::transponderHintClicked);
        // Four clicks but only two signals: panels 3 and 7 hold key hints and report their own
        // index, while the file status panels of both bars stay silent.
        QTest::mouseClick(cable.entryBar()->panel(3), Qt::LeftButton);
        QTest::mouseClick(cable.entryBar()->panel(KindPages::kFileStatusPanel), Qt::LeftButton);
        QTest::mouseClick(cable.transponderBar()->panel(7), Qt::LeftButton);
        QTest::mouseClick(cable.transponderBar()->panel(9), Qt::LeftButton);
        QCOMPARE(entryHints.count(), 1);
        QCOMPARE(entryHints.at(0).at(0).toInt(), 3);
        QCOMPARE(transHints.count(), 1);
        QCOMPARE(transHints.at(0).at(0).toInt(), 7);
    }

    void changedMarkerIsTheRedFileStatusPanel() {
        StartedEditor f;
        KindPages& terr = f.assembly().kindPages(Kind::Terrestrial);
        test::markEdited(f.document(), Kind::Terrestrial);
        QVERIFY(f.document().isChanged(Kind::Terrestrial));
        QCOMPARE(terr.fileStatusText(), QString("The data has been changed. Save them."));
        QCOMPARE(terr.fileStatusColor(), warningText());
        // Telling the document that a file was opened clears the marker, and the panel goes back
        // to the plain colour.
        f.document().fileOpened(Kind::Terrestrial, "/x/terrestrial.xml");
        QVERIFY(!f.document().isChanged(Kind::Terrestrial));
        QCOMPARE(terr.fileStatusColor(), plainText());
        // Every edit says so: the marker and the text follow the history.
        test::markEdited(f.document(), Kind::Terrestrial);
        QVERIFY(f.document().isChanged(Kind::Terrestrial));
        QCOMPARE(terr.fileStatusText(), QString("The data has been changed. Save them."));
        // The marker is kept for each kind on its own, so an edited terrestrial list leaves the
        // cables unchanged.
        QVERIFY(!f.document().isChanged(Kind::Cable));
    }

    void exitAsksAboutEachChangedKindInOrder() {
        StartedEditor f;
        // Edited in the opposite order to the one in which the questions are expected: the exit
        // asks in the order of the kinds, cables before terrestrial, whatever was edited first.
        // Two refusals let the window close.
        test::markEdited(f.document(), Kind::Terrestrial);
        test::markEdited(f.document(), Kind::Cable);
        f.ui.answer(false);
        f.ui.answer(false);
        QVERIFY(f.close());
        QCOMPARE(f.ui.texts(Shown::Question), (QStringList{msg(Msg::dlgCExit), msg(Msg::dlgTExit)}));
        // Nothing was asked beyond what had been scripted.
        QCOMPARE(f.ui.unexpected, QStringList());
    }

    // Cancelling the save dialog after Yes stops the exit: closing now would lose the change.
    void exitWithACancelledSaveStaysOpen() {
        StartedEditor f;
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        test::markEdited(f.document(), Kind::Satellite);
        test::markEdited(f.document(), Kind::Terrestrial);
        // Drops what opening and editing have recorded so far, so the lists below hold only what
        // the exit itself asks.
        f.ui.clear();
        f.ui.answer(true);    // save the satellites ...
        f.ui.pick(QString()); // ... but cancel the dialog
        QVERIFY(!f.close());
        // Only the satellites were asked about. The cancelled dialog ended the exit before the
        // terrestrial question, and both markers remain.
        QCOMPARE(f.ui.texts(Shown::Question), QStringList{msg(Msg::dlgSExit)});
        QCOMPARE(int(f.document().currentKind()), 3);
        QVERIFY(f.document().isChanged(Kind::Satellite));
        QVERIFY(f.document().isChanged(Kind::Terrestrial));
        // Proves that the save dialog was really requested; had the exit stopped after the
        // question, the scripted pick would be left over.
        QVERIFY(f.ui.scriptUsedUp());
        // The exit can be tried again and starts from the first question; refusing both discards
        // the changes and closes the window.
        f.ui.answer(false);
        f.ui.answer(false);
        QVERIFY(f.close());
    }

    // A save that fails at exit keeps the window open with the data and the marker.
    void exitWithAFailedSaveKeepsTheWindow() {
        StartedEditor f;
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        test::markEdited(f.document(), Kind::Satellite);
        f.ui.clear();
        f.ui.answer(true);
        // The folder does not exist, so the write is bound to fail. One error must name the path,
        // and the marker and all 208 entries must still be there.
        f.ui.pick(f.scratch("no-such-folder/satellites.xml"));
        QVERIFY(!f.close());
        QCOMPARE(f.ui.texts(Shown::Error).size(), 1);
        QVERIFY(f.ui.texts(Shown::Error).at(0).contains("no-such-folder"));
        QVERIFY(f.document().isChanged(Kind::Satellite));
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(208));
        f.ui.answer(false);
        QVERIFY(f.close());
    }

    void aboutPageShowsItsLinesOnce() {
        StartedEditor f;
        MainWindow& w = f.window();
        // The page is opened, left and opened again, because text added at each showing would then
        // appear twice.
        navBarOf(w)->item("itAbout")->click();
        w.actShowReceiver();
        navBarOf(w)->item("itAbout")->click();
        QCOMPARE(currentPageName(w), QString("tsAbout"));
        const auto* about = w.findChild<QTextEdit*>("rchAbout");
        const QStringList lines = about->toPlainText().split('\n');
        QCOMPARE(lines, AboutPage::aboutLines());
        // A fixed number besides the comparison above, so that a line lost from aboutLines()
        // itself is noticed too.
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines.at(0), QStringLiteral(VELMORA_VERSION_TEXT));
        QCOMPARE(lines.at(2), QString("2023"));
        QCOMPARE(lines.at(6), QStringLiteral("Mail: " VELMORA_EMAIL));
        QCOMPARE(lines.at(8), QStringLiteral("Web: " VELMORA_WEB));
        QVERIFY(about->isReadOnly());
    }

    // A number that names no language falls back to the English manual.
    void documentationWindowOpensTheManualOfTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << 0 << "User Guide.pdf";
        QTest::newRow("Czech") << 1 << "Uživatelská příručka.pdf";
        QTest::newRow("German") << 2 << "Benutzerhandbuch.pdf";
        QTest::newRow("Russian") << 3 << "Руководство пользователя.pdf";
        QTest::newRow("Serbian") << 4 << "Korisničko Uputstvo.pdf";
        QTest::newRow("unknown number") << 7 << "User Guide.pdf";
    }

    void documentationWindowOpensTheManualOfTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, file);
        StartedEditor f;
        MainWindow& w = f.window();
        // The folder holds only the manual of the language under test, so a viewer that reaches
        // Ready cannot have opened another one.
        QDir(f.home()).mkdir("Doc");
        QFile pdf(f.home() + "/Doc/" + file);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(onePagePdf());
        pdf.close();
        ManualWindow doc(f.assembly().folder(), f.ui, &w);
        // The language decides which file is opened, so it is set before the window is shown.
        doc.setLanguageTag(language);
        QCOMPARE(doc.manualPath(), f.home() + "/Doc/" + file);
        doc.show();
        // Awaited, because the document may finish loading only after show() has returned.
        QTRY_COMPARE(doc.document()->status(), QPdfDocument::Status::Ready);
        QCOMPARE(doc.document()->pageCount(), 1);
        QVERIFY(!doc.isPlaceholderVisible());
        QCOMPARE(doc.windowTitle(), msg(Msg::wndDocCapt));
        QCOMPARE(f.ui.messages(), QStringList());
    }

    // A missing manual is reported once; no other language's manual is tried.
    void missingManualIsReportedOnce() {
        StartedEditor f;
        MainWindow& w = f.window();
        QDir(f.home()).mkdir("Doc");
        QFile english(f.home() + "/Doc/User Guide.pdf");
        QVERIFY(english.open(QIODevice::WriteOnly));
        english.write(onePagePdf());
        english.close();
        // Sets only the number and does not translate the interface, so the manual looked for is
        // the Czech one while the messages stay English. The English manual lies ready and must
        // not be taken in its place.
        f.dm().currentLanguage = 1;
        // The click below may not return until the manual window is closed, so its closing is
        // arranged beforehand. The inner timer leaves 200 milliseconds for the message to appear;
        // if no modal window is up by then, nothing is closed.
        QTimer::singleShot(0, &w, [] {
            // The message comes once the window is up; then the user closes it.
            QTimer::singleShot(200, [] {
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
        });
        navBarOf(w)->item("itDoc")->click();
        QCOMPARE(f.ui.messages(), QStringList{msg(Msg::msgErrDocPdf)});
        ManualWindow doc(f.assembly().folder(), f.ui, &w);
        doc.setLanguageTag(1);
        doc.show();
        // A second window makes its own report, which brings the total to two.
        QTRY_COMPARE(f.ui.messages().size(), 2);
        QCOMPARE(doc.placeholderText(), msg(Msg::msgNoPagesPdf));
        QVERIFY(doc.isPlaceholderVisible());
        QCOMPARE(doc.document()->pageCount(), 0);
        // Showing the same window again must not report again. The short wait gives a late message
        // time to arrive before the count is taken.
        doc.hide();
        doc.show();
        QTest::qWait(50);
        QCOMPARE(f.ui.messages().size(), 2);
    }

    // Hundreds of thousands of transponders under one entry: one fixed row height, nothing measured.
    void largeTransponderListsStayCheap() {
        StartedEditor f;
        MainWindow& w = f.window();
        TuningTables& dm = f.dm();
        {
            // The batch lives only in this inner block, so it has ended before the grids are
            // examined.
            ViewBatch batch(dm);
            EntryRow entry = dm.newEntry(Kind::Satellite);
            entry.texts[kNameSlot] = "big";
            entry.transponders.reserve(300000);
            for (int i = 0; i < 300000; ++i) {
                TransponderRow t = dm.newTransponder(Kind::Satellite);
                // Gives each transponder a different value, from 10000000 to 10299999.
                t.ints.set(0, 10000000 + i);
                entry.transponders.push_back(std::move(t));
            }
            // The transponders are added to the vector directly, so the entry's own count has to
            // be set by hand to match.
            entry.count = 300000;
            dm.insertEntry(Kind::Satellite, std::move(entry));
            // The transponder grid shows the entry under the cursor, so the cursor must stand on
            // the new entry for the grid to have rows.
            f.document().setCursor(Kind::Satellite, {0, 0});
        }
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        GridView* grid = sats.transponderGrid();
        QCOMPARE(grid->model()->rowCount(), 300000);
        // A fixed height needs no look at the rows. Sizing to contents, ruled out for the columns
        // as well, would have to measure cells of a list this long.
        QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            QVERIFY(grid->horizontalHeader()->sectionResizeMode(c) != QHeaderView::ResizeToContents);
        QCOMPARE(sats.transponderFooter()->itemText(0), QString("Count: 300 000"));
        // The sum equals the count of the one entry because it is the only one.
        QCOMPARE(sats.entryFooter()->itemText(1), QString("Sum: 300 000"));
        w.actShowTransponder();
        w.show();
        // Jumps to the last row, counted from 0, and then selects everything: both must work on
        // the full list with the page on view.
        grid->setCurrentRow(299999);
        QCOMPARE(f.document().cursor(Kind::Satellite).transponder, 299999);
        grid->selectAll();
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 300000);
    }
};

// QTEST_MAIN supplies main() with a QApplication, which must exist before a test can create a
// widget.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
