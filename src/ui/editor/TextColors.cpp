#include "ui/editor/TextColors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The one watcher of the application's palette: an event filter on the application object, which
// is told of every palette change (QEvent::ApplicationPaletteChange).
class PaletteWatch : public QObject {
public:
    static PaletteWatch& instance() {
        static PaletteWatch* watch = [] {
            auto* w = new PaletteWatch;
            w->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    void add(QObject* owner, std::function<void()> apply) {
        m_followers.push_back({owner, std::move(apply)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance() &&
            !m_queued) {
            // The application is told before its widgets are: the followers run once they all have
            // their new palettes, once for a burst of changes.
            m_queued = true;
            QTimer::singleShot(0, this, [this] { applyAll(); });
        }
        return false;
    }

private:
    struct Follower {
        QPointer<QObject> owner;
        std::function<void()> apply;
    };

    void applyAll() {
        m_queued = false;
        std::erase_if(m_followers, [](const Follower& f) { return f.owner.isNull(); });
        // apply may add followers (a widget built on the way): those are run by their add already.
        const std::vector<Follower> now = m_followers;
        for (const Follower& f : now)
            if (f.owner)
                f.apply();
    }

    std::vector<Follower> m_followers;
    bool m_queued = false;
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& wanted, const QColor& background, double minimum) {
    if (contrastRatio(wanted, background) >= minimum)
        return wanted;
    // Towards black on a light background, towards white on a dark one, the hue kept: the first
    // step that reads. At the end of the way lies black or white, which always does.
    const bool darken = luminance(background) > 0.18;
    const QColor end = darken ? QColor(Qt::black) : QColor(Qt::white);
    const QColor from = wanted.toRgb();
    for (int step = 1; step <= 64; ++step) {
        const double t = step / 64.0;
        const QColor mixed = QColor::fromRgbF(float(from.redF() + (end.redF() - from.redF()) * t),
                                              float(from.greenF() + (end.greenF() - from.greenF()) * t),
                                              float(from.blueF() + (end.blueF() - from.blueF()) * t));
        if (contrastRatio(mixed, background) >= minimum)
            return mixed;
    }
    return end;
}

QColor accentTextOn(const QPalette& palette, QPalette::ColorRole background) {
    return readableOn(QColor(128, 0, 0), palette.color(background));
}

QColor warningTextOn(const QPalette& palette, QPalette::ColorRole background) {
    return readableOn(QColor(Qt::red), palette.color(background));
}

QColor markedRowOn(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base).toRgb();
    const QColor text = palette.color(QPalette::Text);
    const QColor amber(0xF0, 0xA0, 0x00);
    // From a strong tint towards the base itself, which the palette's text reads on by design.
    for (int step = 0; step <= 40; ++step) {
        const double t = 0.45 * (1.0 - step / 40.0);
        const QColor mixed = QColor::fromRgbF(float(base.redF() + (amber.redF() - base.redF()) * t),
                                              float(base.greenF() + (amber.greenF() - base.greenF()) * t),
                                              float(base.blueF() + (amber.blueF() - base.blueF()) * t));
        if (contrastRatio(text, mixed) >= kMinimumContrast)
            return mixed;
    }
    return base;
}

QColor warningText() {
    return warningTextOn(QGuiApplication::palette(), QPalette::Window);
}

QColor plainText() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor hintTextOn(const QPalette& palette, QPalette::ColorRole background) {
    return readableOn(QColor(0xa0, 0x40, 0x00), palette.color(background));
}

void followPalette(QObject* owner, std::function<void()> apply) {
    apply();
    PaletteWatch::instance().add(owner, std::move(apply));
}

} // namespace velmora
