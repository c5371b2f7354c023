/*
 * Computes where a window goes with plain rectangle arithmetic, then applies it. Both ways take
 * the frame off the screen's available area and place the inner geometry in what remains. open()
 * sets the first geometry; keepOnScreen() corrects it once the real frame is known.
 */
#include "ui/editor/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmora {
namespace {

// Without a screen the result is an empty rectangle, on which the callers leave the position
// alone.
QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The frame a window has, or has not yet: before the first show the window system has not said.
QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

QRect WindowPlacement::openingGeometry(const QSize& design, const QRect& available, const QMargins& frame) {
    const QRect inner = available.marginsRemoved(frame);
    // One side too long is enough to take the whole area: with 1920x1010 inside the frame, a
    // design of 800x1020 opens at 1920x1010.
    if (design.width() <= inner.width() && design.height() <= inner.height()) {
        QRect centred(QPoint(), design);
        centred.moveCenter(inner.center());
        return centred;
    }
    return inner;
}

QRect WindowPlacement::keptInside(const QRect& geometry, const QRect& available, const QMargins& frame) {
    const QRect inner = available.marginsRemoved(frame);
    QRect kept(geometry.topLeft(), geometry.size().boundedTo(inner.size()));
    // The size was bounded first, so the upper limit cannot fall below the lower, as std::clamp
    // requires. QRect::right() is left + width - 1, hence the + 1: in 0 to 1919, a width of 800
    // stops at 1120.
    kept.moveLeft(std::clamp(kept.left(), inner.left(), inner.right() + 1 - kept.width()));
    kept.moveTop(std::clamp(kept.top(), inner.top(), inner.bottom() + 1 - kept.height()));
    return kept;
}

void WindowPlacement::open(QWidget& window, const QSize& design) {
    const QRect available = availableArea(window);
    if (available.isEmpty()) {
        window.resize(design);
        return;
    }
    window.setGeometry(openingGeometry(design, available, frameOf(window)));
}

void WindowPlacement::keepOnScreen(QWidget& window) {
    const QRect available = availableArea(window);
    if (available.isEmpty() || window.isMaximized() || window.isFullScreen())
        return;
    const QRect kept = keptInside(window.geometry(), available, frameOf(window));
    if (kept != window.geometry())
        window.setGeometry(kept);
}

} // namespace velmora
