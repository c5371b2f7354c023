/*
 * Exercises the entry editing of all four kinds through keys, footer hints and menu actions, and
 * checks the outcome in the tables, the grids and the focus. An edit runs one course: F9 or F5
 * opens the detail panel, keys fill its editors, F2 stores and Esc gives up. Storing sets the
 * kind's changed marker. Answers to questions are put into f.ui before the key that raises them,
 * and f.ui.shown tells afterwards what was asked. The last test compares the panels with the
 * descriptions they are built from.
 */
#include "ColumnSlots.h"
#include "EditingDriver.h"
#include "lang/CaptionRules.h"
#include "lang/Catalogue.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using test::currentPageName;
using test::EditingDriver;
using test::EditorFixture;
using test::entrySlot;
using test::navBarOf;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// Lists the names in the order the tables hold them, so a comparison checks the sorting as well as
// the content.
QStringList names(EditingDriver& d, Kind kind) {
    QStringList out;
    for (const EntryRow& e : d.dm().data(kind).entries)
        out << QString::fromStdString(e.texts[kNameSlot]);
    return out;
}

} // namespace

// Every slot starts a fresh editor; those that need entries load a fixture or open a small file of
// their own.
class EntryEditingTest : public QObject {
    Q_OBJECT

private slots:
    // On an empty list F5 and F8 do nothing, F9 opens empty editors and Esc leaves the list empty.
    void emptySatelliteList() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, false);
        // Two things could go wrong here: F5 could open a panel with no entry behind it, and F8
        // could ask about deleting nothing. The two checks below cover one each.
        d.gridKey(Kind::Satellite, false, Qt::Key_F5);
        d.gridKey(Kind::Satellite, false, Qt::Key_F8);
        QVERIFY(!d.commands(Kind::Satellite, false).isOpen());
        QVERIFY(f.ui.shown.isEmpty());

        d.gridKey(Kind::Satellite, false, Qt::Key_F9);
        QVERIFY(d.frame(Kind::Satellite, false)->isVisible());
        // The grid and the navigation bar are locked while the panel is open, so the current row
        // cannot change underneath the editors. Esc has to unlock them again, which is checked
        // further down.
        QVERIFY(!d.grid(Kind::Satellite, false)->isEnabled());
        QVERIFY(!navBarOf(d.w())->isEnabled());
        QCOMPARE(d.focusName(), QString("txSatName"));
        QCOMPARE(d.box("txSatName")->text(), QString());
        QCOMPARE(d.box("txSatPosition")->text(), QString());
        // Index -1 means that no flag is chosen at all, which differs from the first item of the
        // list being chosen.
        QCOMPARE(d.editor<QComboBox>("cbSatFlags")->currentIndex(), -1);
        QCOMPARE(d.editor<QComboBox>("cbSatFlags")->count(), 16);
        d.focusedKey(Qt::Key_Escape);
        QCOMPARE(d.entryCount(Kind::Satellite), size_t(0));
        QVERIFY(!d.frame(Kind::Satellite, false)->isVisible());
        QVERIFY(navBarOf(d.w())->isEnabled());
        QCOMPARE(d.focusName(), QString("GridSat"));

        // Without an entry the empty transponder grid says how to get a file.
        GridView* transponders = d.grid(Kind::Satellite, true);
        QCOMPARE(transponders->emptyHintNow(), transponders->emptyHint());
        QVERIFY(!transponders->emptyHint().isEmpty());

        // The abandoned row used up identity 1.
        d.gridKey(Kind::Satellite, false, Qt::Key_Insert);
        // F2 with nothing typed is accepted: the satellite is stored with an empty name.
        d.focusedKey(Qt::Key_F2);
        QCOMPARE(d.entryCount(Kind::Satellite), size_t(1));
        QCOMPARE(d.entry(Kind::Satellite, 0).id, 2);
        QCOMPARE(d.entry(Kind::Satellite, 0).texts[kNameSlot], std::string());
        // The new satellite's empty transponder grid says how to fill it, not to open a file.
        QCOMPARE(transponders->model()->rowCount(), 0);
        QCOMPARE(transponders->emptyHintNow(), msg(Msg::msgTransNoneHint));
    }

    // A kind whose file is open but holds no entries (as read, or after the last was deleted) says
    // on both its grids how to add the first, not to open a file; a kind never opened still does.
    void anOpenFileWithoutEntriesSaysHowToAddOne() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open("cables.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cables>\n</cables>\n");
        QCOMPARE(d.entryCount(Kind::Cable), size_t(0));
        // A file with an empty list is valid, so opening it must not raise an error.
        QVERIFY(f.ui.texts(Shown::Error).isEmpty());
        // Both grids give the entry hint here, because without an entry there is nothing a
        // transponder could be added to. Once an entry exists, the transponder grid changes to
        // msgTransNoneHint, as the end of this test shows.
        for (bool transponders : {false, true}) {
            GridView* grid = d.grid(Kind::Cable, transponders);
            QCOMPARE(grid->model()->rowCount(), 0);
            QCOMPARE(grid->emptyHintNow(), msg(Msg::msgEntryNoneHint));
        }
        GridView* terrestrial = d.grid(Kind::Terrestrial, false);
        // Checked first, because two empty texts would also pass the comparison that follows.
        QVERIFY(!terrestrial->emptyHint().isEmpty());
        QCOMPARE(terrestrial->emptyHintNow(), terrestrial->emptyHint());

        // The text follows the language as it is drawn.
        d.assembly().action("actLangDe")->trigger();
        QCOMPARE(d.grid(Kind::Cable, false)->emptyHintNow(), msg(Msg::msgEntryNoneHint));
        // The comparison above would hold even if the language had not changed, since both sides
        // would still be English. The German wording proves the switch.
        QVERIFY(msg(Msg::msgEntryNoneHint).startsWith("Noch keine Einträge."));
        // The tests that follow compare English texts, so the language is put back.
        d.assembly().action("actLangEn")->trigger();

        // The last satellite deleted: the same hint; undone: the satellite is back.
        d.open("satellites.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
                                 "<sat name=\"19.2E Astra\" flags=\"1\" position=\"192\"/>\n</satellites>\n");
        d.showList(Kind::Satellite, false);
        GridView* satellites = d.grid(Kind::Satellite, false);
        // With a row in the grid the general hint applies; it gives way to the other one only when
        // the last entry goes.
        QCOMPARE(satellites->emptyHintNow(), satellites->emptyHint());
        f.ui.answer(true);
        d.gridKey(Kind::Satellite, false, Qt::Key_F8);
        QCOMPARE(d.entryCount(Kind::Satellite), size_t(0));
        QCOMPARE(satellites->emptyHintNow(), msg(Msg::msgEntryNoneHint));
        QCOMPARE(d.grid(Kind::Satellite, true)->emptyHintNow(), msg(Msg::msgEntryNoneHint));
        d.assembly().action("actUndo")->trigger();
        QCOMPARE(satellites->model()->rowCount(), 1);
        // Undo brought back a satellite without transponders, so this grid again says how to add
        // one to it.
        QCOMPARE(d.grid(Kind::Satellite, true)->emptyHintNow(), msg(Msg::msgTransNoneHint));
    }

    // A new satellite takes its place by position; the flags list shows names and stores codes.
    void newSatelliteInItsPlace() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Satellite));
        KindPages& pages = d.assembly().kindPages(Kind::Satellite);
        d.gridKey(Kind::Satellite, false, Qt::Key_F9);
        QTest::keyClicks(d.box("txSatName"), "Sat Middle");
        d.focusedKey(Qt::Key_Return);
        QCOMPARE(d.focusName(), QString("cbSatFlags"));
        d.editor<QComboBox>("cbSatFlags")->setCurrentIndex(2);
        d.focusedKey(Qt::Key_Return);
        // The digits go to whatever has the focus, not to a named box. They end up in the position
        // only if Return moved on from the flags list, so the stored 100 further down proves that
        // step too.
        QTest::keyClicks(QApplication::focusWidget(), "100");
        QVERIFY(d.panel(Kind::Satellite, false)->isHighlighted(d.editor("cbSatFlags")));
        d.focusedKey(Qt::Key_F2);

        // By name Sat East would come first. This order shows that the position decides, with 100
        // falling between the two satellites of the fixture.
        QCOMPARE(names(d, Kind::Satellite), (QStringList{"Sat West", "Sat Middle", "Sat East"}));
        const EntryRow& added = d.entry(Kind::Satellite, 1);
        QCOMPARE(added.ints.get(kFlagsSlot), 2);
        QCOMPARE(added.ints.get(entrySlot(Kind::Satellite, "position")), 100);
        QCOMPARE(added.count, 0);
        GridView* grid = d.grid(Kind::Satellite, false);
        QCOMPARE(grid->currentRow(), 1);
        // The column is looked up by its component, so the test does not depend on where the grid
        // places it.
        const int flagsColumn = grid->tuningModel()->columnOfComponent("FlagsLookup");
        // The table holds the code 2 while the cell shows the name that belongs to it.
        QCOMPARE(grid->model()->index(1, flagsColumn).data().toString(), QString("Use BAT"));
        QCOMPARE(pages.entryFooter()->itemText(0), QString("Count: 3"));
        QVERIFY(pages.isChanged());
        QCOMPARE(pages.fileStatusText(), msg(Msg::sbMainChange));
        // The grid has moved to the new satellite, so the transponder grid must follow and show
        // none, not those of the satellite selected before.
        QCOMPARE(d.grid(Kind::Satellite, true)->model()->rowCount(), 0);
        QCOMPARE(d.focusName(), QString("GridSat"));
    }

    // F5, ticking Sat Feed (yellow) and Esc: the old state, the normal colour, no marker.
    void cableSatFeedCancelled() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Cable));
        d.gridKey(Kind::Cable, false, Qt::Key_F5);
        // Return leaves the name, where F5 put the focus, and goes on to the next editor, the Sat
        // Feed box.
        d.focusedKey(Qt::Key_Return);
        auto* satFeed = d.editor<QCheckBox>("chbCSatFeed");
        QCOMPARE(d.focusName(), QString("chbCSatFeed"));
        QVERIFY(!satFeed->isChecked());
        QTest::keyClick(satFeed, Qt::Key_Space);
        QVERIFY(satFeed->isChecked());
        QCOMPARE(satFeed->palette().color(QPalette::Window), DetailPanel::changedColor());
        d.focusedKey(Qt::Key_Escape);
        QVERIFY(!satFeed->isChecked());
        QCOMPARE(satFeed->palette().color(QPalette::Window), DetailPanel::normalColor());
        QVERIFY(!d.assembly().kindPages(Kind::Cable).isChanged());
        // has() tells a missing attribute from one that holds 0. A cancelled tick must not leave a
        // 0 behind, or the network would gain an attribute it never had.
        QVERIFY(!d.entry(Kind::Cable, 0)
                     .ints.has(entrySlot(Kind::Cable, "CSatFeed"))); // still no satfeed attribute
    }

    // A changed name keeps the entry at its place (a save changes its line and nothing else); the
    // grid stays on it and it keeps its transponders. Saving an unticked Sat Feed does not give the
    // network the attribute.
    void renameKeepsThePlace() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Cable));
        d.gridKey(Kind::Cable, false, Qt::Key_F5);
        d.type("txCableName", "Cable Z");
        d.focusedKey(Qt::Key_F2);
        // In name order Cable Z would stand behind Cable B, so its first place shows that storing
        // a change does not sort.
        QCOMPARE(names(d, Kind::Cable), (QStringList{"Cable Z", "Cable B"}));
        QCOMPARE(d.grid(Kind::Cable, false)->currentRow(), 0);
        const EntryRow& renamed = d.entry(Kind::Cable, 0);
        QCOMPARE(renamed.transponders.size(), size_t(2));
        QCOMPARE(renamed.count, 2);
        QVERIFY(!renamed.ints.has(entrySlot(Kind::Cable, "CSatFeed")));
        QCOMPARE(d.grid(Kind::Cable, true)->model()->rowCount(), 2);
        QVERIFY(d.assembly().kindPages(Kind::Cable).isChanged());

        // Sort entries puts the list into name order as one step; the grid stays on the same
        // entry, and Undo gives the order back.
        d.assembly().action("actSortEntries")->trigger();
        QCOMPARE(names(d, Kind::Cable), (QStringList{"Cable B", "Cable Z"}));
        QCOMPARE(d.grid(Kind::Cable, false)->currentRow(), 1);
        d.assembly().action("actUndo")->trigger();
        QCOMPARE(names(d, Kind::Cable), (QStringList{"Cable Z", "Cable B"}));
        QCOMPARE(d.grid(Kind::Cable, false)->currentRow(), 0);
    }

    // F8 asks first; Yes removes the region with its 12 transponders and marks the kind as changed.
    void terrestrialDelete() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Terrestrial));
        KindPages& pages = d.assembly().kindPages(Kind::Terrestrial);
        // 14 is the 12 transponders of Alpha and the 2 of Beta; after the deletion the footer must
        // show 2.
        QCOMPARE(pages.entryFooter()->itemText(1), QString("Sum: 14"));
        // Kept from before the deletion, because the check below only asks whether the colour
        // differs from that of an unchanged file.
        const QColor color = pages.fileStatusColor();
        // The first answer is No, so the Delete key asks but removes nothing. The second is Yes
        // and is used by F8.
        f.ui.answer(false);
        d.gridKey(Kind::Terrestrial, false, Qt::Key_Delete);
        QCOMPARE(d.entryCount(Kind::Terrestrial), size_t(2));
        f.ui.answer(true);
        d.gridKey(Kind::Terrestrial, false, Qt::Key_F8);
        // The list must hold exactly two texts: each of the two keys asked once and with the same
        // words.
        QCOMPARE(f.ui.texts(Shown::Question),
                 QStringList(2, "Really delete the selected Terrestrial with all its transponders?"));
        QCOMPARE(names(d, Kind::Terrestrial), QStringList{"Beta"});
        QCOMPARE(pages.entryFooter()->itemText(1), QString("Sum: 2"));
        QCOMPARE(d.grid(Kind::Terrestrial, true)->model()->rowCount(), 2);
        QVERIFY(color != pages.fileStatusColor());
        QVERIFY(pages.isChanged());
        QCOMPARE(pages.fileStatusText(), msg(Msg::sbMainChange));
        QCOMPARE(d.focusName(), QString("gridTerr"));
    }

    // With the panel open, the hint "F9 - New" does nothing; F2 while browsing does nothing either.
    void hintsWhileOpen() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Cable));
        // Hints are addressed by their place in the footer: 0 acts as F2, 1 as F5, 2 as F8, 3 as
        // F9 and 4 as Esc.
        d.clickHint(Kind::Cable, false, 0);
        QVERIFY(!d.assembly().kindPages(Kind::Cable).isChanged());
        d.clickHint(Kind::Cable, false, 1);
        // The cast holds because false asks for the entry side of the kind; isInserting is read
        // through EntryCommands.
        auto& commands = static_cast<EntryCommands&>(d.commands(Kind::Cable, false));
        QVERIFY(commands.isOpen());
        // An insert uses up an identity even when it is given up. An unchanged last identity
        // therefore proves that no row was begun, not merely that none is left.
        const int32_t lastId = d.dm().lastEntryId(Kind::Cable);
        d.clickHint(Kind::Cable, false, 3);
        d.clickHint(Kind::Cable, false, 2);
        QVERIFY(!commands.isInserting());
        QCOMPARE(d.dm().lastEntryId(Kind::Cable), lastId);
        // Hint 2 was clicked as well, so an empty list means that no deletion was asked about
        // while the panel was open.
        QVERIFY(f.ui.shown.isEmpty());
        d.clickHint(Kind::Cable, false, 4);
        QVERIFY(!commands.isOpen());
    }

    // Enter in the last editor goes back to the first; in an open flags list it only chooses.
    void atscEnterKeys() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Atsc));
        d.gridKey(Kind::Atsc, false, Qt::Key_F5);
        d.box("txAtscOther")->setFocus();
        d.focusedKey(Qt::Key_Enter);
        QCOMPARE(d.focusName(), QString("txAtscName"));

        auto* flags = d.editor<QComboBox>("cbAtscFlags");
        flags->setFocus();
        QCOMPARE(flags->currentText(), QString("Network scan"));
        QCOMPARE(flags->maxVisibleItems(), 10);
        flags->showPopup();
        // The popup opens and closes with a delay on some platforms, so both states are waited for
        // and not checked once.
        QTRY_VERIFY(flags->view()->isVisible());
        QVERIFY(flags->view()->width() >= 250);
        QTest::keyClick(flags->view(), Qt::Key_Down);
        QTest::keyClick(flags->view(), Qt::Key_Enter);
        QTRY_VERIFY(!flags->view()->isVisible());
        // The Enter that chose the item was used up by the open list. Had it reached the panel
        // too, the focus would be on the next editor.
        QCOMPARE(d.focusName(), QString("cbAtscFlags"));
        d.focusedKey(Qt::Key_F2);
        // One step down from "Network scan" is stored as code 2.
        QCOMPARE(d.entry(Kind::Atsc, 0).ints.get(kFlagsSlot), 2);
    }

    // Every kind adds its new entry in its sort order (position, or the name) and sets the marker.
    void newEntryOfEachKind_data() {
        // The kind travels as an int, which a test column takes without a metatype declaration,
        // and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("atsc") << int(Kind::Atsc) << "AAA" << QStringList{"AAA", "ATSC Region"};
        QTest::newRow("cable") << int(Kind::Cable) << "Cable AB"
                               << QStringList{"Cable A", "Cable AB", "Cable B"};
        // Sat North gets the position -900 in the test, which puts it in front of both others.
        QTest::newRow("satellite") << int(Kind::Satellite) << "Sat North"
                                   << QStringList{"Sat North", "Sat West", "Sat East"};
        QTest::newRow("terrestrial") << int(Kind::Terrestrial) << "Gamma"
                                     << QStringList{"Alpha", "Beta", "Gamma"};
    }

    void newEntryOfEachKind() {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, order);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(k));
        d.gridKey(k, false, Qt::Key_F9);
        // Typed into the focused widget, so F9 must have put the focus into the name editor of
        // whichever kind is tested.
        QTest::keyClicks(QApplication::focusWidget(), name);
        // Satellites are ordered by position, so the name alone would not settle the place. The
        // other kinds need only their name.
        if (k == Kind::Satellite)
            d.type("txSatPosition", "-900");
        d.clickHint(k, false, 0);
        QCOMPARE(names(d, k), order);
        // The expected row follows from the expected order: "Cable AB" is at index 1, so the grid
        // must stand on row 1.
        QCOMPARE(d.grid(k, false)->currentRow(), int(order.indexOf(name)));
        QCOMPARE(d.assembly().kindPages(k).fileStatusText(), msg(Msg::sbMainChange));
        QVERIFY(d.assembly().kindPages(k).isChanged());
    }

    // Hint 5 does the work of the right arrow key. Row 1 is chosen beforehand, so the 4
    // transponders shown must be those of the second satellite.
    void rightArrowShowsTheTransponders() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Satellite));
        d.grid(Kind::Satellite, false)->setCurrentRow(1);
        d.clickHint(Kind::Satellite, false, 5);
        QCOMPARE(currentPageName(d.w(), "PageTrans"), QString("tsSTransponder"));
        QCOMPARE(d.focusName(), QString("GridSTrans"));
        QCOMPARE(d.grid(Kind::Satellite, true)->model()->rowCount(), 4);
    }

    // A change of the main page puts the window's chosen satellite editors back to normal.
    void mainPageChangeResetsSatelliteColours() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Satellite));
        d.gridKey(Kind::Satellite, false, Qt::Key_F5);
        d.type("txSatName", "Renamed");
        d.type("txSatComment", "note");
        DetailPanel* panel = d.panel(Kind::Satellite, false);
        QVERIFY(panel->isHighlighted(d.box("txSatName")));
        // Only some editors are put back: the name loses its highlight and the comment keeps it.
        // The panel stays open, so the page change does not end the edit.
        d.w().findChild<QTabWidget*>("PageMain")->setCurrentIndex(0);
        QVERIFY(!panel->isHighlighted(d.box("txSatName")));
        QVERIFY(panel->isHighlighted(d.box("txSatComment")));
        QVERIFY(d.commands(Kind::Satellite, false).isOpen());
    }

    // Every panel: its editors and labels by name, in their Enter order, with their limits.
    void panelsFollowTheirDescriptions() {
        StartedEditor f;
        MainWindow& w = f.window();
        for (Kind k : kAllKinds) {
            for (bool t : {false, true}) {
                const DetailPanelDesc& desc = detailPanelDesc(k, t);
                // The panel is asked for before its editors are searched by name, because a panel
                // is built on its first use and findChild would find nothing until then.
                DetailPanel* panel = f.assembly().editing().commands(k, t).panel();
                QCOMPARE(panel->editorCount(), int(desc.fields.size()));
                for (int i = 0; i < panel->editorCount(); ++i) {
                    const DetailField& field = desc.fields[i];
                    QWidget* editor = w.findChild<QWidget*>(field.editor);
                    // The widget found by name must be the very object at this index, so names and
                    // Enter order are checked together.
                    QCOMPARE(editor, panel->editor(i));
                    QCOMPARE(w.findChild<QLabel*>(field.label), panel->label(i));
                    const std::string_view caption = englishLabelCaption(field.label);
                    QVERIFY(!caption.empty());
                    // A string_view need not end in a zero byte, so its size is passed along with
                    // its data.
                    QCOMPARE(panel->label(i)->text(),
                             QString::fromUtf8(caption.data(), qsizetype(caption.size())));
                    if (auto* box = qobject_cast<QLineEdit*>(editor))
                        QCOMPARE(box->maxLength(), field.maxLength);
                    QCOMPARE(editor->palette().color(QPalette::Base), DetailPanel::normalColor());
                    QVERIFY(!editor->acceptDrops());
                }
            }
        }
        // The loop compares each limit with the description it came from, so a wrong number there
        // would pass. These limits are written out to catch that.
        QCOMPARE(w.findChild<QLineEdit*>("txSFrequency")->maxLength(), 8);
        QCOMPARE(w.findChild<QLineEdit*>("txSSymRate")->maxLength(), 8);
        QCOMPARE(w.findChild<QLineEdit*>("txSPLSCode")->maxLength(), 6);
        QCOMPARE(w.findChild<QLineEdit*>("txSatName")->maxLength(), 160);
        QCOMPARE(w.findChild<QLineEdit*>("txSComment")->maxLength(), 200);
        QCOMPARE(w.findChild<QLineEdit*>("txCableCountryCode")->maxLength(), 10);
        // Actions are found by object name; passing the name to QVERIFY2 makes a failure tell
        // which one is missing.
        for (const char* name : {"actSatF2", "actCableF5", "actTerrF8", "actAtscF9", "actSatEsc",
                                 "actSatRightArrow", "actSTransF2", "actCTransF5", "actTTransF8",
                                 "actATransF9", "actSTransEsc", "actTTransLeftArrow"})
            QVERIFY2(w.findChild<QAction*>(name), name);
        auto* polar = w.findChild<QComboBox*>("cbSPolar");
        // Text and stored code are separate properties of an item, so both are checked: "Vertical"
        // must carry 1, the value expected for the polarization in a saved file.
        QCOMPARE(polar->itemText(1), QString("Vertical"));
        QCOMPARE(polar->itemData(1).toInt(), 1);
    }
};

QTEST_MAIN(EntryEditingTest)
#include "EntryEditingTest.moc"
