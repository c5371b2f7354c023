/*
 * Checks the table model that shows either the entries of a kind or the transponders of one entry,
 * with gridLayout choosing which. The tables are loaded once from corpus files before the tests
 * run, and the model reads them through a Document whose cursor picks the entry for the
 * transponder grid. The tests share both objects, so those that depend on a position set the
 * cursor before they read cells.
 */
#include "ui/editor/TuningTableModel.h"
#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/GridColumns.h"

#include <QAbstractItemModelTester>
#include <QtTest>
#include <memory>

using namespace velmora;

namespace {

const char* corpusFile(Kind kind) {
    switch (kind) {
    case Kind::Atsc:
        return VELMORA_CORPUS "/openpli/atsc.xml";
    case Kind::Cable:
        return VELMORA_CORPUS "/openpli/cables.xml";
    case Kind::Satellite:
        return VELMORA_CORPUS "/openpli/satellites.xml";
    case Kind::Terrestrial:
        return VELMORA_CORPUS "/openpli/terrestrial.xml";
    }
    return "";
}

// Finds the column by field name, so a test does not depend on column positions. An invalid
// QVariant turns into an empty string here, so tests that need to tell an absent value from an
// empty text call isValid() on the data instead.
QString display(const TuningTableModel& m, int row, const char* field, int role = Qt::DisplayRole) {
    const int column = m.columnOfField(QString::fromLatin1(field));
    return m.data(m.index(row, column), role).toString();
}

} // namespace

class TuningTableModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        auto ignore = [](const std::string&) {};
        // Messages are dropped, and the second callback hands each name back unchanged.
        m_dm.loadCodeTables(VELMORA_SOURCE_DATA "/Explanation.xml", ignore,
                            [](const char* n) { return std::string(n); });
        for (Kind kind : kAllKinds)
            m_dm.load(kind, corpusFile(kind));
    }

    // Every model passes Qt's consistency checks, also through a reload and a change of entry.
    void modelsAreConsistent() {
        for (Kind kind : kAllKinds) {
            for (bool transponders : {false, true}) {
                TuningTableModel model(m_doc, gridLayout(kind, transponders));
                // The tester listens to the model's signals, so it has to exist before the detach,
                // attach and refresh steps below; a broken rule is reported as a test failure.
                QAbstractItemModelTester tester(&model,
                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
                QVERIFY(model.rowCount() > 0);
                // The model lets go of its rows before load() replaces the data under it, and
                // takes them up again with attach().
                model.detach();
                QCOMPARE(model.rowCount(), 0);
                m_dm.load(kind, corpusFile(kind));
                model.attach();
                QVERIFY(model.rowCount() > 0);
                // Going from the last entry back to the first makes a transponder model refresh
                // between entries that may differ in row count.
                m_doc.setCursor(kind, {static_cast<int>(m_dm.data(kind).entries.size()) - 1, 0});
                model.refresh();
                m_doc.setCursor(kind, {0, 0});
                model.refresh();
            }
        }
    }

    void columnsFollowTheGridLayout() {
        TuningTableModel sats(m_doc, gridLayout(Kind::Satellite, false));
        QCOMPARE(sats.visibleColumnCount(), 5);
        QCOMPARE(sats.columnCount(), 7); // the hidden IDSat and flags follow the visible columns
        // The five visible columns take 0 to 4, so this is the last of them and IDSat at 5 is the
        // first hidden one.
        QCOMPARE(sats.columnOfComponent("STransCount"), 4);
        QCOMPARE(sats.columnOfField("IDSat"), 5);
        TuningTableModel trans(m_doc, gridLayout(Kind::Satellite, true));
        // Visible columns named after their code fields show the code names.
        QCOMPARE(trans.columnOfComponent("Inverze"), trans.columnOfField("InverzeLookup"));
        QCOMPARE(trans.visibleColumnCount(), 18);
        QCOMPARE(trans.columnCount(), 27);
    }

    void cellsAreFormattedFromTheColumnDescriptions() {
        m_doc.setCursor(Kind::Satellite, {0, 0});
        TuningTableModel sats(m_doc, gridLayout(Kind::Satellite, false));
        QCOMPARE(display(sats, 0, "name"), QString("177.0W C-band NSS 9"));
        QCOMPARE(display(sats, 0, "FlagsLookup"), QString("Network scan"));
        QCOMPARE(display(sats, 0, "position"), QString("-1771"));
        QCOMPARE(display(sats, 0, "STransCount"), QString("2"));
        QCOMPARE(
            sats.data(sats.index(0, sats.columnOfField("flags")), TuningTableModel::RawValueRole).toInt(), 1);

        TuningTableModel trans(m_doc, gridLayout(Kind::Satellite, true));
        // The same number as the STransCount cell of entry 0 above.
        QCOMPARE(trans.rowCount(), 2);
        // The display text groups the digits in threes with spaces.
        QCOMPARE(display(trans, 0, "frequency"), QString("4 152 000"));
        QCOMPARE(display(trans, 0, "symbol_rate"), QString("2 127 000"));
        QCOMPARE(display(trans, 0, "PolarLookup"), QString("Circular Right"));
        QCOMPARE(display(trans, 0, "polarization"), QString("3"));
        // An optional attribute the file does not have is absent: no text, no raw value.
        QVERIFY(!trans.data(trans.index(0, trans.columnOfField("onid"))).isValid());
        QVERIFY(!trans.data(trans.index(0, trans.columnOfField("onid")), TuningTableModel::RawValueRole)
                     .isValid());
        QVERIFY(!trans.data(trans.index(0, trans.columnOfField("PilotLookup"))).isValid());
        // The active flag is a check box, not a text.
        const QModelIndex active = trans.index(0, trans.columnOfField("MyActive"));
        QCOMPARE(trans.data(active, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!trans.data(active).isValid());
        // The mask holds both flags, so the check fails if either one is set.
        QVERIFY(!(trans.flags(active) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    }

    void sumCoversAllEntries() {
        TuningTableModel sats(m_doc, gridLayout(Kind::Satellite, false));
        qint64 expected = 0;
        // Adds up the transponders of the whole kind, whatever entry the cursor is on.
        for (const EntryRow& e : m_dm.data(Kind::Satellite).entries)
            expected += static_cast<qint64>(e.transponders.size());
        QCOMPARE(sats.columnSum(sats.columnOfComponent("STransCount")), expected);
    }

    void unknownCodesShowNoName() {
        // A separate set of tables and its own Document leave the shared ones, which have the code
        // names loaded, untouched.
        TuningTables bare; // no code tables
        bare.load(Kind::Cable, corpusFile(Kind::Cable));
        Document document(bare);
        document.setCursor(Kind::Cable, {0, 0});
        TuningTableModel trans(document, gridLayout(Kind::Cable, true));
        QVERIFY(trans.rowCount() > 0);
        QCOMPARE(display(trans, 0, "CModLookup"), QString());
        // The code itself still shows; only its name is missing.
        QVERIFY(!display(trans, 0, "CModulation").isEmpty());
    }

private:
    // Declared before m_doc because members are initialised in this order and the Document is
    // built on the tables.
    TuningTables m_dm;
    Document m_doc{m_dm};
};

QTEST_MAIN(TuningTableModelTest)
#include "TuningTableModelTest.moc"
