/*
 * Drives the editor by keys from an edit to a written file, then reads that file back and compares
 * it with what was entered. A StartedEditor holds the running program and its driver sends keys to
 * grids and detail editors, where F2 stores an open edit. The save path is put into f.ui before
 * actXmlSave runs. What the editor shows is hardly checked here: the verdict comes from readBack,
 * which loads the file into separate tables. The tests cover a list built from nothing, changes to
 * a corpus file and a cable transponder switched off.
 */
#include "ColumnSlots.h"
#include "EditingDriver.h"
#include "ui/main/FileCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::entrySlot;
using test::StartedEditor;
using test::transponderSlot;

namespace {

// Reads a written file back with the core reader alone, into a store of its own.
KindData readBack(Kind kind, const QString& path) {
    // The editor's own tables are not consulted, so a value that was edited but never written
    // shows up as a difference. The result is returned by value and outlives these local tables.
    TuningTables fresh;
    fresh.load(kind, path.toStdString());
    return fresh.data(kind);
}

// The first entry of that name wins, and nullptr means there is none. The pointer leads into data,
// so the caller has to keep that KindData alive while using it.
const EntryRow* findEntry(const KindData& data, const std::string& name) {
    for (const EntryRow& e : data.entries)
        if (e.texts[kNameSlot] == name)
            return &e;
    return nullptr;
}

// Counts over every entry, so a transponder lost from an entry the test does not look at by name
// is noticed too.
size_t transponderTotal(const KindData& data) {
    size_t n = 0;
    for (const EntryRow& e : data.entries)
        n += e.transponders.size();
    return n;
}

// Picks a list item by its shown text. The index is checked first, because findText gives -1 for
// an unknown text and setting -1 would just clear the choice. The focus stays on the list, so a
// following focusedKey reaches the panel.
void choose(EditingDriver& d, const char* list, const QString& name) {
    auto* box = d.editor<QComboBox>(list);
    const int index = box->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    box->setFocus();
    box->setCurrentIndex(index);
}

} // namespace

