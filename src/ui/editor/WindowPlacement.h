#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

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

    // A remembered inner geometry, when it and its frame lie wholly inside one of the areas (the
    // screens as they are now): a screen unplugged or made smaller since does not get it.
    static std::optional<QRect> restorable(const QRect& saved, const QMargins& frame,
                                           const QList<QRect>& areas);
    // The frame a window has, or will have: before the first show the window system has not said, so
    // a title bar and borders as large as the usual ones are assumed where there is a window system
    // (none on the offscreen and minimal platforms).
    static QMargins frameOf(const QWidget& window);

    // Gives the window its opening geometry on its screen.
    static void open(QWidget& window, const QSize& design);
    // Once the window is shown and its frame known: moves and shrinks it into its screen.
    static void keepOnScreen(QWidget& window);

    // Everything a top-level window needs: the place remembered in the settings file (keys Left,
    // Top, Width, Height, Maximized and the frame's in section) taken when it fits the screens as
    // they are, else the opening geometry; kept on the screen while the window system tells the
    // frame after the first show; remembered again when the window is closed.
    static void manage(QWidget& window, const QSize& design, std::string settingsFile, std::string section);
};

} // namespace velmora
