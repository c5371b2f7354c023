/*
 * Drives the editor's transponder lists and detail panels through key presses, clicks and typed
 * text, then checks the document, the grid cursor, the panel colours, the change marker and the
 * recorded messages. Each test builds its own StartedEditor, so no state passes from one test to
 * the next; its driver finds the widgets, and its ui member records what was shown and gives the
 * prepared answers to questions. A typical run opens a fixture, picks a row, opens the panel with
 * F5 or F9, edits, and closes with F2 or Esc. The order of steps matters, because many keys go to
 * whichever widget has the focus at that moment.
 */
#include "ColumnSlots.h"
#include "EditingDriver.h"
#include "lang/Catalogue.h"
#include "ui/editor/GridFooter.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/UiText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using test::currentPageName;
using test::EditingDriver;
using test::EditorFixture;
using test::navBarOf;
using test::StartedEditor;
using test::transponderSlot;
using Shown = test::ScriptedInteraction::Kind;

namespace {

// Row 1 of the satellite fixture, "Sat East": 10744000 H, 10773000 H, 10773000 V, 11914500 H.
constexpr int kEast = 1;

// The same slot number serves more than one kind: frequencyShorthand reads satellite and cable
// rows through this helper.
int32_t frequency(const TransponderRow& t) {
    return t.ints.get(kFrequencySlot);
}

// Keeps the stored order and any repeated values, so comparing the result with a literal list
// checks sorting, count and values at once.
QList<int32_t> frequencies(const EntryRow& entry) {
    QList<int32_t> out;
    for (const TransponderRow& t : entry.transponders)
        out << frequency(t);
    return out;
}

// Compares the whole value array, including slots that are not marked present, so a stray write to
// an unset slot also counts as a difference. The extra attributes are not compared; a test that
// depends on them has to look at extra itself.
bool sameRow(const TransponderRow& a, const TransponderRow& b) {
    return a.id == b.id && a.ints.present == b.ints.present && a.comment == b.comment &&
           std::equal(std::begin(a.ints.v), std::end(a.ints.v), std::begin(b.ints.v));
}

} // namespace

// Qt Test runs the private slots as tests, in the order of their declaration. A slot whose name
// ends in _data only fills the table for the slot of the same name, which then runs once per row.
// openEast is declared outside the slots section so that it is not run as a test.
class TransponderEditingTest : public QObject {
    Q_OBJECT

    // The satellite fixture open, "Sat East" current, its transponder page on view.
    void openEast(EditingDriver& d, int transponder) {
        QVERIFY(d.openFixtureAndShow(Kind::Satellite));
        // The entry must be current before Right is pressed, because Right shows the transponders
        // of the current entry.
        d.grid(Kind::Satellite, false)->setCurrentRow(kEast);
        d.gridKey(Kind::Satellite, false, Qt::Key_Right);
        QCOMPARE(currentPageName(d.w(), "PageTrans"), QString("tsSTransponder"));
        // Counts from 0 in stored order: 0 is 10744000 H, 1 and 2 are the two rows at 10773000,
        // and 3 is 11914500 H.
        d.grid(Kind::Satellite, true)->setCurrentRow(transponder);
    }

private slots:
    // F9 and F2 add an active transponder at its sorted place, recount the satellite, put the
    // cursor on it and set the marker with its text.
    void insertAndSave() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        KindPages& pages = d.assembly().kindPages(Kind::Satellite);
        DetailPanel* panel = d.panel(Kind::Satellite, true);

        // An open panel locks the grid and the navigation bar and takes the focus to its start
        // editor. A new row begins as active with an empty frequency box.
        d.gridKey(Kind::Satellite, true, Qt::Key_F9);
        QVERIFY(d.commands(Kind::Satellite, true).isOpen());
        QVERIFY(d.frame(Kind::Satellite, true)->isVisible());
        QVERIFY(!d.grid(Kind::Satellite, true)->isEnabled());
        QVERIFY(!navBarOf(d.w())->isEnabled());
        QCOMPARE(d.focusName(), QString("txSFrequency"));
        QVERIFY(d.editor<QCheckBox>("chbSActive")->isChecked());
        QCOMPARE(d.box("txSFrequency")->text(), QString());

        // The highlight is checked while the box still holds the short form, so it must come from
        // the typing and not from the conversion that follows.
        QTest::keyClicks(d.box("txSFrequency"), "11494");
        QVERIFY(panel->isHighlighted(d.box("txSFrequency")));
        // Return moves on to the next editor. Leaving the frequency box is what turns 11494 into
        // 11494000.
        d.focusedKey(Qt::Key_Return);
        QCOMPARE(d.focusName(), QString("cbSPolar"));
        QCOMPARE(d.box("txSFrequency")->text(), QString("11494000"));
        // The two presses end on Vertical, which is stored as 1 in the polarization slot checked
        // below.
        d.focusedKey(Qt::Key_Down);
        d.focusedKey(Qt::Key_Down);
        QCOMPARE(d.editor<QComboBox>("cbSPolar")->currentText(), QString("Vertical"));
        QVERIFY(panel->isHighlighted(d.editor("cbSPolar")));
        d.focusedKey(Qt::Key_Return);
        // The text goes to whatever Return has focused. The symbol_rate check after saving proves
        // that this was the symbol rate box, so a changed editor order would show up there.
        QTest::keyClicks(QApplication::focusWidget(), "27500000");
        d.focusedKey(Qt::Key_F2);

