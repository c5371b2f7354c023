#pragma once

#include <QLayout>
#include <QList>

namespace velmora {

// Lays the panels of a status bar out left to right and, where the bar is too narrow for all of
// them (a laptop screen, the long key hints of some languages), goes on in a second row instead of
// cutting panels off. A panel whose size policy expands takes the room left over in its row.
class PanelFlowLayout : public QLayout {
public:
    explicit PanelFlowLayout(QWidget* parent = nullptr);
    ~PanelFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in rows within rect (only measures when place is false); returns the height.
    int layOut(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
};

} // namespace velmora
