#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

namespace velmora {

// Draws grid cells without a cell focus frame (the whole row is the cursor) and the check boxes of
// the flag columns centred in their cells. A text of several lines (a comment) shows its first line
// followed by "…", as a one-line cell cannot show the rest.
//
// A text cell is drawn as the style draws it (its background, then the line of text as the common
// style lays it out), but the laid-out line is kept for the next cell that shows the same text in
// the same width: a grid shows the same few values in row after row, and laying a text out (shaping
// it) is most of what drawing a cell costs. A text wider than its cell, a cell with an icon and
// right-to-left text are left to the style, which shortens and places them.
//
// Needed, as bench/repaint_bench.cpp (velmora_bench_repaint, under Xvfb) shows: every cell drawn by
// the style, a PageDown through the grid painted for 2.7 ms instead of 1.3 ms (3.5 ms instead of
// 2.1 ms in all), a paste's repaint for 3.2 ms instead of 1.8 ms.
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

private:
    struct LineKey {
        QString text;
        int width;
        int alignment;
        bool operator==(const LineKey& o) const {
            return width == o.width && alignment == o.alignment && text == o.text;
        }
    };
    struct LineKeyHash {
        size_t operator()(const LineKey& k) const {
            return qHash(k.text, size_t(k.width) * 31u + size_t(k.alignment));
        }
    };
    // A text laid out on one line as the common style lays out a cell's text; null when it does
    // not fit its width (the style shortens it then).
    const QTextLayout* laidOutLine(const QStyleOptionViewItem& option, int width) const;
    bool paintTextCell(QPainter* painter, const QStyleOptionViewItem& option) const;
    void paintCheckCell(QPainter* painter, const QStyleOptionViewItem& option) const;

    mutable QFont m_linesFont;
    mutable std::unordered_map<LineKey, std::unique_ptr<QTextLayout>, LineKeyHash> m_lines;
};

} // namespace velmora