        const EntryRow& east = d.entry(Kind::Satellite, kEast);
        // 11494000 belongs between 10773000 and 11914500, so the new row gets index 3 and the old
        // last row moves to index 4.
        QCOMPARE(frequencies(east), (QList<int32_t>{10744000, 10773000, 10773000, 11494000, 11914500}));
        const TransponderRow& added = east.transponders[3];
        QCOMPARE(added.ints.get(transponderSlot(Kind::Satellite, "MyActive")), 1);
        QCOMPARE(added.ints.get(transponderSlot(Kind::Satellite, "polarization")), 1);
        QCOMPARE(added.ints.get(transponderSlot(Kind::Satellite, "symbol_rate")), 27500000);
        QCOMPARE(east.count, 5);
        QCOMPARE(d.grid(Kind::Satellite, true)->currentRow(), 3);
        // The footer sums over all satellites, not just the current one: five transponders here
        // and one in the other satellite give 6.
        QCOMPARE(pages.entryFooter()->itemText(1), QString("Sum: 6"));
        QVERIFY(pages.isChanged());
        QCOMPARE(pages.fileStatusText(), msg(Msg::sbMainChange));
        QVERIFY(!d.frame(Kind::Satellite, true)->isVisible());
        QVERIFY(d.grid(Kind::Satellite, true)->isEnabled());
        QVERIFY(navBarOf(d.w())->isEnabled());
        QCOMPARE(d.focusName(), QString("GridSTrans"));
        // Saving must also take the highlight off the edited boxes, or the next edit would start
        // with boxes marked as changed.
        QVERIFY(!panel->isHighlighted(d.box("txSFrequency")));
        QVERIFY(!panel->isHighlighted(d.editor("cbSPolar")));
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // Esc after F9 stores nothing, leaves the marker alone and puts the cursor on the first
    // transponder with the frequency that was current; the new row's identity is used up.
    void cancelInsertReturnsToTheFirstEqualFrequency() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 2); // 10773000 V
        // Read before the panel opens, because starting an insert already takes the next id.
        // Cancelling does not give it back, hence the lastId + 1 at the end.
        const int32_t lastId = d.dm().lastTransponderId(Kind::Satellite);

        // Insert starts the same command as F9.
        d.gridKey(Kind::Satellite, true, Qt::Key_Insert);
        QTest::keyClicks(d.box("txSFrequency"), "12000");
        d.focusedKey(Qt::Key_Escape);

        QCOMPARE(d.entry(Kind::Satellite, kEast).transponders.size(), size_t(4));
        // The cursor was on row 2 at 10773000. The search for that frequency runs from the top and
        // meets row 1 first.
        QCOMPARE(d.grid(Kind::Satellite, true)->currentRow(), 1);
        QVERIFY(!d.assembly().kindPages(Kind::Satellite).isChanged());
        QVERIFY(!d.frame(Kind::Satellite, true)->isVisible());
        QVERIFY(!d.panel(Kind::Satellite, true)->isHighlighted(d.box("txSFrequency")));
        QCOMPARE(d.dm().lastTransponderId(Kind::Satellite), lastId + 1);
    }

    // F2 of a changed transponder lands on the first transponder of its frequency as well.
    void saveReturnsToTheFirstEqualFrequency() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 2);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        // Only the symbol rate changes. The frequency stays at 10773000, so the saved row keeps
        // index 2 while the cursor goes to row 1, the first with that frequency.
        d.type("txSSymRate", "27500000");
        d.focusedKey(Qt::Key_F2);
        const EntryRow& east = d.entry(Kind::Satellite, kEast);
        QCOMPARE(east.transponders[2].ints.get(transponderSlot(Kind::Satellite, "symbol_rate")), 27500000);
        QCOMPARE(d.grid(Kind::Satellite, true)->currentRow(), 1);
        QCOMPARE(east.count, 4);
    }

    // F5, a change and Esc: the transponder keeps its values, the editors show them again in
    // their normal colour, and the marker stays clear.
    void cancelChangeRestores() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        // This has to be a copy: a reference into the document would show any unwanted change on
        // both sides of the later comparison.
        const TransponderRow before = d.entry(Kind::Satellite, kEast).transponders[0];
        DetailPanel* panel = d.panel(Kind::Satellite, true);

        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        QCOMPARE(d.box("txSFrequency")->text(), QString("10744000"));
        QCOMPARE(d.editor<QComboBox>("cbSFec")->currentText(), QString("7/8"));
        auto* active = d.editor<QCheckBox>("chbSActive");
        // The box gets the focus first, because an editor of this sort is highlighted only for a
        // change made while it has the focus.
        active->setFocus();
        QTest::keyClick(active, Qt::Key_Space);
        QVERIFY(!active->isChecked());
        QVERIFY(panel->isHighlighted(active));
        d.type("txSComment", "changed");
        // Hint 4 cancels the edit, so this covers the mouse way to the same result as Esc.
        d.clickHint(Kind::Satellite, true, 4);

        QVERIFY(sameRow(d.entry(Kind::Satellite, kEast).transponders[0], before));
        QVERIFY(active->isChecked());
        QCOMPARE(d.box("txSComment")->text(), QString());
        QVERIFY(!panel->isHighlighted(active));
        // A check box shows its state through the Window colour role, whereas typedFlags looks at
        // the Base role for line edits.
        QCOMPARE(active->palette().color(QPalette::Window), DetailPanel::normalColor());
        QVERIFY(!d.assembly().kindPages(Kind::Satellite).isChanged());
    }

    // With several rows selected, Change is refused with an error and opens nothing, while Delete
    // asks one question and then removes the whole selection. Both Delete and F8 start the
    // deletion.
    void severalSelectedRows() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        KindPages& pages = d.assembly().kindPages(Kind::Satellite);
        GridView* grid = d.grid(Kind::Satellite, true);
        // Selecting row 0 sets the anchor. Each Shift+Down then extends the range by one row,
        // which gives 0 to 2 after two presses.
        grid->selectRow(0);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1, 2}));

        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        QCOMPARE(f.ui.texts(Shown::Error), QStringList{msg(Msg::msgErrMultiEdit)});
        QVERIFY(!d.commands(Kind::Satellite, true).isOpen());

        // The answer has to be set before the key press, since the question is asked and answered
        // while the key is being handled. After a refusal the rows are still selected, so F8 can
        // work on the same selection.
        f.ui.answer(false);
        d.gridKey(Kind::Satellite, true, Qt::Key_Delete);
        QCOMPARE(d.entry(Kind::Satellite, kEast).transponders.size(), size_t(4));
        f.ui.answer(true);
        d.gridKey(Kind::Satellite, true, Qt::Key_F8);
        // Two questions are on record, one from the refused attempt and one from the accepted one.
        // Three selected rows still cause a single question per attempt.
        QCOMPARE(f.ui.texts(Shown::Question), QStringList(2, msg(Msg::dlgTransF8)));
        const EntryRow& east = d.entry(Kind::Satellite, kEast);
        QCOMPARE(frequencies(east), QList<int32_t>{11914500});
        QCOMPARE(east.count, 1);
        // One transponder is left here and one in the other satellite, which makes 2.
        QCOMPARE(pages.entryFooter()->itemText(1), QString("Sum: 2"));
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(pages.isChanged());
        // Every edit says the data has been changed.
        QCOMPARE(pages.fileStatusText(), msg(Msg::sbMainChange));
    }

    // Shift+Ctrl+End and Shift+Ctrl+Home select from the cursor (or the anchor of a Shift selection)
    // to the last and first row; Ctrl alone still only moves. The rows a command acts on are those of
    // every selected range, once each.
    void selectionToTheEndsAndAcrossRanges() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 1);
        GridView* grid = d.grid(Kind::Satellite, true);
        grid->setFocus();
        grid->selectRow(1);

        // Starting from row 1 of four rows, the selection runs to the last row and the cursor
        // follows to row 3.
        d.gridKey(Kind::Satellite, true, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{1, 2, 3}));
        QCOMPARE(grid->currentRow(), 3);
        // The anchor stays on row 1: going to the top now selects rows 0 and 1.
        d.gridKey(Kind::Satellite, true, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1}));
        QCOMPARE(grid->currentRow(), 0);
        // The cursor kept by the document must follow the grid, since commands and other views
        // read the position from there.
        QCOMPARE(d.document().cursor(Kind::Satellite).transponder, 0);

        // Ctrl+End moves the cursor to row 3 but leaves rows 0 and 1 selected, so the current row
        // can lie outside the selection.
        d.gridKey(Kind::Satellite, true, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1}));

        // Two ranges, one inside the other and one apart, count each row once and in grid order.
        QItemSelectionModel* sel = grid->selectionModel();
        // Without a Clear flag each select call adds to what is there, and Rows widens the single
        // cell in column 0 to its full row.
        const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
        sel->clearSelection();
        // Row 3 is selected first and row 1 is covered twice. The expected 0, 1, 3 therefore shows
        // both that the result is sorted and that repeated rows are dropped.
        sel->select(QItemSelection(grid->model()->index(3, 0), grid->model()->index(3, 0)), flags);
        sel->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(1, 0)), flags);
        sel->select(QItemSelection(grid->model()->index(1, 0), grid->model()->index(1, 0)), flags);
        QCOMPARE(grid->selectedRowNumbers(), (QList<int>{0, 1, 3}));

        f.ui.answer(true);
        d.gridKey(Kind::Satellite, true, Qt::Key_F8);
        // Rows 0, 1 and 3 go and old row 2 remains, the vertical one of the two at 10773000. Had
        // row 1 been handled twice, the surviving row could have been lost as well.
        QCOMPARE(frequencies(d.entry(Kind::Satellite, kEast)), QList<int32_t>{10773000});
    }

    // The deletion list takes every selected row, also beyond 10000.
    void deleteOfMoreThanTenThousandRows() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
                         "<sat name=\"Big\" flags=\"0\" position=\"130\">\n";
        // The frequency rises by 1 with each row, from 10000000 to 10010004, so no two
        // transponders are equal.
        for (int i = 0; i < 10005; ++i)
            xml += "<transponder frequency=\"" + QByteArray::number(10000000 + i) +
                   "\" symbol_rate=\"22000000\" polarization=\"0\" fec_inner=\"3\" system=\"0\" "
                   "modulation=\"1\" />\n";
        xml += "</sat>\n</satellites>\n";
        d.open("big.xml", xml);
        QVERIFY(d.showWindow());
        d.showList(Kind::Satellite, true);
        GridView* grid = d.grid(Kind::Satellite, true);
        grid->selectAll();
        // Checking the selection before deleting separates a short selection list from a deletion
        // that stops early.
        QCOMPARE(grid->selectedRowNumbers().size(), 10005);
        f.ui.answer(true);
        d.gridKey(Kind::Satellite, true, Qt::Key_F8);
        QCOMPARE(d.entry(Kind::Satellite, 0).transponders.size(), size_t(0));
        // The satellite itself stays as entry 0. Its stored count has to drop to 0 together with
        // the list, and the grid model must have no rows left.
        QCOMPARE(d.entry(Kind::Satellite, 0).count, 0);
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    // The frequency typed into the real editor, as it stands after leaving the box and as stored.
    void frequencyShorthand_data() {
        // The kind is passed as an int and cast back in the test, so the table needs only types
        // that Qt already knows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        const int sat = int(Kind::Satellite);
        QTest::newRow("Ku band in MHz") << sat << "txSFrequency"
                                        << "11494" << 11494000;
        // 3700 lies well outside the range around 11494 and is still multiplied by 1000, so more
        // than one band takes the short form.
        QTest::newRow("C band in MHz") << sat << "txSFrequency"
                                       << "3700" << 3700000;
        // The limits themselves are excluded: 12750 and, in the next row, 10700 stay as typed,
        // while 11494 between them becomes 11494000.
        QTest::newRow("upper end stays") << sat << "txSFrequency"
                                         << "12750" << 12750;
        QTest::newRow("lower end stays") << sat << "txSFrequency"
                                         << "10700" << 10700;
        QTest::newRow("kHz stays") << sat << "txSFrequency"
                                   << "11494000" << 11494000;
        // The same digits that a satellite frequency expands are stored unchanged for cable, so
        // the conversion depends on the kind.
        QTest::newRow("cable stays") << int(Kind::Cable) << "txCFrequency"
                                     << "11494" << 11494;
    }

    void frequencyShorthand() {
        QFETCH(int, kind);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(k, false));
        d.showList(k, true);
        d.gridKey(k, true, Qt::Key_F9);
        QLineEdit* box = d.box(editor.toLatin1().constData());
        QCOMPARE(d.focusName(), editor);
        QTest::keyClicks(box, typed);
        // Tab leaves the box and so triggers the conversion. The text is checked before saving to
        // show that the user already sees the final value.
        d.focusedKey(Qt::Key_Tab);
        QCOMPARE(box->text(), QString::number(stored));
        // Hint 0 saves the edit.
        d.clickHint(k, true, 0);
        // The new row may be sorted in anywhere, so it is found through the document's cursor,
        // which saving places on it.
        QCOMPARE(frequency(d.document().currentEntry(k)->transponders[d.document().cursor(k).transponder]),
                 stored);
    }

    // A value that is no 32-bit number is refused with a message naming the field; nothing is
    // stored, the panel stays open with the focus in that box, and the edit can still be saved or
    // cancelled.
    void conversionErrorKeepsTheEditOpen_data() {
        QTest::addColumn<int>("kind");
        // False selects the panel of the entry itself, so one test body covers both sorts of
        // panel.
        QTest::addColumn<bool>("transponders");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString range = " is out of range: a value from -2147483648 to 2147483647 is expected.";
        QTest::newRow("satellite frequency") << int(Kind::Satellite) << true << "txSFrequency"
                                             << "12a4"
                                             << "Frequency: '12a4' is not a whole number.";
        QTest::newRow("cable symbol rate") << int(Kind::Cable) << true << "txCSymRate"
                                           << "6900x"
                                           << "Symbol Rate: '6900x' is not a whole number.";
        // A position says how it is written, whatever was wrong with it.
        const QString position = " is not a position. Give it in tenths of a degree, east positive, west "
                                 "negative: 192 for 19.2°E, -300 for 30.0°W.";
        // A position uses one text for every failure. Even the value below the 32-bit limit
        // further down gets this text and not the range message.
        QTest::newRow("satellite position") << int(Kind::Satellite) << false << "txSatPosition"
                                            << "east"
                                            << "Position: 'east'" + position;
        QTest::newRow("satellite position in degrees") << int(Kind::Satellite) << false << "txSatPosition"
                                                       << "19.2E"
                                                       << "Position: '19.2E'" + position;
        // This is a whole number but larger than 2147483647, so the message is about the range and
        // not about the form.
        QTest::newRow("cable symbol rate beyond 32 bits") << int(Kind::Cable) << true << "txCSymRate"
                                                          << "99999999999"
                                                          << "Symbol Rate: '99999999999'" + range;
        // One below -2147483648, the smallest value that fits.
        QTest::newRow("position below 32 bits") << int(Kind::Satellite) << false << "txSatPosition"
                                                << "-2147483649"
                                                << "Position: '-2147483649'" + position;
        // A lone minus sign has no digits, so it has to be refused and not read as 0.
        QTest::newRow("a sign alone") << int(Kind::Terrestrial) << true << "txTFrequency"
                                      << "-"
                                      << "Frequency: '-' is not a whole number.";
    }

    void conversionErrorKeepsTheEditOpen() {
        QFETCH(int, kind);
        QFETCH(bool, transponders);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(k, false));
        d.showList(k, transponders);
        // Copied before the panel opens, so the later comparison is with the state before the
        // edit.
        const EntryRow before = d.entry(k, 0);
        d.gridKey(k, transponders, Qt::Key_F5);
        d.type(editor.toLatin1().constData(), typed);
        // Return moves the focus on, and F2 then tries to save. Exactly one message is expected
        // from both keys together, and the refused save has to bring the focus back to the faulty
        // box.
        d.focusedKey(Qt::Key_Return);
        d.focusedKey(Qt::Key_F2);

        QCOMPARE(f.ui.texts(Shown::Error), QStringList{message});
        // A refused save must leave waitDepth balanced at 0.
        QCOMPARE(f.ui.waitDepth, 0);
        QVERIFY(d.commands(k, transponders).isOpen());
        QCOMPARE(d.focusName(), editor);
        const EntryRow& after = d.entry(k, 0);
        QCOMPARE(after.ints.v[1], before.ints.v[1]);
        QVERIFY(sameRow(after.transponders[0], before.transponders[0]));
        QVERIFY(!d.assembly().kindPages(k).isChanged());

        // The driver's type replaces the faulty text. 4711 is valid for all the fields in the
        // table, so F2 can now finish the same edit without reopening the panel.
        d.type(editor.toLatin1().constData(), "4711");
        d.focusedKey(Qt::Key_F2);
        QVERIFY(!d.commands(k, transponders).isOpen());
        QVERIFY(d.assembly().kindPages(k).isChanged());
    }

    // The attributes without a column are one box of name="value" pairs: shown as the file has them,
    // a pair the panel has a field for or that is no pair refused with the panel open, and what is
    // taken is written. The new columns show their values beside it.
    void otherAttributesAreShownEditedAndChecked() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        // plp_id has a field in the panel and note has none, so the one transponder exercises both
        // places.
        d.open("terrestrial.xml",
               "<?xml version=\"1.0\"?>\n<locations><terrestrial name=\"T\"><transponder "
               "centre_frequency=\"474000000\" plp_id=\"2\" note=\"a&amp;b\"/></terrestrial>"
               "</locations>\n");
        QVERIFY(d.showWindow());
        d.showList(Kind::Terrestrial, true);
        d.gridKey(Kind::Terrestrial, true, Qt::Key_F5);
        DetailCommands& commands = d.commands(Kind::Terrestrial, true);
        QVERIFY(commands.isOpen());
        QCOMPARE(d.box("txTPlpId")->text(), QString("2"));
        // The box shows the value in its escaped form: the ampersand stays as &amp; just as in the
        // file.
        QCOMPARE(d.box("txTOther")->text(), QString("note=\"a&amp;b\""));

        // Three ways to be refused: a name that has its own field, text that is no pair, and the
        // same name given twice.
        const struct {
            const char* typed;
            QString message;
        } refused[] = {
            {"plp_id=\"3\"", msg(Msg::msgErrOtherAttrColumn).arg("plp_id")},
            {"note", msg(Msg::msgErrOtherAttr).arg("note")},
            {"a=\"1\" a=\"2\"", msg(Msg::msgErrOtherAttrTwice).arg("a")},
        };
        for (const auto& r : refused) {
            // Cleared on each pass, so that the comparison sees only the message of the current
            // case.
            f.ui.shown.clear();
            d.type("txTOther", QString::fromUtf8(r.typed));
            d.focusedKey(Qt::Key_F2);
            QCOMPARE(f.ui.texts(Shown::Error), QStringList{r.message});
            QVERIFY(commands.isOpen());
            QCOMPARE(d.focusName(), QString("txTOther"));
        }
        // None of the refused saves may set the change marker, which is why this is checked before
        // the valid one.
        QVERIFY(!d.assembly().kindPages(Kind::Terrestrial).isChanged());

        f.ui.shown.clear();
        // The z value is typed in single quotes on purpose. The stored text has double quotes
        // around it and starts with a blank.
        d.type("txTOther", "note=\"c\" z='1'");
        d.type("txTPlpId", "5");
        d.focusedKey(Qt::Key_F2);
        QVERIFY(!commands.isOpen());
        const TransponderRow& row = d.entry(Kind::Terrestrial, 0).transponders.at(0);
        QCOMPARE(row.extra.str(), std::string(" note=\"c\" z=\"1\""));
        QCOMPARE(row.ints.get(transponderSlot(Kind::Terrestrial, "TPlpId")), 5);
        QVERIFY(d.assembly().kindPages(Kind::Terrestrial).isChanged());
    }

    // Two satellite transponders of one satellite may not agree in every written value; the
    // multistream fields count too. The message names the shared values as the panel shows them.
    void duplicateKeepsTheEditOpen() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 2); // 10773000 V, otherwise equal to row 1
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        d.editor<QComboBox>("cbSPolar")->setFocus();
        // Up changes Vertical to Horizontal, the only difference between rows 2 and 1, so the
        // edited row now equals its neighbour.
        d.focusedKey(Qt::Key_Up);
        QCOMPARE(d.editor<QComboBox>("cbSPolar")->currentText(), QString("Horizontal"));
        d.focusedKey(Qt::Key_F2);

        // The values appear in display form: digits grouped in threes and list texts in place of
        // stored numbers. The multistream fields, which are not set here, are not listed.
        QCOMPARE(
            f.ui.texts(Shown::Error),
            QStringList{"Key violation: \"Sat East\" already has a transponder with the same values: "
                        "Frequency: 10 773 000, Polarization: Horizontal, Symbol Rate: 22 000 000, FEC: 3/4, "
                        "System: DVB-S, Modulation: QPSK."});
        QVERIFY(d.commands(Kind::Satellite, true).isOpen());
        const EntryRow& east = d.entry(Kind::Satellite, kEast);
        // The stored row still holds 1, Vertical, so the refused change exists only in the open
        // panel.
        QCOMPARE(east.transponders[2].ints.get(transponderSlot(Kind::Satellite, "polarization")), 1);
        QVERIFY(!d.assembly().kindPages(Kind::Satellite).isChanged());

        // A stream id of 5 is enough to tell the rows apart, so the same edit can be saved with
        // the polarization already changed.
        d.type("txSIsid", "5");
        d.focusedKey(Qt::Key_F2);
        QVERIFY(!d.commands(Kind::Satellite, true).isOpen());
        QCOMPARE(east.transponders.size(), size_t(4));
        // east refers to the document's entry and not to a copy, so these checks see the saved
        // values. Rows 1 and 2 are now both horizontal and differ only in is_id.
        QCOMPARE(east.transponders[1].ints.get(transponderSlot(Kind::Satellite, "polarization")), 0);
        QCOMPARE(east.transponders[2].ints.get(transponderSlot(Kind::Satellite, "polarization")), 0);
        QCOMPARE(east.transponders[2].ints.get(transponderSlot(Kind::Satellite, "is_id")), 5);
    }

    // The kind differences: each kind's message when it has no entry, and what F9 gives there.
    void insertWithoutEntry_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("atsc") << int(Kind::Atsc) << "First, get the appropriate ATSC item.";
        QTest::newRow("cable") << int(Kind::Cable) << "First, get the appropriate Cable item.";
        QTest::newRow("satellite") << int(Kind::Satellite) << "First, get the appropriate satellite item.";
        QTest::newRow("terrestrial") << int(Kind::Terrestrial)
                                     << "First, get the appropriate Terrestrial item.";
    }

    void insertWithoutEntry() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.showWindow());
        d.showList(k, true);
        // Change and Delete do nothing and say nothing without an entry. F9 alone shows the hint,
        // so the check for no messages has to come before it.
        d.gridKey(k, true, Qt::Key_F5);
        d.gridKey(k, true, Qt::Key_F8);
        QVERIFY(f.ui.shown.isEmpty());
        d.gridKey(k, true, Qt::Key_F9);
        QCOMPARE(f.ui.texts(Shown::Information), QStringList{message});
        QVERIFY(!d.commands(k, true).isOpen());

        // With an entry, F9 opens an active transponder at the frequency box.
        d.openFixture(k);
        d.showList(k, true);
        d.gridKey(k, true, Qt::Key_F9);
        QVERIFY(d.commands(k, true).isOpen());
        const DetailPanelDesc& desc = d.panel(k, true)->description();
        QCOMPARE(d.focusName(), QString(desc.startEditor));
        // The cast relies on field 0 being the check box for the active flag in the transponder
        // panel of every kind in the table.
        QVERIFY(static_cast<QCheckBox*>(d.panel(k, true)->editor(0))->isChecked());
    }

    // The six frequency and rate boxes turn yellow only after a key; the others on any change made
    // while they have the focus. Save and cancel clear the typed flags.
    void typedFlags_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("typedFlag");
        QTest::newRow("txSFrequency") << int(Kind::Satellite) << "txSFrequency" << true;
        QTest::newRow("txSSymRate") << int(Kind::Satellite) << "txSSymRate" << true;
        QTest::newRow("txSPLSCode") << int(Kind::Satellite) << "txSPLSCode" << true;
        QTest::newRow("txCFrequency") << int(Kind::Cable) << "txCFrequency" << true;
        QTest::newRow("txTFrequency") << int(Kind::Terrestrial) << "txTFrequency" << true;
        QTest::newRow("txAFrequency") << int(Kind::Atsc) << "txAFrequency" << true;
        QTest::newRow("txSOnid") << int(Kind::Satellite) << "txSOnid" << false;
        // The cable symbol rate is not one of the flagged boxes, although the satellite one is.
        QTest::newRow("txCSymRate") << int(Kind::Cable) << "txCSymRate" << false;
    }

    void typedFlags() {
        QFETCH(int, kind);
        QFETCH(QString, editor);
        QFETCH(bool, typedFlag);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(k, false));
        d.showList(k, true);
        d.gridKey(k, true, Qt::Key_F5);
        DetailPanel* panel = d.panel(k, true);
        QLineEdit* box = d.box(editor.toLatin1().constData());

        // Taking and leaving the focus changes nothing.
        box->setFocus();
        d.focusedKey(Qt::Key_Tab);
        QVERIFY(!panel->isHighlighted(box));
        // A change while focused without a key (pasted with the mouse).
        box->setFocus();
        // setText changes the box without a key event. A flagged box must stay uncoloured at this
        // point, while the others are highlighted at once.
        box->setText("1234");
        QCOMPARE(panel->isHighlighted(box), !typedFlag);
        QCOMPARE(panel->isTyped(box), false);
        // After a real key both sorts of box are highlighted, but only the flagged ones report as
        // typed.
        QTest::keyClick(box, Qt::Key_5);
        QVERIFY(panel->isHighlighted(box));
        QCOMPARE(box->palette().color(QPalette::Base), DetailPanel::changedColor());
        QCOMPARE(panel->isTyped(box), typedFlag);
        d.focusedKey(Qt::Key_Escape);
        QVERIFY(!panel->isTyped(box));
        QVERIFY(!panel->isHighlighted(box));
        QCOMPARE(box->palette().color(QPalette::Base), DetailPanel::normalColor());
    }

    // Enter goes round the editors of every panel in their order, from the last back to the first.
    void enterRing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("transponders");
        // Builds one row for each kind and panel, named after the panel's first editor.
        for (Kind k : kAllKinds)
            for (bool t : {false, true})
                QTest::newRow(detailPanelDesc(k, t).fields[0].editor) << int(k) << t;
    }

    void enterRing() {
        QFETCH(int, kind);
        QFETCH(bool, transponders);
        const Kind k = static_cast<Kind>(kind);
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(k, false));
        d.showList(k, transponders);
        d.gridKey(k, transponders, Qt::Key_F5);
        const DetailPanelDesc& desc = detailPanelDesc(k, transponders);
        QStringList expected;
        for (const DetailField& field : desc.fields)
            expected << field.editor;
        const qsizetype start = expected.indexOf(desc.startEditor);
        // Turns the field order so that it begins at the start editor: fields A, B, C, D with
        // start B give B, C, D, A.
        expected = expected.mid(start) + expected.mid(0, start);
        QStringList visited;
        // The focus is noted before each Return, so after as many presses as there are fields it
        // must be back on the start editor.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            visited << d.focusName();
            d.focusedKey(Qt::Key_Return);
        }
        QCOMPARE(visited, expected);
        QCOMPARE(d.focusName(), QString(desc.startEditor));
        QVERIFY(d.commands(k, transponders).isOpen());
    }

    // In an open drop-down list Enter only chooses; the focus stays on the list's box.
    void enterInAnOpenList() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        auto* polar = d.editor<QComboBox>("cbSPolar");
        polar->setFocus();
        polar->showPopup();
        // Popups may appear and vanish with a delay, so the test polls for both and does not check
        // at once.
        QTRY_VERIFY(polar->view()->isVisible());
        // While the list is open the keys go to its view and not to the combo box. The row starts
        // as Horizontal, so one Down reaches Vertical.
        QTest::keyClick(polar->view(), Qt::Key_Down);
        QTest::keyClick(polar->view(), Qt::Key_Return);
        QTRY_VERIFY(!polar->view()->isVisible());
        QCOMPARE(polar->currentText(), QString("Vertical"));
        QCOMPARE(d.focusName(), QString("cbSPolar"));
        QVERIFY(d.panel(Kind::Satellite, true)->isHighlighted(polar));
    }

    // Left arrow and a double click go back to the entries, with the same entry focused.
    void backToTheEntries() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Terrestrial));
        d.grid(Kind::Terrestrial, false)->setCurrentRow(1);
        d.gridKey(Kind::Terrestrial, false, Qt::Key_Right);
        QCOMPARE(currentPageName(d.w()), QString("tsDevTrans"));
        QCOMPARE(d.grid(Kind::Terrestrial, true)->model()->rowCount(), 2);
        d.gridKey(Kind::Terrestrial, true, Qt::Key_Left);
        QCOMPARE(currentPageName(d.w()), QString("tsDevice"));
        QCOMPARE(currentPageName(d.w(), "PageDevice"), QString("tsTerr"));
        QCOMPARE(d.focusName(), QString("gridTerr"));
        QCOMPARE(d.grid(Kind::Terrestrial, false)->currentRow(), 1);

        // A double click: the press that makes the row the pressed one, then the double click.
        auto doubleClick = [](GridView* grid, int row) {
            // visualRect gives viewport coordinates, so the clicks have to be sent to the viewport
            // and not to the grid.
            const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        };
        doubleClick(d.grid(Kind::Terrestrial, false), 1);
        QCOMPARE(d.focusName(), QString("gridTTrans"));
        doubleClick(d.grid(Kind::Terrestrial, true), 0);
        QCOMPARE(d.focusName(), QString("gridTerr"));
    }

    // The hint panels run the commands; their conditions decide whether they act.
    void hintPanels() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        // isInserting and workingRow are needed here, so the cast relies on the transponder side
        // holding a TransponderCommands object.
        auto& commands = static_cast<TransponderCommands&>(d.commands(Kind::Satellite, true));
        d.clickHint(Kind::Satellite, true, 3);
        QVERIFY(commands.isInserting());
        // A second insert would start a new working row with a new id. An unchanged id therefore
        // proves that the hints clicked below did nothing.
        const int32_t id = commands.workingRow().id;
        d.clickHint(Kind::Satellite, true, 3);
        d.clickHint(Kind::Satellite, true, 1);
        d.clickHint(Kind::Satellite, true, 5);
        QCOMPARE(commands.workingRow().id, id);
        QVERIFY(commands.isInserting());
        QCOMPARE(currentPageName(d.w()), QString("tsDevTrans"));
        QTest::keyClicks(d.box("txSFrequency"), "12000000");
        d.clickHint(Kind::Satellite, true, 0);
        QVERIFY(!commands.isOpen());
        // The four rows of the fixture and the one new row make 5, so the repeated click on hint 3
        // added nothing.
        QCOMPARE(d.entry(Kind::Satellite, kEast).count, 5);
        // The same hint that was ignored with the panel open now leads back to the entries.
        d.clickHint(Kind::Satellite, true, 5);
        QCOMPARE(currentPageName(d.w()), QString("tsDevice"));
    }

    // The tabs stay usable: another kind can be edited meanwhile, and the navigation bar comes
    // back with the last panel closed. Files dropped meanwhile are refused.
    void tabsStayUsableWhileAPanelIsOpen() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        // Opened before openEast, so that the satellite list is the current one when the edit
        // starts.
        d.openFixture(Kind::Cable);
        openEast(d, 0);
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        // The entry grid of this kind is locked too, which keeps the entry under the open panel
        // from changing.
        QVERIFY(!d.grid(Kind::Satellite, false)->isEnabled());

        d.w().findChild<QTabWidget*>("PageTrans")->setCurrentIndex(kindIndex(Kind::Cable));
        QCOMPARE(int(d.document().currentKind()), int(Kind::Cable));
        QVERIFY(d.grid(Kind::Cable, true)->isEnabled());
        d.gridKey(Kind::Cable, true, Qt::Key_F5);
        QVERIFY(d.commands(Kind::Cable, true).isOpen());

        // The event keeps only a pointer to the mime data, so mime is declared first and outlives
        // it.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(EditorFixture::testData("editing-satellites.xml"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns after the event has been handled, so the accepted state can be read
        // straight away.
        QApplication::sendEvent(&d.w(), &enter);
        QVERIFY(!enter.isAccepted());

        // Called directly because the cable page is now on view and has the focus. The cable panel
        // is still open, so the navigation bar must stay locked.
        d.commands(Kind::Satellite, true).run(DetailCommands::Cancel);
        QVERIFY(!navBarOf(d.w())->isEnabled());
        QVERIFY(d.grid(Kind::Satellite, true)->isEnabled());
        QTest::keyClick(d.box("txCFrequency"), Qt::Key_Escape);
        QVERIFY(!d.commands(Kind::Cable, true).isOpen());
        QVERIFY(navBarOf(d.w())->isEnabled());
    }

    // While the transponder panel of a kind is open, the kind's entry commands leave it alone.
    void entryCommandsWaitForTheTransponderPanel() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        d.gridKey(Kind::Satellite, true, Qt::Key_F9);
        // The commands are run directly, since the entry grid is locked and could not pass on
        // their keys. Any of them acting would show up as a message, an opened entry panel, a
        // closed transponder panel or a changed entry count.
        for (auto command : {DetailCommands::Change, DetailCommands::Delete, DetailCommands::New,
                             DetailCommands::Cancel, DetailCommands::Save})
            d.commands(Kind::Satellite, false).run(command);
        QVERIFY(f.ui.shown.isEmpty());
        QVERIFY(!d.commands(Kind::Satellite, false).isOpen());
        QVERIFY(d.commands(Kind::Satellite, true).isOpen());
        QCOMPARE(d.entryCount(Kind::Satellite), size_t(2));
        QVERIFY(!d.grid(Kind::Satellite, true)->isEnabled());
    }
};

// Supplies main with an application object for the widgets. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TransponderEditingTest)
#include "TransponderEditingTest.moc"
