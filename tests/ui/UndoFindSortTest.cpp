// Undo and redo, the find box, column order and Space, driven through the window's keys.

#include "EditingDriver.h"
#include "lang/Catalogue.h"
#include "ui/editor/FindBar.h"
#include "ui/editor/NavBar.h"
#include "ui/main/FileCommands.h"
#include "ui/main/UndoCommands.h"

#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Shown = ScriptedInteraction::Kind;

namespace {

constexpr Kind kSat = Kind::Satellite;
// Row 1 of the satellite fixture, "Sat East": 10744000 H, 10773000 H, 10773000 V, 11914500 H.
constexpr int kEast = 1;

QList<int32_t> frequencies(const EntryRow& entry) {
    QList<int32_t> out;
    for (const TransponderRow& t : entry.transponders)
        out << t.ints.get(kFrequencySlot);
    return out;
}

QList<int> activeFlags(const EntryRow& entry) {
    QList<int> out;
    for (const TransponderRow& t : entry.transponders)
        out << t.ints.valueOrZero(16);
    return out;
}

QString itemTip(MainWindow& w, const char* item) {
    return navBarOf(w)->item(QString::fromLatin1(item))->toolTip();
}

} // namespace

class UndoFindSortTest : public QObject {
    Q_OBJECT

    // "Sat East" current, its transponder page on view, the cursor on a transponder.
    void openEast(EditingDriver& d, int transponder) {
        QVERIFY(d.openFixtureAndShow(kSat));
        d.grid(kSat, false)->setCurrentRow(kEast);
        d.gridKey(kSat, false, Qt::Key_Right);
        d.grid(kSat, true)->setCurrentRow(transponder);
    }

    void selectRows(GridView* grid, const QList<int>& rows) {
        grid->setCurrentRow(rows.first());
        for (int row : rows.mid(1))
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private slots:
    // The Undo item shows its whole caption when two lines of the bar hold it, and follows the bar's
    // width: narrower, it is shortened; wide enough, it is one line again.
    void undoCaptionUsesTheBarsRoom() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        MainWindow& w = d.w();
        openEast(d, 0);
        // The design size, with the bar as wide as the window makes it.
        w.resize(MainWindow::kDesignWidth, MainWindow::kDesignHeight);
        const auto splitter = w.findChild<QSplitter*>("NavSplitter");
        splitter->setSizes({191, MainWindow::kDesignWidth - 191});
        selectRows(d.grid(kSat, true), {1, 3});
        f.ui.answer(true);
        d.gridKey(kSat, true, Qt::Key_F8);
        const QString full("Undo: delete 2 transponders of Sat East");
        QCOMPARE(itemTip(w, "itUndo"), full);
        QPushButton* item = navBarOf(w)->item("itUndo");
        const auto captionNow = [&] {
            QApplication::processEvents();
            return item->text();
        };
        QVERIFY(item->fontMetrics().horizontalAdvance(full) > item->width() - 14);
        QCOMPARE(captionNow().replace(u'\n', u' '), full);
        QVERIFY(captionNow().contains(u'\n'));

        splitter->setSizes({120, MainWindow::kDesignWidth - 120});
        QTRY_VERIFY(captionNow().contains(u'…'));

        const int wide = item->fontMetrics().horizontalAdvance(full) + 80;
        splitter->setSizes({wide, MainWindow::kDesignWidth - wide});
        QTRY_COMPARE(captionNow(), full);
    }

    // Ctrl+Z brings deleted transponders back from another page, shows their page with the cursor
    // on them and, back at the loaded state, clears the marker; Ctrl+Y and Ctrl+Shift+Z redo.
    void undoAndRedoADeleteByKeys() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        MainWindow& w = d.w();
        KindPages& pages = f.assembly().kindPages(kSat);
        const QString fileState = pages.fileStatusText();
        QVERIFY(!navBarOf(w)->item("itUndo")->isEnabled());
        QCOMPARE(navBarOf(w)->caption("itUndo"), QString("Undo"));

