/*
 * Paints a row of counts and sums under a grid, each placed by the current geometry of the grid's
 * header. The constructor resolves the footer items to columns once and ties a repaint to the
 * signals that can change a number or a position. Numbers and rectangles are not stored:
 * paintEvent() asks itemText() and textRect() afresh each time. An item number indexes m_columns,
 * m_formats and the layout's footer alike, so the three have to stay in step.
 */
#include "ui/editor/GridFooter.h"

#include "store/Values.h"
#include "ui/editor/GridView.h"
#include "ui/editor/TuningTableModel.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace velmora {

GridFooter::GridFooter(GridView* grid, QWidget* parent) : QWidget(parent), m_grid(grid) {
    // The grid must have its object name by now; GridView sets it in its own constructor.
    setObjectName(grid->objectName() + QStringLiteral("Footer"));
    const TuningTableModel* model = grid->tuningModel();
    for (const GridFooterItem& item : model->layout().footer) {
        m_columns << model->columnOfComponent(QString::fromLatin1(item.component));
        m_formats << QString();
    }
    auto repaint = [this] { update(); };
    // The signals come from the tuning model, whose rows are the ones counted, and not from the
    // model that finds and sorts for the view.
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void GridFooter::setFormat(int item, const QString& format) {
    if (item < 0 || item >= m_formats.size())
        return;
    m_formats[item] = format;
    update();
}

QString GridFooter::itemText(int item) const {
    if (item < 0 || item >= m_formats.size())
        return {};
    const TuningTableModel* model = m_grid->tuningModel();
    const GridFooterItem& footerItem = model->layout().footer[item];
    const qint64 value =
        footerItem.kind == FooterKind::Count ? model->rowCount() : model->columnSum(m_columns[item]);
    return m_formats[item] + QString::fromStdString(groupedNumber(static_cast<int32_t>(value)));
}

// With the Fixed vertical policy this height is binding: a font 16 pixels high gives a footer of
// 24.
QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 8};
}

// mapTo() needs the footer's parent to be an ancestor of the grid as well.
QRect GridFooter::cell(int item) const {
    const QHeaderView* header = m_grid->horizontalHeader();
    const int column = m_columns.value(item, -1);
    if (column < 0 || header->isSectionHidden(column))
        return {};
    // The grid's viewport starts a frame width into the grid; the footer sits right under the grid.
    const int origin = m_grid->mapTo(parentWidget(), m_grid->viewport()->pos()).x() - x();
    // With the origin at 1, a column that starts at 200 in a grid scrolled by 50 begins at 1 + 150
    // = 151.
    return {origin + header->sectionViewportPosition(column), 0, header->sectionSize(column), height()};
}

// The text spreads over its neighbours only as far as the next item's column: items never overlap.
QRect GridFooter::textRect(int item, const QString& text) const {
    const QRect own = cell(item);
    if (own.isEmpty())
        return {};
    const int origin = m_grid->mapTo(parentWidget(), m_grid->viewport()->pos()).x() - x();
    int leftBound = origin;
    int rightBound = origin + m_grid->viewport()->width();
    for (int other = 0; other < m_formats.size(); ++other) {
        const QRect next = cell(other);
        // A hidden item has an empty cell and so sets no bound for the others.
        if (other == item || next.isEmpty())
            continue;
        if (next.left() > own.left())
            rightBound = std::min(rightBound, next.left());
        else
            leftBound = std::max(leftBound, next.right() + 1);
    }
    // The text's exact width, rounded up: the whole-pixel advance can be a fraction short, and the
    // text is then drawn elided in a cell that seemed wide enough.
    const int needed = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 9;
    // Say 110 pixels are needed by a column at 500 to 559, the viewport ends at 560 and the
    // previous item's column at 239. To the right there are 60 pixels, to the left 560 - 240 =
    // 320, so the text goes left. If neither side is enough the wider one is taken, the right one
    // on a tie.
    QRect room = own;
    if (own.width() < needed) {
        const QRect toTheRight(own.left(), 0, rightBound - own.left(), height());
        const QRect toTheLeft(leftBound, 0, own.right() + 1 - leftBound, height());
        room =
            toTheRight.width() >= needed || toTheRight.width() >= toTheLeft.width() ? toTheRight : toTheLeft;
    }
    // The inset takes 8 of the 9 pixels added to the text's width, which leaves one to spare.
    return room.adjusted(4, 1, -4, 0);
}

Qt::Alignment GridFooter::textAlignment(int item, const QString& text) const {
    // Spread to the left, the text keeps to its own column's right edge.
    return textRect(item, text).left() < cell(item).left() ? Qt::AlignRight : Qt::AlignLeft;
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    for (int i = 0; i < m_formats.size(); ++i) {
        const QString full = itemText(i);
        // Room and alignment are both worked out from the full text. The elided one is shorter and
        // could seem to fit its own column, which would give an alignment that does not match the
        // rectangle.
        const QRect rect = textRect(i, full);
        if (rect.isEmpty())
            continue;
        const QString text = fontMetrics().elidedText(full, Qt::ElideRight, rect.width());
        p.drawText(rect, Qt::AlignVCenter | textAlignment(i, full), text);
    }
}

} // namespace velmora
