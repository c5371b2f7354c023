/*
 * Paints a row of labelled totals beneath a grid, in line with its columns. The constructor
 * resolves the layout's footer items to model columns and connects model, header and scroll bar
 * signals to a repaint. No totals are cached: each paint asks itemText, which reads the count or
 * sum from the model at that moment. The two member lists run parallel to the layout's footer
 * items, so one index serves them all.
 */
#include "editor/ui/GridFooter.h"

#include "editor/ui/GridView.h"
#include "editor/ui/TuningTableModel.h"
#include "store/Values.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace velmora {

GridFooter::GridFooter(GridView* grid, QWidget* parent) : QWidget(parent), m_grid(grid) {
    setObjectName(grid->objectName() + QStringLiteral("Footer"));
    // The grid must already have its model, as both the items and the connections come from it.
    const TuningTableModel* model = grid->tuningModel();
    for (const GridFooterItem& item : model->layout().footer) {
        m_columns << model->columnOfComponent(QString::fromLatin1(item.component));
        m_formats << QString();
    }
    // Model signals change the numbers, header and scroll bar signals change where they stand.
    // Using this as the context ends the connections when the footer is destroyed.
    auto repaint = [this] { update(); };
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // The fixed vertical policy holds the footer at the height from sizeHint.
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
    // A Count item needs no column value; m_columns then only decides where it is drawn.
    const qint64 value =
        footerItem.kind == FooterKind::Count ? model->rowCount() : model->columnSum(m_columns[item]);
    return m_formats[item] + QString::fromStdString(groupedNumber(static_cast<int32_t>(value)));
}

QSize GridFooter::sizeHint() const {
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::ButtonText));
    // Section positions are relative to the grid's viewport, so they are shifted into footer
    // coordinates. With grid and footer both at x 10 and the viewport 1 pixel into the grid,
    // origin is 11 - 10 = 1. mapTo needs the footer's parent to be an ancestor of the grid.
    const QHeaderView* header = m_grid->horizontalHeader();
    // The grid's viewport starts a frame width into the grid; the footer sits right under the grid.
    const int origin = m_grid->mapTo(parentWidget(), m_grid->viewport()->pos()).x() - x();
    for (int i = 0; i < m_formats.size(); ++i) {
        const int column = m_columns[i];
        // The column test comes first, so a negative column is not passed to the header.
        if (column < 0 || header->isSectionHidden(column))
            continue;
        // sectionViewportPosition already takes scrolling into account, so the scroll offset must
        // not be subtracted again.
        const QRect cell(origin + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         height());
        // The 4 pixel margins leave 52 pixels for text in a 60 pixel column, and the top pixel
        // stays free for the line. Longer text is cut with an ellipsis.
        const QRect textRect = cell.adjusted(4, 1, -4, 0);
        const QString text = fontMetrics().elidedText(itemText(i), Qt::ElideRight, textRect.width());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

} // namespace velmora
