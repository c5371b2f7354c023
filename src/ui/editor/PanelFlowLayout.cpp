/*
 * Breaks visible items into rows and stretches the expanding ones over what is left of their row.
 * Measuring and placing share layOut: heightForWidth runs it without moving anything, setGeometry
 * runs it to place the items, so both arrive at the same rows. Hidden items, which report
 * themselves empty, take part in neither. The layout owns its items until takeAt hands one out.
 */
#include "ui/editor/PanelFlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace velmora {

PanelFlowLayout::PanelFlowLayout(QWidget* parent) : QLayout(parent) {}

PanelFlowLayout::~PanelFlowLayout() {
    // QLayout doesn't delete the items of a subclass. takeAt returns null once the list is empty,
    // which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void PanelFlowLayout::addItem(QLayoutItem* item) {
    m_items << item;
}

QLayoutItem* PanelFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int PanelFlowLayout::heightForWidth(int width) const {
    return layOut(QRect(0, 0, width, 0), false);
}

// The preferred size is that of a single row holding all the visible items.
QSize PanelFlowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + spacing();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// As narrow as the widest panel: everything else goes to further rows.
QSize PanelFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

void PanelFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    layOut(rect, true);
}

int PanelFlowLayout::layOut(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    // Rows of items: an item starts a new row when it does not fit after the others at its
    // preferred width (or at its minimum width, for a panel that may shorten its text).
    QList<QList<QLayoutItem*>> rows(1);
    int used = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const bool expands = item->expandingDirections() & Qt::Horizontal;
        // An expanding item counts with its minimum width only, so a long text in it doesn't force
        // a new row.
        const int want = expands ? item->minimumSize().width() : item->sizeHint().width();
        // With 200 available, a gap of 2 and widths 90, 80 and 60, the first two use 172; the
        // third would need 234 and starts a new row. The isEmpty test lets an item wider than the
        // area stay alone in its row instead of leaving an empty row before it.
        if (!rows.last().isEmpty() && used + gap + want > area.width()) {
            rows << QList<QLayoutItem*>();
            used = 0;
        }
        used += (rows.last().isEmpty() ? 0 : gap) + want;
        rows.last() << item;
    }
    int y = area.top();
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty())
            continue;
        int rowHeight = 0;
        int fixed = 0;
        int expanding = 0;
        for (const QLayoutItem* item : row) {
            rowHeight = std::max(rowHeight, item->sizeHint().height());
            if (item->expandingDirections() & Qt::Horizontal)
                ++expanding;
            else
                fixed += item->sizeHint().width();
        }
        // For width 300, gap 2, two fixed items of 80 and 60 and two expanding ones, fixed becomes
        // 146 and each expanding item gets (300 - 146) / 2 = 77.
        fixed += gap * (static_cast<int>(row.size()) - 1);
        if (place) {
            // Expanding panels share what the others leave; without one the row keeps to the left.
            const int share = expanding > 0 ? std::max(0, area.width() - fixed) / expanding : 0;
            int x = area.left();
            for (QLayoutItem* item : row) {
                const bool expands = item->expandingDirections() & Qt::Horizontal;
                // QRect::right() is left + width - 1, hence the + 1. The cap cuts an oversized
                // item at the area's edge.
                const int width = std::min(expands ? std::max(share, item->minimumSize().width())
                                                   : item->sizeHint().width(),
                                           area.right() + 1 - x);
                item->setGeometry(QRect(x, y, width, rowHeight));
                x += width + gap;
            }
        }
        y += rowHeight + gap;
    }
    // Each row added a gap after itself, so the last one comes off. Two rows of 20 with gap 2 and
    // margins of 1 give 44 - 2 + 2 = 44.
    return y - gap - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace velmora
