/*
 * Answers a layout request with a bare size hint update while the tab bar and page stack already
 * fill the rectangles the style gives them, and leaves everything else to Qt's tab widget.
 */
#include "ui/main/PageTabs.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace velmora {

bool PageTabs::laidOut() const {
    // Corner widgets also take room beside the tabs and are not measured here, so with one set Qt
    // lays out in full.
    if (cornerWidget(Qt::TopLeftCorner) || cornerWidget(Qt::TopRightCorner))
        return false;
    const auto* stack =
        findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
    if (!stack)
        return false;
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const QStyle* s = style();
    return (tabBar()->isHidden() ||
            tabBar()->geometry() == s->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this)) &&
           stack->geometry() == s->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

bool PageTabs::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && isVisible() && laidOut()) {
        // What the tab widget's own layout would end with, without its repaint of everything.
        updateGeometry();
        return true;
    }
    return QTabWidget::event(event);
}

} // namespace velmora
