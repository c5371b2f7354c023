#pragma once

#include <QTabWidget>

namespace velmora {

// A tab widget that repaints itself only when its tab bar or its pages move. Qt's tab widget lays
// itself out again, and repaints all of itself and of every page, whenever anything inside a page
// asks for a new layout: a status text that changes, a button whose caption changes. With a grid of
// a few hundred visible cells inside, every edit and every paste then repainted the whole page
// area. Here such a request is passed on up as a change of this widget's size hints, and the tab
// widget lays itself out only when that moves its tab bar or its pages.
//
// Needed, as bench/repaint_bench.cpp (velmora_bench_repaint, "status", under Xvfb) shows: with Qt's
// tab widget a new file status text repainted 843 000 pixels in 2.0 ms instead of 167 000 in 0.24 ms.
class PageTabs : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    bool event(QEvent* event) override;

private:
    // Whether the tab bar and the page stack stand where a new layout would put them.
    bool laidOut() const;
};

} // namespace velmora
