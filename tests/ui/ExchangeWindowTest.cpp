// Import, export, several selected entries and the satellite selection, driven in the window.
#include "EditingDriver.h"
#include "exchange/DvbV5Reader.h"
#include "lang/Catalogue.h"
#include "ui/clipboard/ClipboardCommands.h"
#include "ui/clipboard/ClipboardTextBox.h"
#include "ui/clipboard/ClipboardWindow.h"
#include "ui/editor/UiText.h"
#include "ui/exchange/DishDialog.h"
#include "ui/exchange/ExchangeCommands.h"
#include "ui/exchange/ImportChooser.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::StartedEditor;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// Five satellites, east and west, with C, Ku and Ka band transponders.
const QByteArray kSatellites = R"(<?xml version="1.0" encoding="UTF-8"?>
<satellites>
	<sat name="30.0W Hispasat" flags="0" position="-300">
		<transponder frequency="3900000" symbol_rate="27500000" polarization="0"/>
		<transponder frequency="11000000" symbol_rate="27500000" polarization="1"/>
	</sat>
	<sat name="5.0E Sirius" flags="0" position="50">
		<transponder frequency="11700000" symbol_rate="27500000" polarization="0"/>
	</sat>
	<sat name="13.0E Hotbird" flags="0" position="130">
		<transponder frequency="10719000" symbol_rate="27500000" polarization="1" fec_inner="3" system="0" inversion="2"/>
		<transponder frequency="10723000" symbol_rate="29900000" polarization="0"/>
		<transponder frequency="10758000" symbol_rate="27500000" polarization="1"/>
	</sat>
	<sat name="19.2E Astra" flags="0" position="192">
		<transponder frequency="19700000" symbol_rate="27500000" polarization="0"/>
		<transponder frequency="11494000" symbol_rate="22000000" polarization="0"/>
	</sat>
	<sat name="75.0E ABS" flags="0" position="750">
		<transponder frequency="3700000" symbol_rate="30000000" polarization="2"/>
	</sat>
</satellites>
)";

// Reads the names from the stored tables, not from the grid, so a check on them proves that the
// data changed and not just the view. The list follows table order.
QStringList names(EditingDriver& d) {
    QStringList out;
    for (const EntryRow& e : d.dm().data(Kind::Satellite).entries)
        out << QString::fromStdString(e.texts[kNameSlot]);
    return out;
}

// The row is the one the grid shows. visualRect() gives viewport coordinates, so the click has to
// go to the viewport and not to the grid itself, and the window must be on show with the row in
// view for it to land.
void clickRow(GridView* grid, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QModelIndex index = grid->model()->index(row, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, grid->visualRect(index).center());
}

// Runs the command through its QAction, the way a menu or shortcut would. A disabled action
// ignores trigger(), so the tests check the result and don't take the call as proof that something
// ran.
void trigger(EditingDriver& d, const char* action) {
    d.assembly().action(QString::fromLatin1(action))->trigger();
}

// A folder of installed tables with a few real ones.
QString tablesFolder(const EditorFixture& f) {
    // Copying four known tables into a scratch folder keeps the tree's contents fixed however many
    // tables the machine has. The originals still have to be installed under /usr/share/dvb.
    const QString root = f.scratch(QStringLiteral("dvb"));
    for (const char* file : {"dvb-s/Hotbird-13.0E", "dvb-s/Astra-19.2E", "dvb-t/at-All", "dvb-c/de-Berlin"}) {
        const QString target = root + QLatin1Char('/') + QString::fromLatin1(file);
        // QFile::copy() creates no folders, so the dvb-s, dvb-t or dvb-c folder must exist first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(QStringLiteral("/usr/share/dvb/") + QString::fromLatin1(file), target);
    }
    return root;
}

