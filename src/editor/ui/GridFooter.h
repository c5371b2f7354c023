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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridView* m_grid;
    QStringList m_formats;
    QList<int> m_columns;
};

} // namespace velmora