        selectRows(d.grid(kSat, true), {1, 3});
        f.ui.answer(true);
        d.gridKey(kSat, true, Qt::Key_F8);
        QCOMPARE(frequencies(d.entry(kSat, kEast)), (QList<int32_t>{10744000, 10773000}));
        QVERIFY(pages.isChanged());
        QCOMPARE(itemTip(w, "itUndo"), QString("Undo: delete 2 transponders of Sat East"));
        QVERIFY(navBarOf(w)->item("itUndo")->isEnabled());
        QVERIFY(!navBarOf(w)->item("itRedo")->isEnabled());

        w.actShowKind(kSat);
        d.grid(kSat, false)->setCurrentRow(0);
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(frequencies(d.entry(kSat, kEast)), (QList<int32_t>{10744000, 10773000, 10773000, 11914500}));
        QCOMPARE(currentPageName(w), QString("tsDevTrans"));
        QCOMPARE(currentPageName(w, "PageTrans"), QString("tsSTransponder"));
        QCOMPARE(d.grid(kSat, false)->currentRow(), kEast);
        QCOMPARE(d.grid(kSat, true)->currentRow(), 1);
        QVERIFY(!pages.isChanged());
        QCOMPARE(pages.fileStatusText(), fileState);
        QCOMPARE(itemTip(w, "itRedo"), QString("Redo: delete 2 transponders of Sat East"));
        QVERIFY(!navBarOf(w)->item("itUndo")->isEnabled());

        d.focusedKey(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(frequencies(d.entry(kSat, kEast)), (QList<int32_t>{10744000, 10773000}));
        QVERIFY(pages.isChanged());
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(d.entry(kSat, kEast).count, 2);
        QVERIFY(pages.isChanged());

        // The navigation item runs the same command.
        QTest::mouseClick(navBarOf(w)->item("itUndo"), Qt::LeftButton);
        QCOMPARE(d.entry(kSat, kEast).count, 4);
        QVERIFY(f.ui.scriptUsedUp());
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // An entry saved in its panel goes back with Ctrl+Z, with its page on view; while a panel is
    // open Ctrl+Z belongs to the editor and the history stays as it is. Loading a file forgets it.
    void undoAnEntryChangeAndLoadClearsTheHistory() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(kSat, false));
        MainWindow& w = d.w();
        d.showList(kSat, false);
        d.grid(kSat, false)->setCurrentRow(kEast);
        d.gridKey(kSat, false, Qt::Key_F5);
        d.type("txSatName", "Sat Renamed");
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(d.commands(kSat, false).isOpen());
        QCOMPARE(d.box("txSatName")->text(), QString("Sat East"));
        d.type("txSatName", "Sat Renamed");
        d.focusedKey(Qt::Key_F2);
        QCOMPARE(QString::fromStdString(d.entry(kSat, kEast).texts[kNameSlot]), QString("Sat Renamed"));
        QCOMPARE(itemTip(w, "itUndo"), QString("Undo: change Sat Renamed"));

        // From another page, through the navigation item.
        w.actShowReceiver();
        QTest::mouseClick(navBarOf(w)->item("itUndo"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(d.entry(kSat, kEast).texts[kNameSlot]), QString("Sat East"));
        QCOMPARE(d.entry(kSat, kEast).transponders.size(), size_t(4));
        QCOMPARE(currentPageName(w), QString("tsDevice"));
        QCOMPARE(d.grid(kSat, false)->currentRow(), kEast);
        QVERIFY(!f.assembly().kindPages(kSat).isChanged());

        d.focusedKey(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.assembly().kindPages(kSat).isChanged());
        f.ui.answer(false); // the unsaved change is let go
        f.assembly().files().openByExtension(EditorFixture::testData("editing-satellites.xml"));
        QVERIFY(!navBarOf(w)->item("itUndo")->isEnabled());
        QVERIFY(!navBarOf(w)->item("itRedo")->isEnabled());
        QVERIFY(f.ui.scriptUsedUp());
    }

