// The names of the receiver's codes in the window follow the user-interface language: grids,
// drop-down lists, find and order, as the language commands switch it while the program runs;
// transponder lines on the clipboard stay the numbers they always were.
#include "EditingDriver.h"
#include "store/TuningTables.h"
#include "ui/editor/FindSortModel.h"
#include "ui/editor/TuningTableModel.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QtTest>

using namespace velmora;
using test::EditingDriver;
using test::EditorFixture;
using test::StartedEditor;

namespace {

constexpr int kEast = 1; // "Sat East" of editing-satellites.xml: flags 1, four transponders

// The visible column of a grid that shows the code table's names.
int codeColumn(const TuningTableModel& model, CodeTableId table) {
    for (int c = 0; c < model.visibleColumnCount(); ++c)
        if (model.columnDesc(c).type == ColumnType::Lookup && model.columnDesc(c).codeTable == table)
            return c;
    return -1;
}

// What the grid shows in a column, row by row as shown.
QStringList shownColumn(GridView* grid, int column) {
    QStringList out;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, column).data().toString();
    return out;
}

} // namespace

class CodeNamesWindowTest : public QObject {
    Q_OBJECT

    void language(EditorFixture& f, const char* command) { f.assembly().action(command)->trigger(); }

    void openEast(EditingDriver& d) {
        QVERIFY(d.openFixtureAndShow(Kind::Satellite));
        d.grid(Kind::Satellite, false)->setCurrentRow(kEast);
        d.gridKey(Kind::Satellite, false, Qt::Key_Right);
    }

private slots:
    void gridsListsFindAndOrderFollowTheLanguage() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d);
        GridView* entries = d.grid(Kind::Satellite, false);
        GridView* grid = d.grid(Kind::Satellite, true);
        const int polar = codeColumn(*grid->tuningModel(),
                                     codeTableOf(kindDesc(Kind::Satellite).transponder, "polarization"));
        const int flags =
            codeColumn(*entries->tuningModel(), codeTableOf(kindDesc(Kind::Satellite).entry, "flags"));
        QVERIFY(polar >= 0 && flags >= 0);
        grid->setCurrentRow(2);
        QCOMPARE(shownColumn(grid, polar),
                 QStringList({"Horizontal", "Horizontal", "Vertical", "Horizontal"}));
        QCOMPARE(entries->model()->index(kEast, flags).data().toString(), QString("Network scan"));

        // A find for the German name finds nothing in English, and the row once German shows.
        grid->setFindText(QStringLiteral("VERTIKAL"));
        QCOMPARE(grid->model()->rowCount(), 0);
        language(f, "actLangDe");
        QCOMPARE(shownColumn(grid, polar), QStringList({"Vertikal"}));
        QCOMPARE(grid->shownModel()->sourceRow(0), 2);
        QCOMPARE(entries->model()->index(kEast, flags).data().toString(), QString("Netzwerksuche"));
        grid->setFindText(QString());
        QCOMPARE(grid->currentRow(), 2);

        // Ordered by polarization: horizontal first in English and German, vertical first in Russian
        // (В before Г); Russian capitals fold to the small letters of the names.
        grid->cycleOrder(polar);
        QCOMPARE(grid->shownModel()->sourceRow(3), 2);
        language(f, "actLangRu");
        QCOMPARE(grid->shownModel()->sourceRow(0), 2);
        QCOMPARE(shownColumn(grid, polar).first(), QString("Вертикальная"));
        QCOMPARE(grid->currentRow(), 2);
        grid->setFindText(QStringLiteral("ГОРИЗОНТАЛЬНАЯ"));
        QCOMPARE(grid->model()->rowCount(), 3);
        grid->setFindText(QString());
        // The column is as wide as the longest Russian name of the table.
        QVERIFY(grid->columnWidth(polar) >
                grid->fontMetrics().horizontalAdvance(QStringLiteral("Круговая правая")));

        // The detail panel, built in English, lists the Russian names when it opens.
        grid->setCurrentRow(2);
        grid->setFocus();
        d.gridKey(Kind::Satellite, true, Qt::Key_F5);
        auto* list = d.editor<QComboBox>("cbSPolar");
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentText(), QString("Вертикальная"));
        QCOMPARE(list->itemText(2), QString("Круговая левая"));
        QCOMPARE(list->itemData(2).toInt(), 2);
        d.focusedKey(Qt::Key_Escape);
        QVERIFY(!list->isVisible());

        // Back in English: every name as it was, nothing of the rows changed.
        language(f, "actLangEn");
        grid->cycleOrder(polar);
        grid->cycleOrder(polar);
        QCOMPARE(shownColumn(grid, polar),
                 QStringList({"Horizontal", "Horizontal", "Vertical", "Horizontal"}));
        QCOMPARE(f.dm().data(Kind::Satellite).entries[kEast].transponders[2].ints.get(2), 1);
        QVERIFY(!d.assembly().kindPages(Kind::Satellite).isChanged());
    }

    // A line copied before the names came in languages (numbers only, as lines always were) pastes
    // under any language and shows the language's names.
    void oldLinesPasteUnderAnyLanguage() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        openEast(d);
        language(f, "actLangDe");
        GridView* grid = d.grid(Kind::Satellite, true);
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QGuiApplication::clipboard()->setText(
            "     <transponder frequency=\"12000000\" symbol_rate=\"27500000\" polarization=\"2\" "
            "fec_inner=\"3\" "
            "system=\"1\" modulation=\"2\" inversion=\"2\" rolloff=\"0\" pilot=\"2\" />\r\n");
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.ui.texts(test::ScriptedInteraction::Kind::Error).isEmpty());
        const std::vector<TransponderRow>& rows = f.dm().data(Kind::Satellite).entries[kEast].transponders;
        QCOMPARE(rows.size(), size_t(5));
        const TransponderRow& pasted = rows.back();
        QCOMPARE(pasted.ints.get(kFrequencySlot), 12000000);
        QCOMPARE(pasted.ints.get(2), 2);
        const int polar = codeColumn(*grid->tuningModel(),
                                     codeTableOf(kindDesc(Kind::Satellite).transponder, "polarization"));
        QCOMPARE(grid->model()->index(4, polar).data().toString(), QString("Zirkular links"));
    }
};

QTEST_MAIN(CodeNamesWindowTest)
#include "CodeNamesWindowTest.moc"
