/*
 * Draws one line of text that may give way when the window is narrow: the size hint lets the
 * layout squeeze it, and painting then cuts the middle out of the text. isShortened() decides both
 * the painting and the tooltip. The tooltip is renewed on a resize and in setPanelText(), so text
 * set through plain setText() would leave it stale.
 */
#include "ui/editor/StatusPanelLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace velmora {

StatusPanelLabel::StatusPanelLabel(int minWidth, bool shortens, QWidget* parent)
    : QLabel(parent), m_minWidth(minWidth), m_shortens(shortens) {
    setMinimumWidth(minWidth);
}

QSize StatusPanelLabel::minimumSizeHint() const {
    const QSize whole = QLabel::minimumSizeHint();
    if (!m_shortens)
        return whole;
    // The text's own length is left out, so a long path cannot widen the window; the frame plus
    // "W…W" is the least width.
    return {std::max(m_minWidth, 2 * frameWidth() + fontMetrics().horizontalAdvance(QStringLiteral("W…W"))),
            whole.height()};
}

bool StatusPanelLabel::isShortened() const {
    // A text exactly as wide as the room counts as whole.
    return m_shortens && contentsRect().width() - 2 * margin() < fontMetrics().horizontalAdvance(text());
}

void StatusPanelLabel::paintEvent(QPaintEvent* event) {
    if (!isShortened()) {
        QLabel::paintEvent(event);
        return;
    }
    // The frame as QLabel draws it, then the text shortened to the room inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), option.palette, isEnabled(), shown,
                          foregroundRole());
}

void StatusPanelLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void StatusPanelLabel::setPanelText(const QString& text) {
    setText(text);
    updateToolTip();
}

void StatusPanelLabel::updateToolTip() {
    if (m_shortens)
        setToolTip(isShortened() ? text() : QString());
}

} // namespace velmora