    // Text typed into the intro comment is one step once the box is left; undo shows the page.
    void undoAnIntroEdit() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(kSat, false));
        MainWindow& w = d.w();
        f.document().setCurrentKind(kSat);
        w.actShowComment();
        QPlainTextEdit* box = f.assembly().kindPages(kSat).commentBox();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, "A note");
        w.actShowKind(kSat);
        QCOMPARE(d.dm().data(kSat).intro, std::vector<std::string>{"A note"});
        QCOMPARE(itemTip(w, "itUndo"), QString("Undo: edit the intro comment"));
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(d.dm().data(kSat).intro.empty());
        QCOMPARE(box->toPlainText(), QString());
        QCOMPARE(currentPageName(w), QString("tsComment"));
    }

    // Space turns the flag of every selected transponder over, as one step with the marker set.
    void spaceSwitchesTheSelectedTranspondersInOneStep() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        const QList<int> before = activeFlags(d.entry(kSat, kEast));
        QCOMPARE(before, (QList<int>{1, 1, 1, 1}));
        selectRows(d.grid(kSat, true), {0, 2, 3});
        d.gridKey(kSat, true, Qt::Key_Space);
        QCOMPARE(activeFlags(d.entry(kSat, kEast)), (QList<int>{0, 1, 0, 0}));
        QVERIFY(d.assembly().kindPages(kSat).isChanged());
        QCOMPARE(d.grid(kSat, true)->selectedRowNumbers(), (QList<int>{0, 2, 3}));
        QCOMPARE(itemTip(d.w(), "itUndo"), QString("Undo: switch 3 transponders on or off in Sat East"));
        d.gridKey(kSat, true, Qt::Key_Space);
        QCOMPARE(activeFlags(d.entry(kSat, kEast)), before);
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(activeFlags(d.entry(kSat, kEast)), (QList<int>{0, 1, 0, 0}));
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(activeFlags(d.entry(kSat, kEast)), before);
        QVERIFY(!d.assembly().kindPages(kSat).isChanged());
    }

    // Ctrl+F opens the find box above the grid; the grid shows the found rows with their count,
    // F5 edits the found row, Esc closes the box and shows every row with the cursor kept.
    void findOnTheEntryPage() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(kSat, false));
        d.showList(kSat, false);
        GridView* grid = d.grid(kSat, false);
        grid->setCurrentRow(0);
        FindBar* find = f.assembly().kindPages(kSat).entryFind();
        QVERIFY(!find->isVisible());
        d.gridKey(kSat, false, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find->isVisible());
        QCOMPARE(QApplication::focusWidget(), find->textBox());
        QTest::keyClicks(find->textBox(), "EAST");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(find->countLabel()->text(), QString("1 of 2"));
        QCOMPARE(grid->currentRow(), kEast);
        QCOMPARE(d.document().cursor(kSat).entry, kEast);
        QTest::keyClick(find->textBox(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), grid);

        d.gridKey(kSat, false, Qt::Key_F5);
        QCOMPARE(d.box("txSatName")->text(), QString("Sat East"));
        d.focusedKey(Qt::Key_Escape);
        QVERIFY(!d.commands(kSat, false).isOpen());
        QVERIFY(find->isVisible());

        d.gridKey(kSat, false, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->currentRow(), kEast);

        // Nothing found: no current entry until the find ends, then the cursor is back.
        d.gridKey(kSat, false, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(find->textBox(), "eastward");
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(find->countLabel()->text(), QString("0 of 2"));
        d.gridKey(kSat, false, Qt::Key_F5);
        QVERIFY(!d.commands(kSat, false).isOpen());
        QTest::keyClick(find->textBox(), Qt::Key_Escape);
        QCOMPARE(grid->currentRow(), kEast);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // F8 deletes the selected found transponders only; an undo of a row the find hides ends the find.
    void deleteAmongFoundTransponders() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 0);
        GridView* grid = d.grid(kSat, true);
        FindBar* find = f.assembly().kindPages(kSat).transponderFind();
        d.gridKey(kSat, true, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(find->textBox(), "10773");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(find->countLabel()->text(), QString("2 of 4"));
        grid->setFocus();
        grid->selectAll();
        f.ui.answer(true);
        d.gridKey(kSat, true, Qt::Key_F8);
        QCOMPARE(frequencies(d.entry(kSat, kEast)), (QList<int32_t>{10744000, 11914500}));
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(find->countLabel()->text(), QString("0 of 2"));

        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d.entry(kSat, kEast).transponders.size(), size_t(4));
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(find->isVisible());

        // Esc on the grid ends the find; an undo whose row the find hides ends it as well.
        QCOMPARE(d.focusName(), QString("GridSTrans"));
        d.focusedKey(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!find->isVisible());
        grid->setCurrentRow(0);
        d.gridKey(kSat, true, Qt::Key_F5);
        d.type("txSFrequency", "10744500");
        d.focusedKey(Qt::Key_F2);
        d.gridKey(kSat, true, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(find->textBox(), "11914");
        // In the find box Ctrl+Z is the box's own; from the grid it is the history's.
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(find->textBox()->text(), QString());
        QCOMPARE(d.entry(kSat, kEast).transponders[0].ints.get(kFrequencySlot), 10744500);
        QTest::keyClicks(find->textBox(), "11914");
        QTest::keyClick(find->textBox(), Qt::Key_Down);
        d.focusedKey(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!find->isVisible());
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(d.entry(kSat, kEast).transponders[0].ints.get(kFrequencySlot), 10744000);
    }

    // A header click orders the rows shown, a second reverses, a third restores the file order;
    // the cursor stays on its transponder and the file is written in the receiver's order.
    void headerClicksOrderTheViewOnly() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d, 2);
        GridView* grid = d.grid(kSat, true);
        const int32_t id = d.entry(kSat, kEast).transponders[2].id;
        QHeaderView* header = grid->horizontalHeader();
        const int polarization = grid->tuningModel()->columnOfComponent("PolarLookup");
        auto click = [&] {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(polarization) + 5, header->height() / 2));
        };
        auto shownFrequencies = [&] {
            QList<int32_t> out;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                out << grid->model()->index(r, 1).data(TuningTableModel::RawValueRole).toInt();
            return out;
        };
        click();
        // "Horizontal" before "Vertical", equal ones in file order.
        QCOMPARE(shownFrequencies(), (QList<int32_t>{10744000, 10773000, 11914500, 10773000}));
        QCOMPARE(d.entry(kSat, kEast).transponders[grid->currentRow()].id, id);
        QCOMPARE(grid->model()->index(grid->selectionModel()->currentIndex().row(), 2).data().toString(),
                 QString("Vertical"));
        click();
        QCOMPARE(shownFrequencies(), (QList<int32_t>{10773000, 10744000, 10773000, 11914500}));
        QCOMPARE(d.entry(kSat, kEast).transponders[grid->currentRow()].id, id);

        const QString sorted = f.scratch("sorted.xml");
        f.ui.pick(sorted);
        f.assembly().files().actXmlSave();
        click();
        QCOMPARE(shownFrequencies(), (QList<int32_t>{10744000, 10773000, 10773000, 11914500}));
        const QString plain = f.scratch("plain.xml");
        f.ui.pick(plain);
        f.assembly().files().actXmlSave();
        // Byte for byte the same up to the closing line, whose time of writing may differ by a second.
        QFile a(sorted), b(plain);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray sortedText = a.readAll(), plainText = b.readAll();
        const qsizetype stamp = plainText.lastIndexOf("<!-- This file was generated ");
        QVERIFY(stamp > 0);
        QCOMPARE(sortedText.left(stamp), plainText.left(stamp));
        QCOMPARE(sortedText.lastIndexOf("<!-- This file was generated "), stamp);
        QCOMPARE(d.entry(kSat, kEast).transponders[grid->currentRow()].id, id);
    }
};

QTEST_MAIN(UndoFindSortTest)
#include "UndoFindSortTest.moc"
