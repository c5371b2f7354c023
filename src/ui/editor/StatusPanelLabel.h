#pragma once

#include <QLabel>

namespace velmora {

// One text panel of a PanelStatusBar. A panel that shortens (an entry name, a file path) asks only
// for its minimum width and, when the window leaves it less room than its text needs, shows the text
// shortened in the middle with "…" and the whole text as its tooltip. Other panels (the key hints)
// always ask for their whole text.
class StatusPanelLabel : public QLabel {
    Q_OBJECT
public:
    StatusPanelLabel(int minWidth, bool shortens, QWidget* parent = nullptr);

    bool shortens() const { return m_shortens; }
    // True while the panel shows its text shortened.
    bool isShortened() const;

    // The panel's text; the tooltip follows it.
    void setPanelText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    int m_minWidth;
    bool m_shortens;
};

} // namespace velmora
