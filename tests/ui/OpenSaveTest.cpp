/*
 * Drives a started editor window through opening and saving tuning files and checks what the user
 * would see: messages, current page, status panel, grids and the settings file. Each test builds
 * its own StartedEditor, queues answers for the dialogs to come in f.ui, and only then triggers
 * the command, because the dialogs are answered from that queue while the command runs. Afterwards
 * it compares f.ui's record of what was shown with the state of the document and the kind's pages.
 * Kinds are often compared as numbers: 1 for locations with atsc, 2 for cables, 3 for satellites,
 * 4 for locations with terrestrial.
 */
#include "EditingDriver.h"
#include "MarkEdited.h"
#include "ZipBuilder.h"
#include "base/Settings.h"
#include "lang/Catalogue.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TextColors.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"
#include "ui/receiver/ReceiverPage.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using test::currentPageName;
using test::EditorFixture;
using test::mainStatusOf;
using test::navBarOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// Expected for well-formed XML whose root, or entries under a locations root, match no kind. Text
// that is not XML gets msgErrNoXml instead.
const QString kUnknownRoot = QStringLiteral("Error: The xml file does not contain the expected data.");

// A file that cannot be opened gives an empty array, the same result as an empty file, so a test
// that cares about existence asks QFile::exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string readStd(const QString& path) {
    return readAll(path).toStdString();
}

// Opens the ini file afresh on each call, so it sees what has been written to disk by then. A key
// that is not there reads as "-", which the refusal tests compare against.
QString settingsValue(const EditorFixture& f, const char* key) {
    return QString::fromStdString(
        Settings((f.home() + "/Velmora.ini").toStdString()).readString("Global", key, "-"));
}

// Everything of one kind the window shows, to compare before and after a failed open.
struct KindSnapshot {
    // Entries, intro, status and colour belong to the kind asked for; the encoding, page and
    // current kind are those of the whole editor.
    size_t entries;
    QString intro;
    QString status;
    QColor color;
    std::string textCode;
    QString page;
    int kind;

    // Copies values and keeps no references into the editor, so a snapshot taken before an open
    // stays as it was while the open runs.
    static KindSnapshot of(EditorFixture& f, Kind kind) {
        MainWindow& w = f.window();
        KindPages& p = f.assembly().kindPages(kind);
        return {f.dm().data(kind).entries.size(),
                p.commentBox()->toPlainText(),
                p.fileStatusText(),
                p.fileStatusColor(),
                f.dm().defaultEncoding,
                currentPageName(w),
                int(f.document().currentKind())};
    }
    // Compares member by member, so a field added to the struct is checked by the failed-open test
    // without further work.
    bool operator==(const KindSnapshot&) const = default;
};

} // namespace

