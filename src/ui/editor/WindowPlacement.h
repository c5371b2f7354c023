#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmora {

// Where a top-level window goes on the screen: whole, frame included, inside the screen's available
// area (the desktop's panels left out), so that no part of it starts off-screen.
class WindowPlacement {
public:
    // Geometries are the window's inner ones; frame is its title bar and borders.
    // The geometry to open at: the design size centred in the area when it fits there with its frame,
    // otherwise the whole area less the frame.
    static QRect openingGeometry(const QSize& design, const QRect& available, const QMargins& frame);
    // An inner geometry moved, and shrunk where it must, so that it and its frame lie in the area.
    static QRect keptInside(const QRect& geometry, const QRect& available, const QMargins& frame);

    // Gives the window its opening geometry on its screen.
    static void open(QWidget& window, const QSize& design);
    // Once the window is shown and its frame known: moves and shrinks it into its screen.
    static void keepOnScreen(QWidget& window);
};

} // namespace velmora
