// A grid cell looks exactly as the style draws it, although the grid keeps laid-out lines of text
// from cell to cell: every cell is drawn by the grid's delegate and by the style alone, and the two
// pictures must match pixel for pixel.
#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/GridColumns.h"
#include "ui/editor/GridDelegate.h"
#include "ui/editor/GridView.h"
#include "ui/editor/TuningTableModel.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace velmora;

namespace {

// The delegate's own preparation of a cell, for the picture the style draws of it.
class OpenDelegate : public GridDelegate {
public:
    using GridDelegate::GridDelegate;
    using GridDelegate::initStyleOption;
};

// One case to draw. The text and alignment reach the delegate through the model, the width and
// state through the style option, so optionFor has to split them.
struct Cell {
    QString text;
    Qt::Alignment alignment;
    int width;
    QStyle::State state;
};

} // namespace

class GridDrawingTest : public QObject {
    Q_OBJECT

    QStandardItemModel m_model{1, 1};
    // Never shown: it lends its style, palette and font to the drawing. Neither setModel nor
    // setItemDelegate takes ownership, so the model and delegate stay members beside it.
    QTableView m_view;
    OpenDelegate m_delegate;

    // Besides building the option, this writes the cell into the single model index, which is
    // where the text and alignment are read from later. An option is therefore good only until the
    // next call for another cell.
    QStyleOptionViewItem optionFor(const Cell& cell, const QFont& font) {
        m_model.setData(m_model.index(0, 0), cell.text, Qt::DisplayRole);
        m_model.setData(m_model.index(0, 0), QVariant::fromValue(cell.alignment), Qt::TextAlignmentRole);
        QStyleOptionViewItem option;
        // Fills state, rectangle, palette and font metrics from the view, so it has to come before
        // the assignments below, which replace all of these but the palette.
        option.initFrom(&m_view);
        option.widget = &m_view;
        option.font = font;
        // Font and metrics must change together; otherwise a 15 point bold font would be measured
        // with the metrics of the view's own font.
        option.fontMetrics = QFontMetrics(font);
        // Set off from the image's corner so that drawing outside the cell shows too: a width of
        // 90 covers x 3 to 92 in an image 96 wide, leaving 3 pixels on either side.
        option.rect = QRect(3, 2, cell.width, QFontMetrics(font).height() + 6);
        option.state = cell.state;
        option.textElideMode = Qt::ElideRight;
        option.showDecorationSelected = true;
        return option;
    }

    // A new QImage holds undefined pixels, so without the fill two equal drawings could differ.
    // The height of 60 has to hold the top offset of 2 plus the font height and 6; anything lower
    // down is cut off in both pictures.
    QImage blank(const Cell& cell) {
        QImage image(cell.width + 6, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }

    QImage drawnByDelegate(const Cell& cell, const QFont& font) {
        QImage image = blank(cell);
        QPainter painter(&image);
        m_delegate.paint(&painter, optionFor(cell, font), m_model.index(0, 0));
        return image;
    }

    // Goes round the delegate's paint but uses its initStyleOption, so a difference between the
    // pictures comes from the painting and not from how the option was prepared.
    QImage drawnByStyle(const Cell& cell, const QFont& font) {
        QImage image = blank(cell);
        QPainter painter(&image);
        QStyleOptionViewItem option = optionFor(cell, font);
        // Reads the model, so it relies on optionFor having stored this cell just before.
        m_delegate.initStyleOption(&option, m_model.index(0, 0));
        m_view.style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, &m_view);
        return image;
    }

private slots:
    void initTestCase() {
        m_view.setModel(&m_model);
        m_view.setItemDelegate(&m_delegate);
    }

    void cellsLookAsTheStyleDrawsThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("state");
        const int plain = QStyle::State_Enabled | QStyle::State_Active;
        const int selected = plain | QStyle::State_Selected;
        // The styles choose the palette group from these flags: enabled without active gives the
        // inactive colours, and not enabled gives the disabled ones.
        const int inactive = QStyle::State_Enabled | QStyle::State_Selected;
        const int disabled = QStyle::State_Selected;
        const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
        const int centre = Qt::AlignHCenter | Qt::AlignVCenter, top = Qt::AlignLeft | Qt::AlignTop;
        QTest::newRow("number, right") << "11 778 000" << right << 90 << plain;
        QTest::newRow("number, right, selected") << "11 778 000" << right << 90 << selected;
        QTest::newRow("code name, left, selected") << "DVB-S2" << left << 80 << selected;
        QTest::newRow("centred") << "8PSK" << centre << 61 << plain;
        QTest::newRow("selected in a window not active") << "Horizontal" << left << 100 << inactive;
        QTest::newRow("disabled") << "Horizontal" << left << 100 << disabled;
        QTest::newRow("at the top") << "3/4" << top << 50 << plain;
        QTest::newRow("non-Latin letters") << QString::fromUtf8("Нидерланды Ελλάδα") << left << 200 << plain;
        QTest::newRow("ampersand and markup") << "R&D <b>x</b>" << left << 140 << selected;
        QTest::newRow("exactly or nearly its width") << "Astra 19.2E" << left << 88 << plain;
        QTest::newRow("too wide: shortened by the style") << "Astra 1KR, 1L, 1M, 1N" << left << 60 << plain;
        QTest::newRow("too wide, right") << "12 345 678 901" << right << 40 << selected;
        QTest::newRow("empty") << "" << left << 60 << selected;
        QTest::newRow("narrower than its margins") << "x" << left << 2 << plain;
    }

    // Each cell drawn twice: the first lays its line out, the second uses the kept one.
    void cellsLookAsTheStyleDrawsThem() {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(int, width);
        QFETCH(int, state);
        const Cell cell{text, Qt::Alignment(alignment), width, QStyle::State(state)};
        for (const QFont& font : {m_view.font(), QFont(m_view.font().family(), 15, QFont::Bold)}) {
            // The reference is drawn once per font and serves both comparisons, since the style's
            // picture does not depend on what the delegate has kept.
            const QImage expected = drawnByStyle(cell, font);
            QCOMPARE(drawnByDelegate(cell, font), expected);
            QCOMPARE(drawnByDelegate(cell, font), expected);
        }
    }

    // A line kept for one font is not used for another, nor for another width or alignment.
    void keptLinesFollowFontWidthAndAlignment() {
        const QFont small(m_view.font().family(), 8), large(m_view.font().family(), 16);
        const int state = QStyle::State_Enabled | QStyle::State_Active;
        // The text is the same in all three, so only the alignment (first and second) or the width
        // (first and third) can tell their lines apart.
        const Cell cells[] = {
            {"10 700 000", Qt::AlignRight | Qt::AlignVCenter, 120, QStyle::State(state)},
            {"10 700 000", Qt::AlignLeft | Qt::AlignVCenter, 120, QStyle::State(state)},
            {"10 700 000", Qt::AlignRight | Qt::AlignVCenter, 150, QStyle::State(state)},
        };
        // Coming back to the small font after the large one shows that the lines laid out in
        // between did not take the place of the small ones.
        for (const QFont& font : {small, large, small})
            for (const Cell& cell : cells)
                QCOMPARE(drawnByDelegate(cell, font), drawnByStyle(cell, font));
    }

    // Many more texts than the grid keeps: the kept lines are let go and laid out again.
    void moreTextsThanKept() {
        const Cell first{"0", Qt::AlignRight | Qt::AlignVCenter, 80, QStyle::State_Enabled};
        const QImage expected = drawnByStyle(first, m_view.font());
        QCOMPARE(drawnByDelegate(first, m_view.font()), expected);
        // These pictures are thrown away; the calls only give the delegate 9999 further texts,
        // each different from "0".
        for (int i = 1; i < 10000; ++i) {
            Cell cell = first;
            cell.text = QString::number(i);
            drawnByDelegate(cell, m_view.font());
        }
        QCOMPARE(drawnByDelegate(first, m_view.font()), expected);
        // The text drawn last in the loop, checked as well as the first one.
        Cell last = first;
        last.text = "9999";
        QCOMPARE(drawnByDelegate(last, m_view.font()), drawnByStyle(last, m_view.font()));
    }
};

// The grid's lines, drawn by the grid itself, against a table view that draws its own over the same
// rows, columns and cells.
class GridLinesTest : public QObject {
    Q_OBJECT

