#pragma once

#include <QStyledItemDelegate>

namespace velmora {

// Draws grid cells without a cell focus frame (the whole row is the cursor) and the check boxes of
// the flag columns centred in their cells. A text of several lines (a comment) shows its first line
// followed by "…", as a one-line cell cannot show the rest.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

    // The one line a cell shows of a text: the text itself, or its first line that is not blank
    // followed by "…".
    static QString oneLine(const QString& text);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace velmora
