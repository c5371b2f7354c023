#pragma once

#include <QStyledItemDelegate>

namespace velmora {

// Draws grid cells without a cell focus frame (the whole row is the cursor) and the check boxes of
// the flag columns centred in their cells.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace velmora
