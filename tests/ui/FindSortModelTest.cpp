// The rows a grid shows through its find and column order, checked against the tables themselves.

#include "ui/editor/FindSortModel.h"
#include "ColumnSlots.h"
#include "document/Document.h"
#include "store/TuningTables.h"
#include "store/Values.h"
#include "ui/editor/GridColumns.h"
#include "ui/editor/TuningTableModel.h"

#include <QAbstractItemModelTester>
#include <QtTest>
#include <algorithm>

using namespace velmora;
using test::entrySlot;
using test::transponderSlot;

namespace {

const char* const kSatellites = VELMORA_CORPUS "/openpli/satellites.xml";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Table rows of the shown rows, in shown order.
std::vector<int> shownRows(const FindSortModel& m) {
    std::vector<int> rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows.push_back(m.sourceRow(r));
    return rows;
}

} // namespace

class FindSortModelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        auto ignore = [](const std::string&) {};
        m_dm.loadCodeTables(VELMORA_SOURCE_DATA "/Explanation.xml", ignore,
                            [](const char* n) { return std::string(n); });
        m_dm.load(Kind::Satellite, kSatellites);
    }

    // Qt's consistency checks through finds, orders and a reload of the table underneath.
    void modelIsConsistent() {
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, false));
        FindSortModel model(&table);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFindText("astra");
        model.cycleOrder(0);
        table.detach();
        QCOMPARE(model.rowCount(), 0);
        m_dm.load(Kind::Satellite, kSatellites);
        table.attach();
        QVERIFY(model.rowCount() > 0);
        model.setFindText("");
        model.cycleOrder(0);
        model.cycleOrder(0);
        QCOMPARE(model.rowCount(), table.rowCount());
    }

    // Entries by any part of the name or position as shown, in any letter case; the counts are
    // those of a plain search over the table.
    void findsEntriesByNameAndPosition() {
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, false));
        FindSortModel model(&table);
        const auto& entries = m_dm.data(Kind::Satellite).entries;
        for (const char* needle : {"astra", "ASTRA", "19.2", "28.2e", "HotBird 13", "-1190"}) {
            model.setFindText(QString::fromLatin1(needle));
            std::vector<int> expected;
            for (size_t i = 0; i < entries.size(); ++i) {
                const std::string name = lower(entries[i].texts[kNameSlot]);
                const std::string position =
                    std::to_string(entries[i].ints.get(entrySlot(Kind::Satellite, "position")));
                if (name.find(lower(needle)) != std::string::npos ||
                    position.find(needle) != std::string::npos)
                    expected.push_back(int(i));
            }
            QVERIFY2(!expected.empty(), needle);
            QCOMPARE(shownRows(model), expected);
            QCOMPARE(model.totalCount(), 208);
            QCOMPARE(model.shownCount(), int(expected.size()));
        }
        // The position in degrees as a user reads it: 192 tenths east is "19.2e", -1190 is "119.0w".
        model.setFindText("119.0w");
        QVERIFY(model.rowCount() > 0);
        for (int row : shownRows(model))
            QCOMPARE(entries[size_t(row)].ints.get(entrySlot(Kind::Satellite, "position")), -1190);
        model.setFindText("no such satellite");
        QCOMPARE(model.rowCount(), 0);
        model.setFindText("");
        QCOMPARE(model.rowCount(), 208);
    }

    // Transponders by frequency as shown or in MHz, by code names and any shown value; typing on
    // narrows to the same rows a fresh search finds.
    void findsTranspondersByShownValuesAndMegahertz() {
        KindData& data = m_dm.data(Kind::Satellite);
        m_doc.setCursor(Kind::Satellite, {m_dm.findEntry(Kind::Satellite, data.entries[0].id), 0});
        for (size_t i = 0; i < data.entries.size(); ++i)
            if (data.entries[i].texts[kNameSlot] == "19.2E Astra 1N/1P")
                m_doc.setCursor(Kind::Satellite, {int(i), 0});
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, true));
        FindSortModel model(&table);
        const auto& rows = m_doc.currentEntry(Kind::Satellite)->transponders;
        auto expect = [&](const QString& needle, auto&& pred) {
            model.setFindText(needle);
            std::vector<int> expected;
            for (size_t i = 0; i < rows.size(); ++i)
                if (pred(rows[i]))
                    expected.push_back(int(i));
            QVERIFY2(!expected.empty(), qPrintable(needle));
            QCOMPARE(shownRows(model), expected);
        };
        const int32_t f = rows[3].ints.get(kFrequencySlot);
        const QString shown = QString::fromStdString(groupedNumber(f));
        auto sameFrequency = [f](const TransponderRow& t) { return t.ints.get(kFrequencySlot) == f; };
        expect(shown, sameFrequency);
        expect(QString::number(f / 1000), [f](const TransponderRow& t) {
            const int32_t v = t.ints.get(kFrequencySlot);
            return std::to_string(v).find(std::to_string(f / 1000)) != std::string::npos;
        });
        expect("horizontal", [](const TransponderRow& t) {
            return t.ints.has(transponderSlot(Kind::Satellite, "polarization")) &&
                   t.ints.get(transponderSlot(Kind::Satellite, "polarization")) == 0;
        });
        expect("8PSK", [](const TransponderRow& t) {
            return t.ints.has(transponderSlot(Kind::Satellite, "modulation")) &&
                   t.ints.get(transponderSlot(Kind::Satellite, "modulation")) == 2;
        });

        // Narrowing as a user types, character by character, ends where a fresh find starts.
        const QString typed = QString::number(f / 1000);
        for (int n = 1; n <= typed.size(); ++n)
            model.setFindText(typed.left(n));
        const std::vector<int> narrowed = shownRows(model);
        FindSortModel fresh(&table);
        fresh.setFindText(typed);
        QCOMPARE(narrowed, shownRows(fresh));
    }

    // The index the find box builds when it opens is the table's as it is when the user types: an
    // entry renamed and the table reloaded after the box opened is found under its new name only.
    void preparedIndexFollowsTheTable() {
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, false));
        FindSortModel model(&table);
        model.prepareFind();
        auto& entries = m_dm.data(Kind::Satellite).entries;
        const std::string before = entries[5].texts[kNameSlot];
        table.detach();
        entries[5].texts[kNameSlot] = "Zzqx Renamed";
        table.attach();
        model.setFindText("zzqx");
        QCOMPARE(shownRows(model), std::vector<int>{5});
        model.setFindText(QString::fromStdString(before));
        const std::vector<int> oldName = shownRows(model);
        QVERIFY(std::find(oldName.begin(), oldName.end(), 5) == oldName.end());
        model.setFindText("");
        table.detach();
        entries[5].texts[kNameSlot] = before;
        table.attach();
        // Prepared on an empty find, the first keystroke finds what a fresh model finds.
        model.prepareFind();
        model.setFindText("astra");
        FindSortModel fresh(&table);
        fresh.setFindText("astra");
        QCOMPARE(shownRows(model), shownRows(fresh));
    }

    // A large table's index is built on other threads: a change of the table stops that build
    // before the rows change, and the index the first keystroke finds in is the table's as it is then.
    void indexBuiltAsideFollowsTheTable() {
        KindData& data = m_dm.data(Kind::Satellite);
        auto& rows = data.entries[0].transponders;
        const auto kept = rows;
        rows.resize(120000);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].ints.set(kFrequencySlot, 10000000 + int(i));
        m_doc.setCursor(Kind::Satellite, {0, 0});
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, true));
        FindSortModel model(&table);
        model.prepareFind();
        QVERIFY(model.isBuildingFind());
        table.detach();
        QVERIFY(!model.isBuildingFind());
        rows[7].ints.set(kFrequencySlot, 12345678);
        table.attach();
        model.prepareFind();
        QVERIFY(model.isBuildingFind());
        model.setFindText("12 345 678");
        QVERIFY(!model.isBuildingFind());
        QCOMPARE(shownRows(model), std::vector<int>{7});
        model.setFindText("10 119 999");
        QCOMPARE(shownRows(model), std::vector<int>{119999});
        // Destroyed while building: the build stops with it.
        {
            FindSortModel building(&table);
            building.prepareFind();
            QVERIFY(building.isBuildingFind());
        }
        table.detach();
        rows = kept;
        table.attach();
    }

    // A header click orders by the column (numbers as numbers, names by their shown text), the second
    // reverses, the third goes back to the file's order; equal values keep their file order.
    void ordersByColumnAndBack() {
        TuningTableModel table(m_doc, gridLayout(Kind::Satellite, false));
        FindSortModel model(&table);
        const auto& entries = m_dm.data(Kind::Satellite).entries;
        const int name = table.columnOfField("name");
        const int count = table.columnOfField("STransCount");
        model.cycleOrder(name);
        QCOMPARE(model.order(), FindSortModel::Order::Ascending);
        std::vector<int> expected(entries.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return lower(entries[size_t(a)].texts[kNameSlot]) < lower(entries[size_t(b)].texts[kNameSlot]);
        });
        QCOMPARE(shownRows(model), expected);

        model.cycleOrder(count);
        std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a < b; });
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return entries[size_t(a)].count < entries[size_t(b)].count; });
        QCOMPARE(shownRows(model), expected);
        model.cycleOrder(count);
        QCOMPARE(model.order(), FindSortModel::Order::Descending);
        std::vector<int> descending(entries.size());
        std::iota(descending.begin(), descending.end(), 0);
        std::stable_sort(descending.begin(), descending.end(),
                         [&](int a, int b) { return entries[size_t(a)].count > entries[size_t(b)].count; });
        QCOMPARE(shownRows(model), descending);
        model.cycleOrder(count);
        QCOMPARE(model.order(), FindSortModel::Order::File);
        QCOMPARE(model.orderColumn(), -1);
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.sourceRow(r), r);

        // Find and order together: the found rows in the column's order, and the way back.
        model.setFindText("astra");
        model.cycleOrder(name);
        model.cycleOrder(name);
        const std::vector<int> shown = shownRows(model);
        QVERIFY(!shown.empty());
        for (size_t i = 1; i < shown.size(); ++i)
            QVERIFY(lower(entries[size_t(shown[i - 1])].texts[kNameSlot]) >=
                    lower(entries[size_t(shown[i])].texts[kNameSlot]));
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.shownRow(model.sourceRow(r)), r);
    }

private:
    TuningTables m_dm;
    Document m_doc{m_dm};
};

QTEST_MAIN(FindSortModelTest)
#include "FindSortModelTest.moc"
