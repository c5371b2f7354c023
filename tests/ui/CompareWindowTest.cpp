// "Compare with…": the compare view driven through its buttons with scripted dialogs.
#include "ui/compare/CompareWindow.h"
#include "EditorFixture.h"
#include "ZipBuilder.h"
#include "document/CompareSession.h"
#include "document/Document.h"
#include "ui/compare/CompareCommands.h"
#include "ui/compare/CompareModels.h"
#include "ui/editor/NavBar.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace velmora;
using test::EditorFixture;
using test::navBarOf;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// The second argument goes in after the first satellite is closed, so it has to hold whole sat
// elements.
QByteArray satellites(const QByteArray& transponders, const QByteArray& more = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
           "<sat name=\"19.2E Astra\" flags=\"1\" position=\"192\">\n" +
           transponders + "</sat>\n" + more + "</satellites>\n";
}

// Polarization is the same in every row, so two rows of one frequency differ only by the symbol
// rate and the extra attributes passed in.
QByteArray row(int frequency, int symbolRate = 27500000, const QByteArray& more = {}) {
    return "<transponder frequency=\"" + QByteArray::number(frequency) + "\" symbol_rate=\"" +
           QByteArray::number(symbolRate) + "\" polarization=\"0\" " + more + "/>\n";
}

// Against kTheirs, the row 10744000 differs in its symbol rate, 10900000 and 11000000 are equal,
// and 12500000 with the comment before it is only here.
const QByteArray kMine =
    satellites(row(10744000) + row(10900000) + row(11000000) + "<!-- mine -->\n" + row(12500000));
// Only here are the row 11200000 and the whole satellite 28.2E, whose own row repeats the
// frequency 11000000 of the first satellite.
const QByteArray kTheirs =
    satellites(row(10744000, 22000000) + row(10900000) + row(11000000) + row(11200000),
               "<sat name=\"28.2E\" flags=\"0\" position=\"282\">\n" + row(11000000) + "</sat>\n");

// A started editor with its window shown, and short ways to the compare view's widgets by object
// name. Each test makes its own, so no document, scripted answer or comparison carries over to the
// next.
struct Window {
    EditorFixture f;
    MainWindow* w = nullptr;

    Window() {
        w = &f.start();
        w->show();
    }
    CompareWindow& view() { return f.assembly().compare().view(); }
    // Valid only while a comparison is shown: the view's session is null once another list of the
    // kind has been opened.
    CompareSession& session() { return *view().session(); }
    QPushButton* button(const char* name) {
        return view().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QTableView* grid(const char* name) { return view().findChild<QTableView*>(QString::fromLatin1(name)); }
    QString label(const char* name) { return view().findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // The answer to the file dialog is queued before the click, because the dialog asks for it
    // while the click is still being handled.
    void open(const QString& path) {
        f.ui.pick(path);
        navBarOf(*w)->item("itFileOpen")->click();
    }
    // The navigation item only brings up the view; the file dialog comes with the view's own
    // button, so the file is picked just before that second click.
    void compareWith(const QString& path) {
        navBarOf(*w)->item("itCompare")->click();
        f.ui.pick(path);
        button("btnCmpFile")->click();
    }
    // The row of the transponder grid whose mine or theirs text starts with the frequency.
    int transponderRow(const QString& frequency) {
        // The grid groups digits with spaces, so the frequency is given as "10 744 000", not
        // 10744000. Both columns are searched because a row that one list lacks has its frequency
        // only on the other side.
        QAbstractItemModel* m = grid("gridCmpTrans")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < 2; ++c)
                if (m->index(r, c).data().toString().startsWith(frequency))
                    return r;
        return -1;
    }
    // The take and keep buttons work on the grid's current row, so this comes before a click on
    // either.
    void selectTransponder(const QString& frequency) {
        const int r = transponderRow(frequency);
        QVERIFY(r >= 0);
        grid("gridCmpTrans")->setCurrentIndex(grid("gridCmpTrans")->model()->index(r, 0));
    }
    // Reads the document, not the grid, so it shows what a take really changed. The first match
    // over all satellites counts, and -1 means that no row has the frequency.
    int32_t symbolRate(int frequency) {
        for (const EntryRow& e : f.dm().data(Kind::Satellite).entries)
            for (const TransponderRow& t : e.transponders)
                if (t.ints.get(kFrequencySlot) == frequency)
                    return t.ints.get(1);
        return -1;
    }
};

} // namespace

class CompareWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A changed code reads as its name in the language on view, with its number; a value one file
    // leaves away reads as absent in that language too.
    void changedCodesShowTheirNamesInTheLanguage() {
        // Two rows cover both cases: 10744000 has the code 0 in mine and 1 in theirs, while
        // 10900000 has it in mine and leaves the attribute out in theirs.
        Window t;
        t.open(t.f.writeScratch("mine.xml", satellites(row(10744000, 27500000, "inversion=\"0\" ") +
                                                       row(10900000, 27500000, "inversion=\"0\" "))));
        t.compareWith(t.f.writeScratch(
            "theirs.xml", satellites(row(10744000, 27500000, "inversion=\"1\" ") + row(10900000, 27500000))));
        // The model and the two row numbers are taken once and used through all the language
        // switches: a switch changes the texts but neither replaces the model nor moves a row.
        QAbstractItemModel* rows = t.grid("gridCmpTrans")->model();
        const int changed = t.transponderRow("10 744 000");
        const int left = t.transponderRow("10 900 000");
        QCOMPARE(rows->index(changed, 2).data().toString(), QString("inversion Off (0) → On (1)"));
        QCOMPARE(rows->index(left, 2).data().toString(), QString("inversion Off (0) → (absent)"));
        const struct {
            const char* action;
            const char* changed;
            const char* left;
        } languages[] = {
            {"actLangDe", "inversion Aus (0) → Ein (1)", "inversion Aus (0) → (fehlt)"},
            {"actLangCz", "inversion Vypnuto (0) → Zapnuto (1)", "inversion Vypnuto (0) → (chybí)"},
            {"actLangRu", "inversion Выкл. (0) → Вкл. (1)", "inversion Выкл. (0) → (отсутствует)"},
            {"actLangSrb", "inversion Isključeno (0) → Uključeno (1)",
             "inversion Isključeno (0) → (izostavljeno)"},
            {"actLangEn", "inversion Off (0) → On (1)", "inversion Off (0) → (absent)"},
        };
        // English comes last, so the loop also shows that the first texts return after the other
        // languages. The attribute's name, inversion, stays as it is in each of them.
        for (const auto& l : languages) {
            t.f.assembly().action(l.action)->trigger();
            QCOMPARE(rows->index(changed, 2).data().toString(), QString::fromUtf8(l.changed));
            QCOMPARE(rows->index(left, 2).data().toString(), QString::fromUtf8(l.left));
        }
    }

    void aFileComparesAndEachTakeIsOneUndoableStep() {
        Window t;
        t.open(t.f.writeScratch("mine.xml", kMine));
        t.compareWith(t.f.writeScratch("theirs.xml", kTheirs));
        // The file dialog is the last thing shown, so no message or question followed the choice
        // of the file.
        QCOMPARE(t.f.ui.shown.last().kind, Shown::OpenFile);
        QVERIFY(t.view().isVisible());
        QVERIFY(t.label("lblCmpSides").contains("theirs.xml"));
        // The base is the file as opened, equal to mine: the comparison is three-way.
        QVERIFY(t.session().threeWay());
        // The two added transponders are 11 200 000 and the one row of the new satellite 28.2E;
        // the removed one is 12 500 000 and the changed one 10 744 000. No conflict can arise, as
        // mine still equals the base and only theirs departs from it.
        QCOMPARE(
            t.label("lblCmpSummary"),
            QString("Entries: 1 added, 0 removed, 0 renamed, 0 changed. Transponders: 2 added, 1 removed, 1 "
                    "changed, 0 switched on or off, 1 comments changed. Conflicts: 0 (mine stays)."));
        QAbstractItemModel* entries = t.grid("gridCmpEntries")->model();
        QCOMPARE(entries->rowCount(), 2);
        // The text is made of the position and the name: 192 and "19.2E Astra".
        QCOMPARE(entries->index(0, 0).data().toString(), QString("192 19.2E Astra"));
        QCOMPARE(entries->index(1, 1).data().toString(), QString("added: theirs is taken"));
        // The changed row is coloured from the palette, the equal one is not.
        const int changed = t.transponderRow("10 744 000");
        QAbstractItemModel* rows = t.grid("gridCmpTrans")->model();
        QCOMPARE(rows->index(changed, 2).data().toString(), QString("symbol_rate 27 500 000 → 22 000 000"));
        QCOMPARE(rows->index(changed, 2).data(Qt::BackgroundRole).value<QColor>(),
                 CompareColours::fromPalette().changed);
        // An equal row gives no background at all, which leaves the colour to the view.
        QVERIFY(!rows->index(t.transponderRow("10 900 000"), 1).data(Qt::BackgroundRole).isValid());

        t.selectTransponder("10 744 000");
        t.button("btnCmpTakeTrans")->click();
        // The take reaches the document at once: it is marked changed, has one undo step, and the
        // comparison is worked out again, so the row no longer counts as changed.
        QCOMPARE(t.symbolRate(10744000), 22000000);
        QVERIFY(t.f.document().isChanged(Kind::Satellite));
        QCOMPARE(t.f.document().history().undoCount(Kind::Satellite), size_t(1));
        QCOMPARE(t.session().comparison().summary.transpondersChanged, size_t(0));

        // Undo in the main window takes it back and the view follows.
        t.f.assembly().action("actUndo")->trigger();
        QCOMPARE(t.symbolRate(10744000), 27500000);
        // Undo returns to the list as opened, so the document counts as unchanged again and not as
        // edited twice.
        QVERIFY(!t.f.document().isChanged(Kind::Satellite));
        QCOMPARE(t.session().comparison().summary.transpondersChanged, size_t(1));

        // Opening another file of the kind ends the comparison: mine and its base are others now.
        t.open(t.f.writeScratch("other.xml", kTheirs));
        // The null session is checked before the label: with no comparison left, the view goes
        // back to its opening hint.
        QVERIFY(t.view().session() == nullptr);
        QVERIFY(t.label("lblCmpHint").startsWith("Choose the list"));
        // As the undo left nothing unsaved, opening the other file had no reason to ask about
        // changes; a dialog the test did not script would be listed here.
        QVERIFY(t.f.ui.unexpected.isEmpty());
    }

    void keepMineStaysOutOfTakeAll() {
        Window t;
        t.open(t.f.writeScratch("mine.xml", kMine));
        t.compareWith(t.f.writeScratch("theirs.xml", kTheirs));
        // Keeping is a mark in the comparison, not an edit of the list: the undo count below is
        // one, and that step is the take of all.
        t.selectTransponder("10 744 000");
        t.button("btnCmpKeepTrans")->click();
        QVERIFY(t.grid("gridCmpTrans")
                    ->model()
                    ->index(t.transponderRow("10 744 000"), 2)
                    .data()
                    .toString()
                    .startsWith("kept: "));
        t.button("btnCmpTakeAll")->click();
        // Everything else came: the new satellite, the new row, the removal (the base says mine left
        // 12 500 000 alone); the kept row did not.
        QCOMPARE(t.symbolRate(10744000), 27500000);
        QCOMPARE(t.symbolRate(11200000), 27500000);
        // Here -1 is the wanted answer: the row has been removed from mine.
        QCOMPARE(t.symbolRate(12500000), -1);
        QCOMPARE(t.f.dm().data(Kind::Satellite).entries.size(), size_t(2));
        QCOMPARE(t.f.document().history().undoCount(Kind::Satellite), size_t(1));
        // One undo takes the whole of it back.
        t.f.assembly().action("actUndo")->trigger();
        // The single step covers the added satellite and the removed row alike, so one undo brings
        // back one satellite and the row 12500000 with its symbol rate.
        QCOMPARE(t.f.dm().data(Kind::Satellite).entries.size(), size_t(1));
        QCOMPARE(t.symbolRate(12500000), 27500000);
    }

    void threeWayShowsAConflictAndKeepsMine() {
        Window t;
        // The file opened first is the base, with a symbol rate of 27500000; it stays the base
        // through the take below.
        t.open(t.f.writeScratch("base.xml", satellites(row(11000000))));
        // Mine changes the symbol rate (a take from another list), theirs changes it differently.
        t.compareWith(t.f.writeScratch("other.xml", satellites(row(11000000, 22000000))));
        t.selectTransponder("11 000 000");
        t.button("btnCmpTakeTrans")->click();
        QCOMPARE(t.symbolRate(11000000), 22000000);
        // The view is open already, so its button is clicked directly. Now the base has 27500000,
        // mine 22000000 and theirs 30000000: both sides left the base and disagree, which makes
        // the one conflict.
        t.f.ui.pick(t.f.writeScratch("theirs.xml", satellites(row(11000000, 30000000))));
        t.button("btnCmpFile")->click();
        QVERIFY(t.session().threeWay());
        QCOMPARE(t.session().threeWayPlan().conflicts.size(), size_t(1));
        QAbstractItemModel* rows = t.grid("gridCmpTrans")->model();
        const int r = t.transponderRow("11 000 000");
        QCOMPARE(rows->index(r, 3).data().toString(), QString("conflict"));
        QCOMPARE(rows->index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                 CompareColours::fromPalette().conflict);
        // Taking all passes over the conflict, so mine keeps 22000000 and does not become
        // 30000000.
        t.button("btnCmpTakeAll")->click();
        QCOMPARE(t.symbolRate(11000000), 22000000);
    }

    void aZipEntryOfTheKindIsChosenAndAnotherKindIsRefused() {
        Window t;
        t.open(t.f.writeScratch("mine.xml", kMine));
        const QString zip = t.f.scratch("lists.zip");
        // Two entries are satellite lists and one is a cable list. Only the first two are offered,
        // as the questions below show.
        test::writeZip(zip.toStdString(),
                       {{"a/satellites.xml", kMine.toStdString()},
                        {"b/satellites.xml", kTheirs.toStdString()},
                        {"cables.xml", "<cables><cable name=\"N\" flags=\"0\"/></cables>"}});
        // The answers are used in the order they are queued: no to the entry in a, yes to the one
        // in b.
        t.f.ui.answer(false);
        t.f.ui.answer(true);
        t.compareWith(zip);
        QCOMPARE(t.f.ui.texts(Shown::Question),
                 (QStringList{"Compare with a/satellites.xml from the archive?",
                              "Compare with b/satellites.xml from the archive?"}));
        QVERIFY(t.label("lblCmpSides").contains("lists.zip:b/satellites.xml"));
        // One added satellite proves that the entry in b was read: the one in a equals mine and
        // would add none.
        QCOMPARE(t.session().comparison().summary.entriesAdded, size_t(1));

        const QString cables =
            t.f.writeScratch("cables.xml", "<cables><cable name=\"N\" flags=\"0\"/></cables>");
        // A plain file is checked for its kind as well. The refusal starts with its full path and
        // comes before the running comparison is touched.
        t.f.ui.pick(cables);
        t.button("btnCmpFile")->click();
        QCOMPARE(t.f.ui.texts(Shown::Error).last(),
                 cables + " holds cables, not satellites: only lists of one kind compare.");
        // The comparison shown stays.
        QVERIFY(t.label("lblCmpSides").contains("lists.zip:b/satellites.xml"));
    }

    void textsFollowTheLanguage() {
        Window t;
        // No list is opened and no file picked, so the view is shown without a comparison: the
        // hint is there and the button that takes all is hidden.
        navBarOf(*t.w)->item("itCompare")->click();
        QVERIFY(t.view().isVisible());
        QVERIFY(t.label("lblCmpHint").startsWith("Choose the list"));
        QVERIFY(!t.button("btnCmpTakeAll")->isVisible());
        // The view is already on screen when the language changes, so its button and the
        // navigation item must take new texts in place.
        t.f.assembly().action("actLangDe")->trigger();
        QCOMPARE(t.button("btnCmpFile")->text(), QString("Mit einer Datei vergleichen…"));
        QCOMPARE(navBarOf(*t.w)->caption("itCompare"), QString("Vergleichen mit…"));
    }
};

// The widgets of this test need a full application object, unlike the command line's test, which
// only starts processes.
QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
