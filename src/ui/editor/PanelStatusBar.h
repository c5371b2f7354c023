#pragma once

#include <QColor>
#include <QFrame>
#include <QKeySequence>
#include <QList>

class QLabel;

namespace velmora {

// A status bar of text panels, counted from 0. Panels keep their widths (going on in a second row
// where the bar is too narrow), can be clicked (the key hints run their commands that way) and can
// show their text in a colour of their own.
class PanelStatusBar : public QFrame {
    Q_OBJECT
public:
    struct PanelShape {
        int minWidth; // 0: as wide as its text
        bool rightAligned;
        bool stretch; // takes the room left over
    };

    PanelStatusBar(const QString& objectName, const QList<PanelShape>& panels, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(m_panels.size()); }
    QLabel* panel(int index) const { return m_panels.value(index); }

    QString text(int index) const;
    void setText(int index, const QString& text);
    // The keys that run a hint panel's command; its tooltip names them ("Click here or press F2.").
    void setPanelKeys(int index, const QList<QKeySequence>& keys);

    // An invalid colour means the normal text colour.
    void setColor(int index, const QColor& color);
    QColor color(int index) const { return m_colors.value(index); }

signals:
    void panelClicked(int index);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateKeyTip(int index);

    QList<QLabel*> m_panels;
    QList<QColor> m_colors;
    QList<QList<QKeySequence>> m_keys;
};

} // namespace velmora
