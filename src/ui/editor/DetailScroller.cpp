#include "ui/editor/DetailScroller.h"

#include <QEvent>
#include <QScrollBar>

namespace velmora {

DetailScroller::DetailScroller(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
    if (parent != nullptr)
        setObjectName(parent->objectName() + QStringLiteral("Scroller"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(panel);
    for (QWidget* child : panel->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Room for the scroll bar is kept whether it shows or not, so that the grid above does not jump
// when the window is made narrower.
int DetailScroller::wholeHeight() const {
    return widget()->sizeHint().height() + horizontalScrollBar()->sizeHint().height();
}

QSize DetailScroller::sizeHint() const {
    return {widget()->sizeHint().width(), wholeHeight()};
}

QSize DetailScroller::minimumSizeHint() const {
    return {0, wholeHeight()};
}

bool DetailScroller::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* child = qobject_cast<QWidget*>(watched); child && !child->isWindow())
            ensureWidgetVisible(child, 8, 0);
    return QScrollArea::eventFilter(watched, event);
}

} // namespace velmora
