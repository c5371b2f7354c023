#include "ui/editor/WindowPlacement.h"

#include "base/Errors.h"
#include "base/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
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

bool hasWindowSystem() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

// Keeps a window on its screen while the window system settles its frame after the first show
// (the frame arrives some events later than the show, and a window placed before it would stand
// with its title bar above the screen), and remembers the window's place when it closes.
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget& window, std::string settingsFile, std::string section)
        : QObject(&window), m_window(window), m_settingsFile(std::move(settingsFile)),
          m_section(std::move(section)) {
        window.installEventFilter(this);
    }

    void restoreOrOpen(const QSize& design) {
        const Settings settings(m_settingsFile);
        const auto key = [&](const char* name, int fallback) {
            return settings.readInt(m_section, name, fallback);
        };
        const QRect saved(key("Left", 0), key("Top", 0), key("Width", 0), key("Height", 0));
        const QMargins savedFrame(key("FrameLeft", 0), key("FrameTop", 0), key("FrameRight", 0),
                                  key("FrameBottom", 0));
        const QMargins frame = savedFrame.isNull() ? WindowPlacement::frameOf(m_window) : savedFrame;
        const std::optional<QRect> kept =
            saved.isValid() ? WindowPlacement::restorable(saved, frame, availableAreas()) : std::nullopt;
        if (!kept) {
            WindowPlacement::open(m_window, design);
            // Placed with an assumed frame: once the real one is told, the opening geometry is
            // worked out again with it.
            m_design = design;
            return;
        }
        m_window.setGeometry(*kept);
        if (settings.readBool(m_section, "Maximized", false))
            m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_settling = true;
            m_events = 0;
            keep();
            // A window manager that frames the window where it stands sends no move: the frame is
            // looked at again once the window is up and active, and a moment after the show.
            QTimer::singleShot(300, this, [this] {
                if (m_settling)
                    keep();
            });
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (m_settling)
                keep();
            break;
        case QEvent::Hide:
            // Closing hides the window from the program's side; a desktop that minimizes or moves
            // it to another workspace hides it spontaneously, and that is no close.
            if (!event->spontaneous())
                remember();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void keep() {
        const QMargins frame = WindowPlacement::frameOf(m_window);
        if (frame.isNull() && hasWindowSystem()) {
            // Not told yet: kept inside as far as is known, and looked at again at the next event.
            WindowPlacement::keepOnScreen(m_window);
            // A window manager that draws no frame never tells one: the check ends all the same.
            m_settling = ++m_events < 20;
            return;
        }
        // The frame is known (or there is none to wait for): the last look, after which the places
        // the user or the program gives the window are theirs.
        m_settling = false;
        if (m_design.isValid() && !m_window.isMaximized() && !m_window.isFullScreen()) {
            const QScreen* screen = m_window.screen();
            const QSize design = m_design;
            m_design = QSize();
            if (screen != nullptr) {
                const QRect opening =
                    WindowPlacement::openingGeometry(design, screen->availableGeometry(), frame);
                if (opening != m_window.geometry()) {
                    m_window.setGeometry(opening);
                    return;
                }
            }
        }
        WindowPlacement::keepOnScreen(m_window);
    }

    void remember() const {
        const QRect normal = m_window.isMaximized() || m_window.isFullScreen() ? m_window.normalGeometry()
                                                                               : m_window.geometry();
        if (!normal.isValid())
            return;
        const QMargins frame = WindowPlacement::frameOf(m_window);
        try {
            Settings settings(m_settingsFile);
            settings.writeInt(m_section, "Left", normal.x());
            settings.writeInt(m_section, "Top", normal.y());
            settings.writeInt(m_section, "Width", normal.width());
            settings.writeInt(m_section, "Height", normal.height());
            settings.writeInt(m_section, "FrameLeft", frame.left());
            settings.writeInt(m_section, "FrameTop", frame.top());
            settings.writeInt(m_section, "FrameRight", frame.right());
            settings.writeInt(m_section, "FrameBottom", frame.bottom());
            settings.writeBool(m_section, "Maximized", m_window.isMaximized());
        } catch (const VelmoraError&) {
            // The place is a comfort: a settings file that cannot be written loses it, and the next
            // start opens at the usual place. Other writes of the settings report the file.
        }
    }

    QWidget& m_window;
    std::string m_settingsFile;
    std::string m_section;
    QSize m_design; // valid while the window stands at a geometry worked out with an assumed frame
    bool m_settling = false;
    int m_events = 0;
};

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

std::optional<QRect> WindowPlacement::restorable(const QRect& saved, const QMargins& frame,
                                                 const QList<QRect>& areas) {
    if (!saved.isValid())
        return std::nullopt;
    const QRect outer = saved.marginsAdded(frame);
    for (const QRect& area : areas)
        if (area.contains(outer))
            return saved;
    return std::nullopt;
}

QMargins WindowPlacement::frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins told(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    if (!told.isNull() || !hasWindowSystem() || window.testAttribute(Qt::WA_WState_Created))
        return told;
    // Not yet shown: a title bar twice as high as the style's own (window managers draw larger ones
    // than Qt's inner ones) and thin borders.
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) * 2;
    return {4, std::max(title, 32), 4, 4};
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

void WindowPlacement::manage(QWidget& window, const QSize& design, std::string settingsFile,
                             std::string section) {
    auto* keeper = new PlacementKeeper(window, std::move(settingsFile), std::move(section));
    keeper->restoreOrOpen(design);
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
