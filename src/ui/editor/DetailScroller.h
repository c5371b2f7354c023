#pragma once

#include <QScrollArea>

namespace velmora {

// Holds a detail panel under its grid. Where the window is narrower than the panel's editors (the
// satellite transponders' ten to a line on a laptop screen), the panel scrolls sideways instead of
// having its right-hand editors cut off, and the editor that takes the focus is scrolled into view.
// The height is always the panel's whole height.
class DetailScroller : public QScrollArea {
    Q_OBJECT
public:
    DetailScroller(QWidget* panel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int wholeHeight() const;
};

} // namespace velmora
