#pragma once

#include <QStringList>
#include <QWidget>

namespace velmora {

class GridView;

// The footer row under a grid: each item shows its format text followed by the number of rows or
// the sum of a column ("Count: 1 234"), lined up under its column as the columns are resized and
// scrolled.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(GridView* grid, QWidget* parent = nullptr);

    int itemCount() const { return static_cast<int>(m_formats.size()); }
    // The text in front of the number; the number itself is grouped by threes ("## ### ##0").
    void setFormat(int item, const QString& format);
    QString format(int item) const { return m_formats.value(item); }
    // What the item shows now.
    QString itemText(int item) const;
    // Where a text of the item is drawn: under its column, or, when it is wider than the column, on
    // into the columns to the right up to the next item, or else back into the columns to the left
    // up to the previous one (then right-aligned), so that a longer caption stays readable. Empty while
    // the item's column is hidden.
    QRect textRect(int item, const QString& text) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The item's column, in the footer's coordinates; empty while the column is hidden.
    QRect cell(int item) const;
    Qt::Alignment textAlignment(int item, const QString& text) const;

    GridView* m_grid;
    QStringList m_formats;
    QList<int> m_columns;
};

} // namespace velmora
