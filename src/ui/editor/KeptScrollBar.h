#pragma once

#include <QImage>
#include <QRect>
#include <QScrollBar>

namespace velmora {

// A scroll bar that keeps its last picture and draws that again while nothing it shows has changed.
//
// A grid's scroll bars are repainted every time the grid lays itself out (after every change of its
// rows, when the scroll area raises them again), and the common style draws a bar with long
// half-transparent lines, which the painter hands to other threads in pieces and waits for: a
// repaint of the two bars can cost as much as the cells. Drawing the bar comes from the style as
// before; only while the pointer is away from it and no button is held (nothing hovered, nothing
// pressed), the picture is kept, for as long as the style, palette, state, size, direction and the
// slider's place stay the same.
//
// Needed, as bench/repaint_bench.cpp (velmora_bench_repaint, under Xvfb) shows: with plain scroll
// bars a PageDown through the grid took 2.6 ms instead of 2.1 ms (painting 1.7 ms instead of 1.3 ms)
// and a paste's repaint 2.3 ms instead of 1.8 ms.
class KeptScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit KeptScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Everything of the bar its picture depends on, apart from the pointer.
    struct Look {
        const QStyle* style = nullptr;
        qint64 palette = 0;
        int state = 0;
        int direction = 0;
        bool upsideDown = false;
        QRect rect;
        QRect slider;
        // Styles draw an arrow disabled at the end it points to.
        bool atMinimum = false;
        bool atMaximum = false;
        qreal pixelRatio = 1;
        bool operator==(const Look&) const = default;
    };

    QImage m_picture;
    Look m_look;
};

} // namespace velmora