// Searches at every depth, where findItems() without MatchRecursive would look at top-level items
// only. The text must match in full, and null comes back when nothing does. Items hidden by the
// find box are still found.
QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& name) {
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Each test starts its own editor and opens kSatellites afresh, so row numbers 0 to 4 mean
// Hispasat, Sirius, Hotbird, Astra and ABS until a test deletes some. Answers and file picks are
// handed to f.ui before the action that asks for them, and the texts it was shown are compared
// afterwards. The import and satellite windows stay open after their action returns, so the tests
// operate their widgets and then wait for the window to go.
class ExchangeWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Shift and Ctrl select several satellites; Ctrl+C copies all their transponders, F8 asks once
    // and deletes them as one step, and Undo brings them all back.
    void severalEntriesAreCopiedAndDeletedAsOneStep() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        d.showList(Kind::Satellite, false);
        GridView* grid = d.grid(Kind::Satellite, false);
        // The plain click sets the anchor at row 0, Shift+Down extends to row 1, and the Ctrl
        // click adds row 3 without dropping the others. Row 2 stays out, so the selection has a
        // gap that copy and delete must respect.
        clickRow(grid, 0);
        d.gridKey(Kind::Satellite, false, Qt::Key_Down, Qt::ShiftModifier);
        clickRow(grid, 3, Qt::ControlModifier);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1, 3}));

        auto* commands = d.w().findChild<ClipboardCommands*>(QStringLiteral("ClipboardCommands"));
        QVERIFY(commands);
        QString copied;
        // Connected before Ctrl+C is pressed, or the signal would be missed.
        QObject::connect(commands, &ClipboardCommands::clipboardWindowShown,
                         [&copied](ClipboardWindow* window) {
                             // The zero timer puts the reading off until control is back in an
                             // event loop, after the code that emits the signal has moved on. With
                             // the window as context, the timer is dropped if the window is
                             // destroyed first. Escape then closes it.
                             QTimer::singleShot(0, window, [&copied, window] {
                                 copied = window->textBox()->text();
                                 QTest::keyClick(window->textBox(), Qt::Key_Escape);
                             });
                         });
        // The copied text is read straight after this call with no waiting, so the timer above
        // must have fired before the call returns.
        d.gridKey(Kind::Satellite, false, Qt::Key_C, Qt::ControlModifier);
        // Hispasat's two, Sirius's one and Astra's two, in table order.
        const QStringList lines =
            copied.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines[0].contains(QStringLiteral("3900000")), qPrintable(lines[0]));
        // Astra's two in the order of the file, which the table keeps.
        QVERIFY2(lines[3].contains(QStringLiteral("19700000")), qPrintable(lines[3]));
        QVERIFY2(lines[4].contains(QStringLiteral("11494000")), qPrintable(lines[4]));

        f.ui.answer(true);
        d.gridKey(Kind::Satellite, false, Qt::Key_F8);
        // Comparing the whole list, not just its last text, proves that three entries bring up a
        // single question.
        QCOMPARE(
            f.ui.texts(Shown::Question),
            QStringList{QStringLiteral("Really delete the 3 selected entries with all their transponders?")});
        QCOMPARE(names(d), (QStringList{"13.0E Hotbird", "75.0E ABS"}));
        QVERIFY(f.document().isChanged(Kind::Satellite));
        // One Undo must restore all three entries with their transponders, 2 + 1 + 3 + 2 + 1 = 9
        // in total, and also clear the changed mark, since the table is back to what was opened.
        trigger(d, "actUndo");
        QCOMPARE(names(d),
                 (QStringList{"30.0W Hispasat", "5.0E Sirius", "13.0E Hotbird", "19.2E Astra", "75.0E ABS"}));
        QCOMPARE(d.dm().data(Kind::Satellite).transponderCount(), size_t(9));
        QVERIFY(!f.document().isChanged(Kind::Satellite));
        trigger(d, "actRedo");
        QCOMPARE(names(d).size(), 2);
    }

    // Keep only selected deletes the others after one question, as one step.
    void keepOnlySelectedIsOneStep() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        d.showList(Kind::Satellite, false);
        GridView* grid = d.grid(Kind::Satellite, false);
        clickRow(grid, 1);
        clickRow(grid, 2, Qt::ControlModifier);
        // A refusal must leave all five entries and the selection alone; the second attempt below
        // relies on rows 1 and 2 still being selected.
        f.ui.answer(false);
        trigger(d, "actKeepOnly");
        QCOMPARE(names(d).size(), 5);
        f.ui.answer(true);
        trigger(d, "actKeepOnly");
        QCOMPARE(f.ui.texts(Shown::Question).last(),
                 QStringLiteral("Keep only the selected entries (2) and delete the others (3) with all their "
                                "transponders?"));
        QCOMPARE(names(d), (QStringList{"5.0E Sirius", "13.0E Hotbird"}));
        // The kept entries move up from rows 1 and 2 to 0 and 1, and the selection has to follow
        // them.
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1}));
        trigger(d, "actUndo");
        QCOMPARE(names(d).size(), 5);
    }

    // The Import window lists the installed tables by kind and group, finds by name and previews;
    // the import is one step of the table's kind, new entry or into the selected one.
    void installedTablesAreImportedAsOneStep() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        d.showList(Kind::Satellite, false);
        f.assembly().exchange().setTablesFolder(tablesFolder(f));
        trigger(d, "actImport");
        ImportChooser* chooser = f.assembly().exchange().chooser();
        QVERIFY(chooser);
        auto* tree = chooser->findChild<QTreeWidget*>(QStringLiteral("treeImportTables"));
        // Four tables from three folders make three top-level items, one for each kind.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("satellites"));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        // This row has two spaces in its text. The table itself is listed with one, so the exact
        // match in leaf() passes over this row.
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("19.2E  Astra"));
        QCOMPARE(tree->topLevelItem(2)->text(0), QString("terrestrial"));
        QCOMPARE(tree->topLevelItem(2)->child(0)->text(0), QString("Austria (1)"));

        QTest::keyClicks(chooser->findChild<QLineEdit*>(QStringLiteral("edImportFind")),
                         QStringLiteral("hotb"));
        // Finding hides the items that don't match but leaves them in the tree, which is why
        // leaf() can still return Astra here.
        QVERIFY(leaf(tree, "19.2E Astra")->isHidden());
        QTreeWidgetItem* hotbird = leaf(tree, "13.0E Hotbird");
        QVERIFY(!hotbird->isHidden());
        tree->setCurrentItem(hotbird);
        // The expected count comes from the installed file itself, so the test holds whichever
        // edition of the table the machine has.
        const size_t rows = readDvbV5File("/usr/share/dvb/dvb-s/Hotbird-13.0E").rows.size();
        QCOMPARE(chooser->findChild<QTableWidget*>(QStringLiteral("gridImportPreview"))->rowCount(),
                 int(rows));
        QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("lbImportInfo"))->text(),
                 QStringLiteral("13.0E Hotbird: %1 transponders, 0 notes").arg(rows));
        // Hotbird is in the file already with 3 transponders, one of them the same as the table's.
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btImportOk")), Qt::LeftButton);
        QTRY_VERIFY(!f.assembly().exchange().chooser());
        const KindData& sat = d.dm().data(Kind::Satellite);
        QCOMPARE(sat.entries.size(), size_t(5));
        // The duplicate is skipped: a table of 100 rows would add 99 and leave 3 + 99 = 102.
        QCOMPARE(sat.entries[2].transponders.size(), size_t(3) + rows - 1);
        QCOMPARE(f.ui.texts(Shown::Information),
                 QStringList{QStringLiteral("%1 transponders imported, 0 new entries, 1 duplicates skipped.")
                                 .arg(rows - 1)});
        QVERIFY(f.document().isChanged(Kind::Satellite));
        trigger(d, "actUndo");
        QCOMPARE(sat.entries[2].transponders.size(), size_t(3));

        // A table of another kind goes into its own kind as a new entry, which is then on view.
        f.ui.clear();
        trigger(d, "actImport");
        // The first window is gone, so both the chooser and its tree must be looked up again.
        chooser = f.assembly().exchange().chooser();
        tree = chooser->findChild<QTreeWidget*>(QStringLiteral("treeImportTables"));
        tree->setCurrentItem(leaf(tree, "All (Austria)"));
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btImportOk")), Qt::LeftButton);
        QTRY_VERIFY(!f.assembly().exchange().chooser());
        QCOMPARE(f.document().currentKind(), Kind::Terrestrial);
        const KindData& terr = d.dm().data(Kind::Terrestrial);
        QCOMPARE(terr.entries.size(), size_t(1));
        QCOMPARE(terr.entries[0].texts[kNameSlot], std::string("All (Austria)"));
        QCOMPARE(terr.entries[0].texts[kCountrySlot], std::string("AUT"));
        QCOMPARE(terr.entries[0].transponders.size(),
                 readDvbV5File("/usr/share/dvb/dvb-t/at-All").rows.size());
        // Undo now acts on the terrestrial table, the kind on view since the import, and takes the
        // new entry away whole.
        trigger(d, "actUndo");
        QCOMPARE(terr.entries.size(), size_t(0));
    }

    // Into the selected entry; and with no tables installed the window says so while "From
    // file..." still imports a list.
    void intoTheSelectedEntryAndFromFile() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        d.showList(Kind::Satellite, false);
        clickRow(d.grid(Kind::Satellite, false), 4);
        // Nothing is ever copied into this folder, so the tree stays empty and the import button
        // stays off, while the button for a file still works.
        f.assembly().exchange().setTablesFolder(f.scratch(QStringLiteral("none")));
        trigger(d, "actImport");
        ImportChooser* chooser = f.assembly().exchange().chooser();
        QCOMPARE(chooser->findChild<QTreeWidget*>(QStringLiteral("treeImportTables"))->topLevelItemCount(),
                 0);
        QCOMPARE(chooser->findChild<QLabel*>(QStringLiteral("lbImportInfo"))->text(),
                 msg(Msg::msgImpNoTables).replace(QStringLiteral("%1"), f.scratch(QStringLiteral("none"))));
        QVERIFY(!chooser->findChild<QPushButton*>(QStringLiteral("btImportOk"))->isEnabled());
        // Must be ticked before the file button is clicked, because that click carries the import
        // through to the end.
        chooser->findChild<QCheckBox*>(QStringLiteral("cbImportInto"))->setChecked(true);
        // The list names position 0192, which is Astra's 19.2E. Its seventh line, counting the
        // section headings, has 9PSK as its sixth field; that value is dropped with a note, but
        // the transponder is still imported.
        const QString list = f.writeScratch(QStringLiteral("list.ini"),
                                            "[SATTYPE]\r\n1=0192\r\n2=Astra\r\n[DVB]\r\n0=2\r\n"
                                            "1=10714,H,22000,56\r\n2=10729,V,22000,56,S2,9PSK\r\n");
        f.ui.pick(list);
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btImportFromFile")),
                          Qt::LeftButton);
        QTRY_VERIFY(!f.assembly().exchange().chooser());
        // Into ABS at 75.0E, as chosen, not into Astra of the list's position.
        const KindData& sat = d.dm().data(Kind::Satellite);
        // ABS grows from 1 to 1 + 2 = 3, and Astra keeps its 2.
        QCOMPARE(sat.entries[4].transponders.size(), size_t(3));
        QCOMPARE(sat.entries[3].transponders.size(), size_t(2));
        QCOMPARE(f.ui.texts(Shown::Information),
                 QStringList{"2 transponders imported, 0 new entries, 0 duplicates skipped.\n\n"
                             "list.ini, line 7: field 6 \"9PSK\" was not understood; it was left out."});
    }

    // Export writes the selected entries: a .csv name one CSV file, another name a folder of tables.
    void selectedEntriesAreExported() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        d.showList(Kind::Satellite, false);
        GridView* grid = d.grid(Kind::Satellite, false);
        clickRow(grid, 2);
        clickRow(grid, 3, Qt::ControlModifier);
        f.ui.pick(f.scratch(QStringLiteral("two.csv")));
        trigger(d, "actExport");
        QFile csv(f.scratch(QStringLiteral("two.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines.size(), 1 + 5 + 1); // header, five transponders, the end of the last line
        // Polarization appears twice, as the stored value 1 and then as its shown text.
        QVERIFY(lines[1].startsWith("13.0E Hotbird,130,10719000,27500000,1,Vertical,"));
        f.ui.pick(f.scratch(QStringLiteral("tables")));
        trigger(d, "actExport");
        // entryList() sorts by name, so Astra comes first although Hotbird is above it in the
        // table.
        QCOMPARE(QDir(f.scratch(QStringLiteral("tables"))).entryList(QDir::Files),
                 (QStringList{"Astra-19.2E", "Hotbird-13.0E"}));
        // Reading the file back with the reader used for imports shows that an exported table can
        // be imported again.
        QCOMPARE(readDvbV5File(f.scratch(QStringLiteral("tables/Astra-19.2E")).toStdString()).rows.size(),
                 size_t(2));
        QCOMPARE(f.ui.texts(Shown::Information).last(),
                 QStringLiteral("2 entries with 5 transponders written to %1.")
                     .arg(f.scratch(QStringLiteral("tables"))));
    }

    // The satellites of the receiver's settings, a range of positions and bands select rows, which
    // Keep only selected then keeps.
    void satellitesOfTheReceiverAreSelected() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.open(QStringLiteral("satellites.xml"), kSatellites);
        // Positions are in tenths of a degree east, so 3300 is 3300 - 3600 = -300, or 30.0W,
        // matching Hispasat. 3601 lies beyond the full circle and adds no satellite. The label
        // lists the positions from west to east, not in the order of the settings.
        d.w()
            .findChild<QPlainTextEdit*>(QStringLiteral("rchSettings"))
            ->setPlainText(
                QStringLiteral("config.Nims.0.diseqcMode=diseqc_a_b_c_d\nconfig.Nims.0.diseqcA=192\n"
                               "config.Nims.0.diseqcB=130\nconfig.Nims.0.diseqcC=3300\n"
                               "config.Nims.0.diseqcD=3601\n"));
        trigger(d, "actDish");
        DishDialog* dish = f.assembly().exchange().dishDialog();
        QVERIFY(dish);
        QCOMPARE(dish->findChild<QLabel*>(QStringLiteral("lbDishFound"))->text(),
                 QStringLiteral("Tuners set up for: 30.0W, 13.0E, 19.2E"));
        QVERIFY(dish->findChild<QCheckBox*>(QStringLiteral("cbDishReceiver"))->isChecked());
        QTest::mouseClick(dish->findChild<QPushButton*>(QStringLiteral("btDishSelect")), Qt::LeftButton);
        QTRY_VERIFY(!f.assembly().exchange().dishDialog());
        GridView* grid = d.grid(Kind::Satellite, false);
        // 5.0E and 75.0E aren't in the settings, so rows 1 and 4 stay unselected.
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 2, 3}));
        QCOMPARE(f.ui.texts(Shown::Information),
                 QStringList{"3 satellites selected. Delete the others with \"Keep only selected\"."});

        // The same with the eastern half and the Ku band only, then only those kept.
        trigger(d, "actDish");
        dish = f.assembly().exchange().dishDialog();
        dish->findChild<QCheckBox*>(QStringLiteral("cbDishRange"))->setChecked(true);
        dish->findChild<QDoubleSpinBox*>(QStringLiteral("sbDishFrom"))->setValue(0.0);
        dish->findChild<QDoubleSpinBox*>(QStringLiteral("sbDishTo"))->setValue(180.0);
        // The conditions narrow each other. The range drops 30.0W, and the Ka box leaves only
        // Astra, whose 19700000 kHz lies in that band; its other transponder at 11494000 doesn't
        // rule it out.
        dish->findChild<QCheckBox*>(QStringLiteral("cbDishKa"))->setChecked(true);
        QTest::mouseClick(dish->findChild<QPushButton*>(QStringLiteral("btDishSelect")), Qt::LeftButton);
        QTRY_VERIFY(!f.assembly().exchange().dishDialog());
        // The new result replaces the earlier selection of rows 0, 2 and 3 instead of adding to
        // it.
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{3}));
        f.ui.answer(true);
        trigger(d, "actKeepOnly");
        QCOMPARE(names(d), (QStringList{"19.2E Astra"}));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below, after
// the class.
QTEST_MAIN(ExchangeWindowTest)
#include "ExchangeWindowTest.moc"
