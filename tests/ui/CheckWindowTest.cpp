// The check in the window: counts after an open, the findings list on F7, marks in the grids, the
// jump to a finding's row, "Fix" and "Fix all safe" as undoable steps, the re-check after an edit.

#include "EditingDriver.h"
#include "check/Rules.h"
#include "lang/Catalogue.h"
#include "ui/check/CheckFeature.h"
#include "ui/check/FindingsModel.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/PanelStatusBar.h"
#include "ui/editor/TuningTableModel.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr Kind kSat = Kind::Satellite;

// Line 4: a symbol rate in kS/s (safe fix); line 5: DVB-S with 8PSK (safe fix); line 6: a DVB-S2 rate
// 8PSK lacks (a fix that is not safe); the second satellite has the first one's position (no fix).
const QByteArray kFaulty =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
    "\t<sat name=\"19.2E Astra\" flags=\"1\" position=\"192\">\n"
    "\t\t<transponder frequency=\"11494000\" symbol_rate=\"27500\" polarization=\"0\" />\n"
    "\t\t<transponder frequency=\"11538000\" symbol_rate=\"22000000\" polarization=\"0\" "
    "system=\"0\" modulation=\"2\" />\n"
    "\t\t<transponder frequency=\"11600000\" symbol_rate=\"22000000\" polarization=\"1\" "
    "system=\"1\" modulation=\"2\" fec_inner=\"1\" />\n"
    "\t\t<transponder frequency=\"11700000\" symbol_rate=\"22000000\" polarization=\"1\" />\n"
    "\t</sat>\n\t<sat name=\"Astra 1\" flags=\"1\" position=\"192\">\n\t</sat>\n"
    "</satellites>\n";

QString counts(MainWindow& w) {
    return mainStatusOf(w)->text(CheckFeature::kCountsPanel);
}

QStringList rules(const FindingsModel& model) {
    QStringList out;
    for (int i = 0; i < model.size(); ++i)
        out << QString::fromLatin1(ruleInfo(model.findingAt(i)->rule).id);
    return out;
}

bool marked(TuningTableModel* model, int row, QString* tip = nullptr) {
    const QModelIndex cell = model->index(row, 0);
    if (tip)
        *tip = model->data(cell, Qt::ToolTipRole).toString();
    return !model->data(cell, Qt::DecorationRole).isNull();
}

} // namespace

class CheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    void findingsListMarksJumpAndFixes() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        d.open(QStringLiteral("satellites.xml"), kFaulty);
        QVERIFY(d.showWindow());
        d.showList(kSat, false);
        MainWindow& w = d.w();
        CheckFeature& check = f.assembly().check();
        // The check ran after the open: the counts of the kind on view.
        QCOMPARE(counts(w), QString("Check: 2 errors, 2 warnings"));

        // F7 opens the list under the grids, in the order of the tables.
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(check.panel()->isVisible());
        QCOMPARE(rules(*check.model()), (QStringList{"symbol-rate-unit", "system-modulation",
                                                     "system-modulation", "duplicate-position"}));
        QCOMPARE(check.model()->data(check.model()->index(0, FindingsModel::TransponderColumn)).toString(),
                 QString("11 494 000 H"));

        // Marks: the second satellite in the entry grid, the faulty transponders in theirs.
        KindPages& pages = f.assembly().kindPages(kSat);
        QString tip;
        QVERIFY(!marked(pages.entryModel(), 0));
        QVERIFY(marked(pages.entryModel(), 1, &tip));
        QVERIFY2(tip.contains("position 192 is also that of 19.2E Astra"), qPrintable(tip));

        // Enter on the first finding goes to its transponder.
        check.list()->setFocus();
        check.list()->setCurrentIndex(check.model()->index(0, 0));
        QTest::keyClick(check.list(), Qt::Key_Return);
        QCOMPARE(currentPageName(w), QString("tsDevTrans"));
        QCOMPARE(pages.transponderGrid()->currentRow(), 0);
        QVERIFY(marked(pages.transponderModel(), 0, &tip));
        QVERIFY2(tip.contains("did you mean 27 500 000?"), qPrintable(tip));
        QVERIFY(!marked(pages.transponderModel(), 3));

        // The fix of a finding that is not safe, on its own, as one step.
        auto* fix = w.findChild<QPushButton*>("btnCheckFix");
        auto* fixAll = w.findChild<QPushButton*>("btnCheckFixAll");
        check.list()->setCurrentIndex(check.model()->index(2, 0));
        QVERIFY(fix->isEnabled());
        QTest::mouseClick(fix, Qt::LeftButton);
        QCOMPARE(counts(w), QString("Check: 2 errors, 1 warning"));
        QVERIFY(f.document().isChanged(kSat));

        // Every safe fix as one step; the duplicate position stays, with no fix.
        QVERIFY(fixAll->isEnabled());
        QTest::mouseClick(fixAll, Qt::LeftButton);
        QCOMPARE(rules(*check.model()), QStringList{"duplicate-position"});
        QCOMPARE(counts(w), QString("Check: 1 error, 0 warnings"));
        QVERIFY(!fixAll->isEnabled());
        QCOMPARE(f.document().history().undoCount(kSat), size_t(2));

        // Undone, the findings are back; redone, gone again.
        f.assembly().action("actUndo")->trigger();
        QCOMPARE(check.model()->size(), 3);
        f.assembly().action("actRedo")->trigger();
        QCOMPARE(check.model()->size(), 1);
        f.assembly().action("actUndo")->trigger();
        f.assembly().action("actUndo")->trigger();
        QCOMPARE(check.model()->size(), 4);
        QVERIFY(!f.document().isChanged(kSat));

        // F7 again closes the list; the counts stay.
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(!check.panel()->isVisible());
        QCOMPARE(counts(w), QString("Check: 2 errors, 2 warnings"));
        QVERIFY2(f.ui.scriptFaults().isEmpty(), qPrintable(f.ui.scriptFaults().join("\n")));
    }

    // An edit in the detail panel is re-checked at once: a symbol rate no transponder has shows as a
    // finding, and the undo takes it away again.
    void anEditIsCheckedAgain() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(kSat));
        MainWindow& w = d.w();
        const QString clean = counts(w);
        d.grid(kSat, false)->setCurrentRow(1);
        d.gridKey(kSat, false, Qt::Key_Right);
        d.gridKey(kSat, true, Qt::Key_F5);
        d.type("txSSymRate", "99999999");
        d.focusedKey(Qt::Key_F2);
        QVERIFY2(counts(w).contains("1 warning"), qPrintable(counts(w) + " / " + clean));
        QVERIFY(marked(f.assembly().kindPages(kSat).transponderModel(), d.grid(kSat, true)->currentRow()));
        f.assembly().action("actUndo")->trigger();
        QCOMPARE(counts(w), clean);
        QVERIFY2(f.ui.scriptFaults().isEmpty(), qPrintable(f.ui.scriptFaults().join("\n")));
    }

    // An edit of hundreds of rows is re-checked once the edits rest, and then as a whole.
    void aLargeEditIsCheckedWhenTheEditsRest() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QByteArray xml = "<?xml version=\"1.0\"?>\n<satellites>\n<sat name=\"19.2E Astra\" flags=\"1\" "
                         "position=\"192\">\n";
        for (int i = 0; i < 600; ++i)
            xml += "<transponder frequency=\"" + QByteArray::number(11000000 + i * 1000) +
                   "\" symbol_rate=\"27500\" polarization=\"0\"/>\n";
        xml += "</sat>\n</satellites>\n";
        d.open(QStringLiteral("satellites.xml"), xml);
        QVERIFY(d.showWindow());
        d.showList(kSat, false);
        MainWindow& w = d.w();
        QCOMPARE(counts(w), QString("Check: 0 errors, 600 warnings"));
        QTest::keyClick(&w, Qt::Key_F7);
        QTest::mouseClick(w.findChild<QPushButton*>("btnCheckFixAll"), Qt::LeftButton);
        QCOMPARE(f.dm().data(kSat).entries[0].transponders[0].ints.get(1), 27500000);
        QTRY_COMPARE(counts(w), QString("Check: no findings"));
        QCOMPARE(f.assembly().check().model()->size(), 0);
        f.assembly().action("actUndo")->trigger();
        QTRY_COMPARE(counts(w), QString("Check: 0 errors, 600 warnings"));
        QVERIFY2(f.ui.scriptFaults().isEmpty(), qPrintable(f.ui.scriptFaults().join("\n")));
    }

    // While typing, the panel says what a value would trip and offers its likely meaning on one key:
    // Enter, which takes it in place, or which goes on as always where the shorthand makes it.
    void typingWarnsAndOffersTheLikelyMeaning() {
        StartedEditor f;
        EditingDriver& d = f.driver;
        QVERIFY(d.openFixtureAndShow(Kind::Cable));
        d.grid(Kind::Cable, false)->setCurrentRow(0);
        d.gridKey(Kind::Cable, false, Qt::Key_Right);
        d.gridKey(Kind::Cable, true, Qt::Key_F9);
        DetailPanel* panel = d.panel(Kind::Cable, true);
        QCOMPARE(panel->hint(), QString());
        QTest::keyClicks(d.box("txCFrequency"), "386000000");
        QVERIFY2(panel->hint().contains(
                     "the receiver reads 386 000. 386000000 — did you mean 386 000? Press Enter."),
                 qPrintable(panel->hint()));
        d.focusedKey(Qt::Key_Return);
        QCOMPARE(d.box("txCFrequency")->text(), QString("386000"));
        QCOMPARE(d.focusName(), QString("txCFrequency"));
        // Now a plausible frequency: what remains is the symbol rate the receiver needs.
        QVERIFY2(panel->hint().contains("symbol_rate is missing"), qPrintable(panel->hint()));
        d.focusedKey(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "6900");
        QVERIFY2(panel->hint().contains("symbol_rate: 6900 — did you mean 6 900 000?"),
                 qPrintable(panel->hint()));
        d.focusedKey(Qt::Key_Return);
        QCOMPARE(d.box("txCSymRate")->text(), QString("6900000"));
        QCOMPARE(panel->hint(), QString());
        // F2 is never blocked: a warning saves as typed.
        d.type("txCSymRate", "9000000");
        QVERIFY(!panel->hint().isEmpty());
        d.focusedKey(Qt::Key_F2);
        QVERIFY(!d.commands(Kind::Cable, true).isOpen());
        QVERIFY2(f.ui.scriptFaults().isEmpty(), qPrintable(f.ui.scriptFaults().join("\n")));
    }
};

QTEST_MAIN(CheckWindowTest)
#include "CheckWindowTest.moc"
