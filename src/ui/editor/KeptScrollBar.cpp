#include "ui/editor/KeptScrollBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace velmora {

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void KeptScrollBar::changeEvent(QEvent* event) {
    // A style sheet or a font can change how the bar is drawn while the style stays the same.
    m_picture = QImage();
    QScrollBar::changeEvent(event);
}

void KeptScrollBar::paintEvent(QPaintEvent* event) {
    QStyle* style = this->style();
    // Hovered and pressed parts, and the fading of transient bars, are known to the bar alone. The
    // kept picture shows none of them, so it stays good for when the pointer has gone.
    if (underMouse() || isSliderDown() || QGuiApplication::mouseButtons() != Qt::NoButton ||
        style->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::paintEvent(event);
        return;
    }
    // The option the bar itself draws with when nothing is hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    Look look;
    look.style = style;
    look.palette = palette().cacheKey();
    look.state = static_cast<int>(option.state);
    look.direction = option.direction;
    look.upsideDown = option.upsideDown;
    look.rect = option.rect;
    look.slider = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    look.atMinimum = option.sliderPosition == option.minimum || option.sliderValue == option.minimum;
    look.atMaximum = option.sliderPosition == option.maximum || option.sliderValue == option.maximum;
    look.pixelRatio = devicePixelRatioF();

    if (m_picture.isNull() || !(look == m_look)) {
        QImage picture(size() * look.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(look.pixelRatio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // As a painter on the bar itself starts.
        painter.setPen(QPen(palette().brush(foregroundRole()), 1));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(QFont(font(), this));
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        m_picture = std::move(picture);
        m_look = look;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

} // namespace velmora