// Every slot starts an editor of its own, so no test depends on what another one left behind.
class EditAndSaveTest : public QObject {
    Q_OBJECT

private slots:
    // From an empty program to a satellites file: one satellite with two transponders.
    void buildSatellitesFromNothing() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, false);
        d.gridKey(Kind::Satellite, false, Qt::Key_F9);
        QTest::keyClicks(d.box("txSatName"), "19.2E Test");
        choose(d, "cbSatFlags", "Network scan");
        d.type("txSatPosition", "192");
        d.type("txSatComment", "made by hand");
        // F2 stores the satellite, and Right then moves on to its transponders, where the F9 of
        // the loop below is pressed.
        d.focusedKey(Qt::Key_F2);
        d.gridKey(Kind::Satellite, false, Qt::Key_Right);

        // The higher frequency is entered first on purpose: the file is expected to hold 11494
        // before 12188, so the order must come from the frequency and not from the typing.
        const struct {
            const char* frequency;
            const char* polar;
            const char* rate;
        } transponders[] = {{"12188", "Horizontal", "27500000"}, {"11494", "Vertical", "22000000"}};
        for (const auto& t : transponders) {
            d.gridKey(Kind::Satellite, true, Qt::Key_F9);
            QTest::keyClicks(d.box("txSFrequency"), t.frequency);
            choose(d, "cbSPolar", t.polar);
            d.type("txSSymRate", t.rate);
            choose(d, "cbSFec", "3/4");
            choose(d, "cbSSystem", "DVB-S2");
            choose(d, "cbSMod", "8PSK");
            d.focusedKey(Qt::Key_F2);
            // The panel must be closed again before the next round, since F9 starts no new
            // transponder while one is being edited.
            QVERIFY(!d.commands(Kind::Satellite, true).isOpen());
        }

        const QString path = f.scratch("satellites.xml");
        // The path has to be waiting before the save starts, because it is asked for during the
        // call.
        f.ui.pick(path);
        QCOMPARE(d.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        QVERIFY(!d.assembly().kindPages(Kind::Satellite).isChanged());

        const KindData back = readBack(Kind::Satellite, path);
        QCOMPARE(back.entries.size(), size_t(1));
        const EntryRow& sat = back.entries[0];
        QCOMPARE(sat.texts[kNameSlot], std::string("19.2E Test"));
        // The list was set by its text "Network scan"; the file holds the code 1.
        QCOMPARE(sat.ints.get(kFlagsSlot), 1);
        QCOMPARE(sat.ints.get(entrySlot(Kind::Satellite, "position")), 192);
        // The writer puts a blank on each side of a comment.
        QCOMPARE(sat.comment, std::string(" made by hand "));
        QCOMPARE(sat.transponders.size(), size_t(2));
        const TransponderRow& first = sat.transponders[0];
        // The frequency was typed as 11494 and comes back as 11494000, while the symbol rate comes
        // back exactly as typed.
        QCOMPARE(first.ints.get(kFrequencySlot), 11494000);
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "symbol_rate")), 22000000);
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "polarization")), 1);
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "fec_inner")), 3);
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "system")), 1);
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "modulation")), 2);
        // The active box was never touched, so this shows that a new transponder starts switched
        // on.
        QCOMPARE(first.ints.get(transponderSlot(Kind::Satellite, "MyActive")), 1);
        QCOMPARE(sat.transponders[1].ints.get(kFrequencySlot), 12188000);
        QCOMPARE(sat.transponders[1].ints.get(transponderSlot(Kind::Satellite, "polarization")), 0);
    }

    // Changing, switching off and deleting transponders of the OpenPLi satellites file: the written
    // file holds every change and nothing else changed.
    void changeSwitchOffAndDeleteInARealFile() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        const QString source = f.copyToScratch(EditorFixture::corpus("openpli/satellites.xml"), "in.xml");
        // The state to compare with is read before the editor opens the file. The pointer taken
        // from it below stays valid through all the edits, as the editor works on other tables.
        const KindData original = readBack(Kind::Satellite, source);
        d.assembly().files().openByExtension(source);
        QVERIFY(d.showWindow());
        const std::string name = "133.0W C-band Galaxy 33";
        const EntryRow* before = findEntry(original, name);
        QVERIFY(before && before->transponders.size() == 6);
        // The identity comes from the separate reading and is looked up in the editor's tables.
        // This works because both readings of the same file number the entries alike.
        const int row = d.dm().findEntry(Kind::Satellite, before->id);
        d.grid(Kind::Satellite, false)->setCurrentRow(row);
        d.gridKey(Kind::Satellite, false, Qt::Key_Right);
        GridView* grid = d.grid(Kind::Satellite, true);

        // A new symbol rate and comment for the first, the second switched off.
        grid->setCurrentRow(0);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        d.type("txSSymRate", "30000000");
        d.type("txSComment", "checked");
        d.focusedKey(Qt::Key_F2);
        grid->setCurrentRow(1);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        d.editor<QCheckBox>("chbSActive")->setFocus();
        d.focusedKey(Qt::Key_Space);
        d.focusedKey(Qt::Key_F2);
        // The last two deleted together.
        grid->setCurrentRow(4);
        // Shift+Down extends the selection from row 4 to row 5, the last of the six, so a single
        // F8 with a single answer removes both.
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        f.ui.answer(true);
        d.gridKey(Kind::Satellite, true, Qt::Key_F8);

        const QString path = f.scratch("out.xml");
        f.ui.pick(path);
        QCOMPARE(d.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        const KindData back = readBack(Kind::Satellite, path);
        QCOMPARE(back.entries.size(), original.entries.size());
        // Only the two deleted ones are missing. The one switched off still counts, as it comes
        // back as a row with MyActive 0.
        QCOMPARE(transponderTotal(back), transponderTotal(original) - 2);
        const EntryRow* after = findEntry(back, name);
        QVERIFY(after);
        QCOMPARE(after->transponders.size(), size_t(4));
        const TransponderRow& changed = after->transponders[0];
        QCOMPARE(changed.ints.get(kFrequencySlot), before->transponders[0].ints.get(kFrequencySlot));
        QCOMPARE(changed.ints.get(transponderSlot(Kind::Satellite, "symbol_rate")), 30000000);
        QCOMPARE(changed.comment, std::string(" checked "));
        QCOMPARE(changed.ints.get(transponderSlot(Kind::Satellite, "MyActive")), 1);
        const TransponderRow& off = after->transponders[1];
        QCOMPARE(off.ints.get(kFrequencySlot), before->transponders[1].ints.get(kFrequencySlot));
        QVERIFY(off.ints.get(transponderSlot(Kind::Satellite, "MyActive")) == 0);
        // Rows 2 and 3 keep their places, because the deleted rows stood behind them.
        for (int i = 2; i < 4; ++i)
            QCOMPARE(after->transponders[i].ints.get(kFrequencySlot),
                     before->transponders[i].ints.get(kFrequencySlot));
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // A cable transponder switched off is shown inactive, sets the marker and is written as a
    // comment that the reader brings back.
    void cableTransponderSwitchedOff() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Cable, false));
        d.showList(Kind::Cable, true);
        d.gridKey(Kind::Cable, true, Qt::Key_F5);
        QCOMPARE(d.focusName(), QString("txCFrequency"));
        d.editor<QCheckBox>("chbCActive")->setFocus();
        d.focusedKey(Qt::Key_Space);
        d.focusedKey(Qt::Key_F2);
        GridView* grid = d.grid(Kind::Cable, true);
        QCOMPARE(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(d.assembly().kindPages(Kind::Cable).isChanged());

        const QString path = f.scratch("cables.xml");
        f.ui.pick(path);
        QCOMPARE(d.assembly().files().actXmlSave(), FileCommands::SaveOutcome::Saved);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Looks at the raw bytes, because the reader restores the transponder and so cannot show
        // by itself that it was written as a comment.
        QVERIFY(written.readAll().contains("<!--"));
        const KindData back = readBack(Kind::Cable, path);
        const EntryRow* cable = findEntry(back, "Cable A");
        QVERIFY(cable);
        // Both are still there: the one switched off returns with CActive 0 and its neighbour
        // keeps 1.
        QCOMPARE(cable->transponders.size(), size_t(2));
        QCOMPARE(cable->transponders[0].ints.get(transponderSlot(Kind::Cable, "CActive")), 0);
        QCOMPARE(cable->transponders[1].ints.get(transponderSlot(Kind::Cable, "CActive")), 1);
    }
};

// QTEST_MAIN supplies main with an application object for the widgets. The moc file has to be
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(EditAndSaveTest)
#include "EditAndSaveTest.moc"