// Qt Test runs the private slots in order of declaration; a slot ending in _data fills the rows
// for the slot of the same name without the suffix, which then runs once per row.
class OpenSaveTest : public QObject {
    Q_OBJECT

private slots:
    void openCommandLoadsTheFileAndShowsItsPage() {
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        // A widget reports hasFocus() only in the active window, so the focus check on the entry
        // grid further down needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString path = f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml");
        // The path must be queued before the click: the open dialog comes up inside click() and
        // takes its answer from there.
        f.ui.pick(path);
        navBarOf(w)->item("itFileOpen")->click();
        const auto open = f.ui.shown.at(0);
        QCOMPARE(open.kind, Shown::OpenFile);
        QCOMPARE(open.text, QString("Open File:"));
        QCOMPARE(open.detail, QString("Tuning files and archives|*.xml;*.zip|All files|*"));
        QCOMPARE(f.ui.messages(), QStringList());

        KindPages& cables = f.assembly().kindPages(Kind::Cable);
        QCOMPARE(int(f.document().currentKind()), 2);
        QCOMPARE(currentPageName(w), QString("tsDevice"));
        // Two tab levels are checked: without a name currentPageName gives the outer page, with
        // "PageDevice" the page inside it.
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsCable"));
        QCOMPARE(w.findChild<ReceiverPage*>()->selectedFile(), 1);
        QVERIFY(cables.entryGrid()->hasFocus());
        QCOMPARE(cables.fileStatusText(), "Opened file: " + path);
        QCOMPARE(cables.fileStatusColor(), plainText());
        QCOMPARE(QString::fromStdString(f.document().state(Kind::Cable).path), path);
        QCOMPARE(mainStatusOf(w)->text(2), QString(" Format: iso-8859-1"));
        // The encoding found in the file reaches the ini file as part of opening, not only when
        // the program ends.
        QCOMPARE(settingsValue(f, "TextCode"), QString("iso-8859-1"));
        QVERIFY(cables.entryGrid()->model()->rowCount() > 0);
        // The intro comment without its empty first and last line.
        const QStringList intro = cables.commentBox()->toPlainText().split('\n');
        QVERIFY(intro.first().contains("The scans are conducted in kHz"));
        // A line break left at the end of the box would make split() return an empty last element.
        QVERIFY(!intro.last().isEmpty());
        // Depth back at 0 with a count above 0 shows that the wait state was entered during the
        // open and left again.
        QCOMPARE(f.ui.waitDepth, 0);
        QVERIFY(f.ui.waitCount > 0);
        // Nothing else changed.
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(0));
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).commentBox()->toPlainText(), QString());
    }

    void theContentDecidesTheKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // empty: loads
        // Compared only in rows that load; the 0 in the refused rows is a filler, since the test
        // then expects the starting kind 3.
        QTest::addColumn<int>("kind");
        const QByteArray sats = readAll(EditorFixture::corpus("openpli/satellites.xml"));
        QTest::newRow("satellites named cables.xml") << "cables.xml" << sats << QString() << 3;
        // Letter case does not matter in the extension.
        QTest::newRow("capital XML") << "satellites.XML" << sats << QString() << 3;
        QTest::newRow("mixed case Xml") << "satellites.Xml" << sats << QString() << 3;
        // The same content loads under the two names above, so it is the extension alone that
        // refuses it here and in the next row.
        QTest::newRow("capital XMLS") << "satellites.XMLS" << sats << msg(Msg::msgErrExt) << 0;
        QTest::newRow("no extension") << "satellites" << sats << msg(Msg::msgErrExt) << 0;
        // Letter case is ignored in the extension but not in the root element: "Satellites" is not
        // "satellites".
        QTest::newRow("root Satellites")
            << "x.xml" << QByteArray("<Satellites><sat name=\"a\"/></Satellites>") << kUnknownRoot << 0;
        // The root locations is shared by two kinds, so the first entry element has to settle it:
        // atsc gives 1, terrestrial gives 4.
        QTest::newRow("locations with atsc")
            << "x.xml" << QByteArray("<locations><atsc name=\"a\" flags=\"0\"/></locations>") << QString()
            << 1;
        QTest::newRow("locations with terrestrial")
            << "x.xml" << QByteArray("<locations>\n  <terrestrial name=\"t\" flags=\"5\"/>\n</locations>")
            << QString() << 4;
        // The entries decide, not whatever stands first.
        QTest::newRow("locations, comment first")
            << "x.xml" << QByteArray("<locations><!-- c --><atsc name=\"a\"/></locations>") << QString() << 1;
        // With no entry inside, locations could be either of its two kinds and is refused. An
        // empty satellites root, in the last row, names its kind by itself and loads.
        QTest::newRow("empty locations") << "x.xml" << QByteArray("<locations/>") << kUnknownRoot << 0;
        QTest::newRow("not xml") << "x.xml" << QByteArray("just text") << msg(Msg::msgErrNoXml) << 0;
        QTest::newRow("bare root") << "x.xml" << QByteArray("<satellites/>") << QString() << 3;
    }

    void theContentDecidesTheKind() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(int, kind);
        StartedEditor f;
        MainWindow& w = f.window();
        const QString path = f.writeScratch(name, content);
        // Goes straight to the file commands, without a dialog, so nothing has to be queued for
        // the open itself.
        f.assembly().files().openByExtension(path);
        if (message.isEmpty()) {
            QCOMPARE(f.ui.messages(), QStringList());
            QCOMPARE(int(f.document().currentKind()), kind);
            QCOMPARE(currentPageName(w), QString("tsDevice"));
            QCOMPARE(f.assembly().kindPages(Kind(kind)).fileStatusText(), "Opened file: " + path);
            // The rows written inline start with their root element and must leave the box empty.
            // That includes the row with a comment inside locations: only a comment ahead of the
            // root counts as the intro.
            QCOMPARE(f.assembly().kindPages(Kind(kind)).commentBox()->toPlainText().isEmpty(),
                     !content.startsWith("<?xml"));
        } else {
            QCOMPARE(f.ui.messages(), QStringList{message});
            // 3 and tsReceiver are where a freshly started editor stands, so a refusal must not
            // have moved either.
            QCOMPARE(int(f.document().currentKind()), 3);
            QCOMPARE(currentPageName(w), QString("tsReceiver"));
            // The settings file holds the language from the start; a refused file adds nothing.
            QCOMPARE(settingsValue(f, "TextCode"), QString("-"));
        }
    }

    // A file with an exact duplicate opens with one message; the grid marks the repeating row
    // (not the one it repeats) in a colour the palette's text reads on, until the row is changed.
    void exactDuplicatesAreMarkedInTheGrid() {
        StartedEditor f;
        MainWindow& w = f.window();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Hot's third transponder repeats its first in all three attributes. Its second equals the
        // one in Astra, which must not count because duplicates are looked for within one entry
        // only; hence "1 transponder" in the message.
        const QString path = f.writeScratch(
            "dup.xml", "<satellites><sat name=\"Astra\" position=\"192\">"
                       "<transponder frequency=\"10700000\" symbol_rate=\"22000\" polarization=\"0\"/></sat>"
                       "<sat name=\"Hot\" position=\"130\">"
                       "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/>"
                       "<transponder frequency=\"10700000\" symbol_rate=\"22000\" polarization=\"0\"/>"
                       "<transponder frequency=\"11494000\" symbol_rate=\"22000\" polarization=\"0\"/>"
                       "</sat></satellites>");
        f.assembly().files().openByExtension(path);
        QCOMPARE(
            f.ui.messages(),
            QStringList{
                "1 transponder repeats another one of the same entry exactly; the receiver scans it "
                "twice. It is kept as the file has it and marked in the grid: Hot: 11 494 000 Horizontal."});
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        GridView* entries = sats.entryGrid();
        GridView* grid = sats.transponderGrid();
        // An unmarked row has no background of its own and gives an invalid QVariant, so isValid()
        // tells marked from unmarked. The lambda reads the model at call time, so it follows the
        // grid to another entry.
        const auto background = [&](int row) {
            return grid->model()->index(row, 1).data(Qt::BackgroundRole);
        };
        // The grid still shows Astra, the first entry, whose only transponder also occurs in Hot.
        QVERIFY(!background(0).isValid());
        // An item view takes mouse events on its viewport, and visualRect() is in viewport
        // coordinates, so both must be used together. The click moves the entry cursor to row 1,
        // which fills the transponder grid with Hot.
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier,
                          entries->visualRect(entries->model()->index(1, 1)).center());
        QCOMPARE(f.document().cursor(Kind::Satellite).entry, 1);
        QCOMPARE(grid->model()->rowCount(), 3);
        QVERIFY(!background(0).isValid());
        // Row 1 is the 10 700 000 transponder that Astra has as well.
        QVERIFY(!background(1).isValid());
        const QColor marked = background(2).value<QColor>();
        // The colour is worked out from the current palette, so the test holds for light and dark
        // themes alike; the two checks below make sure it stands out from the base colour and
        // keeps the text readable.
        QCOMPARE(marked, markedRowOn(QApplication::palette()));
        QVERIFY(marked != QApplication::palette().color(QPalette::Base));
        QVERIFY(contrastRatio(QApplication::palette().color(QPalette::Text), marked) >= kMinimumContrast);
        // Deleted, the row is gone and nothing is marked; undone, it is there as read and marked.
        grid->setFocus();
        grid->setCurrentRow(2);
        // Deleting asks first, so the yes has to be waiting before F8 is pressed.
        f.ui.answer(true);
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(!background(0).isValid() && !background(1).isValid());
        // Undo is called on the document rather than on the grid, so the returning row also shows
        // that the grid follows the document.
        f.document().undo(Kind::Satellite);
        QCOMPARE(grid->model()->rowCount(), 3);
        QVERIFY(background(2).isValid());
        QCOMPARE(f.ui.messages().size(), 2); // the open's message and the delete question
    }

    // scratch() is used only for its path here and no file is written, so the open itself has to
    // cope with the absence. It reports the same message as for content that is not XML.
    void aMissingFileIsNoXml() {
        StartedEditor f;
        f.assembly().files().openByExtension(f.scratch("gone.xml"));
        QCOMPARE(f.ui.messages(), QStringList{msg(Msg::msgErrNoXml)});
    }

    // A reader that fails part-way leaves the kind, its intro comment, the encoding, the page on
    // view and the file status panel as they were.
    void aFileThatFailsPartWayChangesNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // Whether the question about the changed satellites comes first: a fault within the part of
        // the file the kind detection reads (the whole of this small file) is found before it; a
        // value that does not convert only by the reader, after it.
        QTest::addColumn<bool>("asked");
        QTest::newRow("not well-formed further down")
            << "broken-satellites-unclosed.xml" << msg(Msg::msgErrNoXml) << false;
        QTest::newRow("frequency not a number")
            << "broken-satellites-frequency.xml"
            << QString(
                   "broken-satellites-frequency.xml, line 10, satellite 13.0E Hot Bird, attribute frequency: "
                   "'10.719 GHz' is not a whole number.")
            << true;
    }
    void aFileThatFailsPartWayChangesNothing() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(bool, asked);
        StartedEditor f;
        const QString sats =
            f.copyToScratch(EditorFixture::corpus("oe-alliance/satellites.xml"), "satellites.xml");
        f.assembly().files().openByExtension(sats);
        // Opening the cables second makes cable the current kind while satellites stay loaded. A
        // failed satellites open that switched kind or page too early would then show up in the
        // snapshot.
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml"));
        test::markEdited(f.document(), Kind::Satellite);
        // Taken after markEdited, because marking the data changes the file status text and would
        // otherwise count as a difference.
        const KindSnapshot before = KindSnapshot::of(f, Kind::Satellite);
        // Drops what the two successful opens recorded, so that the comparison below sees only the
        // failing one.
        f.ui.clear();
        if (asked)
            f.ui.answer(false); // do not save the changed satellites first
        f.assembly().files().openByExtension(EditorFixture::testData(file));
        // The question comes first when it is asked, and answering no to it must not discard the
        // old data before the new file has been read completely.
        const QStringList expected = asked ? QStringList{msg(Msg::dlgSExit), message} : QStringList{message};
        QCOMPARE(f.ui.messages(), expected);
        QVERIFY(KindSnapshot::of(f, Kind::Satellite) == before);
        // Confirms the starting point: without cable as the current kind the comparison above
        // would prove less.
        QCOMPARE(before.kind, 2);
        QVERIFY(f.document().isChanged(Kind::Satellite));
        // The value comes from the cables file opened earlier; the failing file must not have
        // replaced it.
        QCOMPARE(settingsValue(f, "TextCode"), QString("iso-8859-1"));
    }

    void changedDataIsOfferedForSavingBeforeItIsReplaced() {
        StartedEditor f;
        const QString sats =
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml");
        f.assembly().files().openByExtension(sats);
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml"));

        // Only the cable marker: opening satellites asks nothing and leaves the cables alone.
        test::markEdited(f.document(), Kind::Cable);
        f.ui.clear();
        // Only unsaved changes of the kind about to be replaced matter, so the cable marker must
        // cause no question here.
        f.assembly().files().openByExtension(sats);
        QCOMPARE(f.ui.messages(), QStringList());
        QVERIFY(f.document().isChanged(Kind::Cable));

        // No: the changed satellites are replaced and the marker goes.
        test::markEdited(f.document(), Kind::Satellite);
        f.ui.answer(false);
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("oe-alliance/satellites.xml"), "other.xml"));
        QCOMPARE(f.ui.texts(Shown::Question), QStringList{msg(Msg::dlgSExit)});
        QVERIFY(!f.document().isChanged(Kind::Satellite));
        QVERIFY(f.assembly().kindPages(Kind::Satellite).fileStatusText().endsWith("other.xml"));

        // Yes: saved first, then replaced.
        test::markEdited(f.document(), Kind::Satellite);
        f.ui.clear();
        // Two answers are used in turn: yes to the question, then the path for the save dialog
        // that follows from it.
        f.ui.answer(true);
        const QString saved = f.scratch("saved.xml");
        f.ui.pick(saved);
        f.assembly().files().openByExtension(sats);
        QCOMPARE(f.ui.texts(Shown::SaveFile), QStringList{"Save File:"});
        QVERIFY(QFile::exists(saved));
        // The slash makes sure the whole file name matches, and the text shows that the open went
        // on after the save.
        QVERIFY(f.assembly().kindPages(Kind::Satellite).fileStatusText().endsWith("/satellites.xml"));
        QCOMPARE(f.ui.unexpected, QStringList());

        // Yes and a save that fails: the unsaved data stays and nothing is read.
        test::markEdited(f.document(), Kind::Satellite);
        const size_t entries = f.dm().data(Kind::Satellite).entries.size();
        f.ui.clear();
        f.ui.answer(true);
        // The folder "missing" is never created, so the save cannot write there and fails after
        // the path was chosen.
        f.ui.pick(f.scratch("missing/x.xml"));
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("oe-alliance/satellites.xml"), "other.xml"));
        QCOMPARE(f.ui.texts(Shown::Error).size(), 1);
        QVERIFY(f.document().isChanged(Kind::Satellite));
        // other.xml is a valid file, so a changed count here would mean that the open went ahead
        // in spite of the failed save.
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), entries);
        QVERIFY(
            f.assembly().kindPages(Kind::Satellite).fileStatusText().startsWith("The data has been changed"));
    }

    void archivesYieldEachXmlEntry() {
        StartedEditor f;
        MainWindow& w = f.window();
        const std::string zip = f.scratch("lists.zip").toStdString();
        // Two entries are tuning files and one is not; the text file must be passed over without a
        // message. The cables come last, which is why kind 2 is current at the end.
        test::writeZip(zip, {{"satellites.xml", readStd(EditorFixture::corpus("openpli/satellites.xml"))},
                             {"readme.txt", "not a tuning file"},
                             {"more/cables.xml", readStd(EditorFixture::corpus("openpli/cables.xml"))}});
        // The entries are taken out into a temporary folder of this test's own.
        QTemporaryDir temp;
        // Remembered separately from the value, because qgetenv returns an empty array both for a
        // variable that is unset and for one that is set but empty.
        const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toUtf8());
        f.assembly().files().openByExtension(QString::fromStdString(zip));
        // The environment belongs to the whole process. It is put back before the first check,
        // because a failing QCOMPARE returns from the function at once and would leave later tests
        // with a deleted folder as TMPDIR.
        if (hadTemp)
            qputenv("TMPDIR", oldTemp);
        else
            qunsetenv("TMPDIR");
        QCOMPARE(f.ui.messages(), QStringList());
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(208));
        QVERIFY(!f.dm().data(Kind::Cable).entries.empty());
        QCOMPARE(int(f.document().currentKind()), 2);
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsCable"));
        // Each entry is named by the archive and the entry, not by the temporary copy it was read
        // from, which is gone now.
        QCOMPARE(f.assembly().kindPages(Kind::Cable).fileStatusText(),
                 QString("Opened file: lists.zip: more/cables.xml"));
        QCOMPARE(f.assembly().kindPages(Kind::Satellite).fileStatusText(),
                 QString("Opened file: lists.zip: satellites.xml"));
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void archivesWithoutXmlOrUnreadable_data() {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("message");
        QTest::newRow("only text files") << true << msg(Msg::msgErrNoXml);
        QTest::newRow("not an archive") << false << msg(Msg::msgErrZip);
    }

    void archivesWithoutXmlOrUnreadable() {
        QFETCH(bool, archive);
        QFETCH(QString, message);
        StartedEditor f;
        MainWindow& w = f.window();
        const QString path = f.scratch("lists.zip");
        // "b.xml.txt" holds a valid root but ends in .txt, so the archive counts as having no XML
        // entry.
        if (archive)
            test::writeZip(path.toStdString(), {{"a.txt", "a"}, {"b.xml.txt", "<satellites/>"}});
        else
            f.writeScratch("lists.zip", "PK but not really");
        f.assembly().files().openByExtension(path);
        QCOMPARE(f.ui.messages().size(), 1);
        // Only the beginning is compared, which leaves room for details after the message; on
        // failure the full text is printed.
        QVERIFY2(f.ui.messages().at(0).startsWith(message), qPrintable(f.ui.messages().at(0)));
        QCOMPARE(int(f.document().currentKind()), 3);
        QCOMPARE(currentPageName(w), QString("tsReceiver"));
    }

    // Entry names that climb out of a folder or name a file of the program folder reach nothing
    // but their own temporary file.
    void archiveEntryNamesCannotReachOtherFiles() {
        StartedEditor f;
        const QByteArray explanation = readAll(f.home() + "/Explanation.xml");
        const std::string sats = readStd(EditorFixture::corpus("openpli/satellites.xml"));
        const std::string cables = readStd(EditorFixture::corpus("openpli/cables.xml"));
        // Leads from the temporary folder to a file in the program folder, so the entry name would
        // hit Explanation.xml if it were joined to that folder as it stands.
        const QString relative = QDir(QDir::tempPath()).relativeFilePath(f.home() + "/Explanation.xml");
        const QString zip = f.scratch("evil.zip");
        // The first name is relative and climbs, the second is absolute. Both carry loadable
        // content, so the counts at the end show that the entries were read and not simply
        // skipped.
        test::writeZip(zip.toStdString(), {{relative.toStdString(), sats},
                                           {"/" + f.scratch("planted.xml").toStdString(), cables}});
        f.assembly().files().openByExtension(zip);
        QCOMPARE(f.ui.messages(), QStringList());
        // Compared by content, since an overwritten file would still exist.
        QCOMPARE(readAll(f.home() + "/Explanation.xml"), explanation);
        QVERIFY(!QFile::exists(f.scratch("planted.xml")));
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(208));
        QVERIFY(!f.dm().data(Kind::Cable).entries.empty());
    }

    void droppedFilesOpenTheFirstOnly() {
        StartedEditor f;
        MainWindow& w = f.window();
        const QString cables = f.copyToScratch(EditorFixture::corpus("openpli/cables.xml"), "cables.xml");
        const QString sats =
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml");
        QMimeData mime;
        // The satellites file is loadable too, so its empty entry list at the end shows that only
        // the first URL was used.
        mime.setUrls({QUrl::fromLocalFile(cables), QUrl::fromLocalFile(sats),
                      QUrl::fromLocalFile(f.scratch("x.txt"))});
        // The events are sent straight to the window, with no real drag. In a real one a drop
        // arrives only if the enter was accepted, hence the check before the drop is sent.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        // Polls while running the event loop, so the file may also be opened after the drop
        // handler has returned.
        QTRY_COMPARE(int(f.document().currentKind()), 2);
        QVERIFY(!f.dm().data(Kind::Cable).entries.empty());
        // Gives a second open, had one been queued, time to run before its absence is checked.
        QTest::qWait(20);
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(0));
        QCOMPARE(f.ui.messages(), QStringList());
    }

    void commandLineFileOpensOnceWhenTheWindowIsShown() {
        StartedEditor f;
        MainWindow& w = f.window();
        const QString sats =
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "satellites.xml");
        w.setCommandLineFile(sats);
        // Setting the file must not load it yet; that waits until the window is shown.
        QCOMPARE(f.dm().data(Kind::Satellite).entries.size(), size_t(0));
        w.show();
        QTRY_COMPARE(f.assembly().kindPages(Kind::Satellite).fileStatusText(), "Opened file: " + sats);
        QCOMPARE(currentPageName(w, "PageDevice"), QString("tsSatellite"));
        // Works as a tripwire: a second open on the next show would ask about the changed
        // satellites, leaving a message, or would clear the marker.
        test::markEdited(f.document(), Kind::Satellite);
        w.hide();
        w.show();
        QTest::qWait(20);
        QCOMPARE(f.ui.messages(), QStringList());
        QVERIFY(f.document().isChanged(Kind::Satellite));
    }

    void saveProposesTheKindsNameAndKeepsTheCursor() {
        StartedEditor f;
        MainWindow& w = f.window();
        f.assembly().files().openByExtension(
            f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "in.xml"));
        KindPages& sats = f.assembly().kindPages(Kind::Satellite);
        // A reference, so the lookups after the save read the list as it is then, not a copy from
        // before.
        const KindData& d = f.dm().data(Kind::Satellite);
        sats.entryGrid()->setCurrentRow(150);
        sats.transponderGrid()->setCurrentRow(2);
        // Ids are kept instead of row numbers: the check at the end looks up the cursor's row and
        // compares ids, so it holds even if saving moves the entries to other rows.
        const int32_t entryId = d.entries[150].id;
        const int32_t transId = d.entries[150].transponders[2].id;
        test::markEdited(f.document(), Kind::Satellite);
        const QString target = f.scratch("out.xml");
        // The old content makes the target exist, which brings up the replace question, and it
        // must be gone after the save.
        f.writeScratch("out.xml", "old content");
        f.ui.clear();
        f.ui.pick(target);
        // out.xml is there and is not the kind's own file: the save asks before it replaces it.
        f.ui.answer(true);
        navBarOf(w)->item("itFileSave")->click();
        const auto save = f.ui.shown.at(0);
        QCOMPARE(save.kind, Shown::SaveFile);
        QCOMPARE(save.text, QString("Save File:"));
        // The part after the last bar is the proposed name. It comes from the kind, not from
        // in.xml, the file that was opened.
        QCOMPARE(save.detail, QString("Tuning files|*.xml|All files|* | satellites.xml"));
        QCOMPARE(f.ui.texts(Shown::Question), QStringList{QString::fromStdString(
                                                  formatText(Msg::dlgReplaceFile, {target.toStdString()}))});
        QVERIFY(readAll(target).contains("<satellites>"));
        QCOMPARE(sats.fileStatusText(), "File saved as: " + target);
        QCOMPARE(sats.fileStatusColor(), plainText());
        QVERIFY(!f.document().isChanged(Kind::Satellite));
        QCOMPARE(QString::fromStdString(f.document().state(Kind::Satellite).path), target);
        const KindCursor cursor = f.document().cursor(Kind::Satellite);
        QCOMPARE(d.entries[cursor.entry].id, entryId);
        QCOMPARE(d.entries[cursor.entry].transponders[cursor.transponder].id, transId);
        QCOMPARE(sats.entryGrid()->currentRow(), cursor.entry);
        QCOMPARE(sats.transponderGrid()->currentRow(), cursor.transponder);
        QCOMPARE(f.ui.waitDepth, 0);
    }

    void saveWritesTheIntroCommentBox() {
        StartedEditor f;
        // The file has no intro, and opening it makes Terrestrial the current kind, which is the
        // one actXmlSave then writes.
        f.assembly().files().openByExtension(
            f.writeScratch("t.xml", "<locations><terrestrial name=\"T\" flags=\"5\"/></locations>"));
        QPlainTextEdit* box = f.assembly().kindPages(Kind::Terrestrial).commentBox();
        box->setPlainText("\nfirst line\nsecond line\n");
        f.ui.pick(f.scratch("terrestrial.xml"));
        f.assembly().files().actXmlSave();
        // Saving drops the empty first and last line from the box as well, so what it shows
        // matches what reading the file back gives.
        QCOMPARE(box->toPlainText(), QString("first line\nsecond line"));
        f.ui.clear();
        f.assembly().files().openByExtension(f.scratch("terrestrial.xml"));
        QCOMPARE(box->toPlainText(), QString("first line\nsecond line"));
    }

    void saveRefusesAnEmptyKindAndKeepsTheMarkerWhenCancelled() {
        StartedEditor f;
        MainWindow& w = f.window();
        // Opened in place instead of from a scratch copy, as no save in this test gets as far as
        // writing.
        f.assembly().files().openByExtension(EditorFixture::corpus("openpli/satellites.xml"));
        w.actShowKind(Kind::Cable);
        f.ui.clear();
        // The emptiness of the current kind is checked before the file dialog, so no path is
        // queued and none may be asked for.
        QCOMPARE(f.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Empty);
        QCOMPARE(f.ui.messages(), QStringList{msg(Msg::msgDBEmptySt)});
        QVERIFY(f.ui.texts(Shown::SaveFile).isEmpty());

        w.actShowKind(Kind::Satellite);
        test::markEdited(f.document(), Kind::Satellite);
        // An empty path stands for a dialog that was closed without a choice; the save then
        // reports Cancelled and the data still counts as changed.
        f.ui.pick(QString());
        QCOMPARE(f.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Cancelled);
        QVERIFY(f.document().isChanged(Kind::Satellite));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(OpenSaveTest)
#include "OpenSaveTest.moc"