    TuningTables m_dm;
    Document m_doc{m_dm};

private slots:
    void initTestCase() {
        m_dm.loadCodeTables(
            VELMORA_SOURCE_DATA "/Explanation.xml", [](const std::string&) {},
            [](const char* n) { return std::string(n); });
    }

    void linesWhereTheTableViewDrawsThem_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("satellites, a page of rows") << int(Kind::Satellite) << 900 << 400 << 0;
        QTest::newRow("satellites, scrolled sideways and down") << int(Kind::Satellite) << 500 << 300 << 1;
        QTest::newRow("cables, fewer rows than room") << int(Kind::Cable) << 1200 << 2000 << 0;
        QTest::newRow("terrestrial, wider than its columns") << int(Kind::Terrestrial) << 2400 << 500 << 0;
    }

    void linesWhereTheTableViewDrawsThem() {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, scrolled);
        const Kind k = static_cast<Kind>(kind);
        const char* files[] = {"", VELMORA_CORPUS "/openpli/atsc.xml", VELMORA_CORPUS "/openpli/cables.xml",
                               VELMORA_CORPUS "/openpli/satellites.xml",
                               VELMORA_CORPUS "/openpli/terrestrial.xml"};
        m_dm.load(k, files[kind]);
        // The entry with the most transponders, for a selection of several rows.
        const auto& entries = m_dm.data(k).entries;
        const auto most = std::max_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.transponders.size() < b.transponders.size();
        });
        m_doc.setCursor(k, {int(most - entries.begin()), 0});
        TuningTableModel model(m_doc, gridLayout(k, true));
        GridView grid(&model, true);
        // The same view, drawing its grid as Qt does.
        QTableView table;
        table.setModel(grid.model());
        table.setItemDelegate(new GridDelegate(&table));
        table.setAlternatingRowColors(true);
        table.setWordWrap(false);
        table.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        table.verticalHeader()->hide();
        for (QTableView* view : {static_cast<QTableView*>(&grid), &table})
            view->resize(width, height);
        grid.show();
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            table.setColumnHidden(c, grid.isColumnHidden(c));
            table.setColumnWidth(c, grid.columnWidth(c));
        }
        QVERIFY(grid.model()->rowCount() > 2);
        grid.selectRow(1);
        table.selectRow(1);
        if (scrolled) {
            for (QTableView* view : {static_cast<QTableView*>(&grid), &table}) {
                view->horizontalScrollBar()->setValue(37);
                view->verticalScrollBar()->setValue(3);
            }
        }
        const auto samePicture = [&] {
            // The table view asks the same ranges cell by cell.
            table.selectionModel()->select(grid.selectionModel()->selection(),
                                           QItemSelectionModel::ClearAndSelect);
            QCoreApplication::processEvents();
            const QImage ours = grid.viewport()->grab().toImage();
            QCOMPARE(ours.size(), table.viewport()->grab().toImage().size());
            QCOMPARE(ours, table.viewport()->grab().toImage());
        };
        samePicture();
        // The grid paints the selection from its own copy of it: the copy follows every change, here
        // scattered rows put back as the grid does it, a row added with Ctrl, one taken away, all
        // selected, and the rows rearranged under the selection.
        QVERIFY(grid.selectSourceRows({0, 2}));
        samePicture();
        const auto toggle = [&](int row) {
            grid.selectionModel()->select(grid.model()->index(row, 0),
                                          QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        };
        toggle(1);
        samePicture();
        toggle(0);
        samePicture();
        grid.selectAll();
        samePicture();
        grid.selectSourceRows({1, 2});
        grid.cycleOrder(1);
        // The grid shows its cursor after a rearrangement; the table is scrolled as far.
        table.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->value());
        table.verticalScrollBar()->setValue(grid.verticalScrollBar()->value());
        samePicture();
    }
};

// QTEST_MAIN runs a single class, so the two are run by hand. The application comes first because
// GridDrawingTest has a widget as a member.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    GridDrawingTest cells;
    GridLinesTest lines;
    // The single bar runs both classes even when one fails, where || could skip the second. The
    // result is zero only if both pass, but it is no sum: 1 and 3 failures give 3.
    return QTest::qExec(&cells, argc, argv) | QTest::qExec(&lines, argc, argv);
}

#include "GridDrawingTest.moc"
