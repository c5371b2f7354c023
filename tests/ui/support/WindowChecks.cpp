/*
 * Tests the layout of a window on view by comparing the sizes its widgets really have with the
 * room they need. Both checks let pending events run first, since layout changes are still queued
 * until then, and then walk the descendants at any depth, passing over what is hidden. One check
 * measures texts against their widgets, the other measures widgets against their parents. A
 * failing QVERIFY2 leaves the check at once, so a call reports one fault at most, with the
 * caller's `where` at the front of the message.
 */
#include "WindowChecks.h"

#include "ui/editor/GridFooter.h"
#include "ui/editor/GridView.h"
#include "ui/editor/StatusPanelLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

namespace velmora::test {

void checkCaptionsFit(QWidget& w, const QString& where) {
    QApplication::processEvents();
    for (QLabel* label : w.findChildren<QLabel*>()) {
        // A label with word wrap is left out because its size hint is only a preferred shape:
        // narrower than that, it can still show the whole text on more lines.
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        // A panel that may shorten is exempt from the width test below, but once it has shortened,
        // its tooltip must equal the full text.
        if (auto* panel = qobject_cast<StatusPanelLabel*>(label); panel && panel->shortens()) {
            QVERIFY2(!panel->isShortened() || panel->toolTip() == panel->text(),
                     qPrintable(where + ": shortened panel " + panel->objectName() + " without its text"));
            continue;
        }
        QVERIFY2(label->width() >= label->sizeHint().width(),
                 qPrintable(where + ": label " + label->objectName() + " [" + label->text() + "]"));
    }
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(where + ": button " + button->objectName() + " [" + button->text() + "]"));
    }
    for (QGroupBox* frame : w.findChildren<QGroupBox*>()) {
        // The title is measured directly because a group box's size hint also depends on its
        // contents. A title 60 pixels wide needs a frame of at least 68.
        if (frame->isVisible())
            QVERIFY2(frame->width() >= frame->fontMetrics().horizontalAdvance(frame->title()) + 8,
                     qPrintable(where + ": frame " + frame->objectName()));
    }
    for (QTabBar* tabs : w.findChildren<QTabBar*>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(tabs->tabRect(i).width() >= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 8,
                     qPrintable(where + ": tab [" + tabs->tabText(i) + "]"));
    }
    // Every column of a grid is as wide as its caption; where they do not all fit, the grid scrolls.
    for (GridView* grid : w.findChildren<GridView*>()) {
        if (!grid->isVisible())
            continue;
        const QHeaderView* header = grid->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            // Each line of a caption is measured alone, so the longest one decides: lines of 40
            // and 70 pixels need a section of 78.
            for (const QString& line : caption.split(u'\n'))
                QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(line) + 8,
                         qPrintable(where + ": column [" + line + "] of " + grid->objectName() + " is " +
                                    QString::number(header->sectionSize(c)) + " wide"));
        }
    }
    for (GridFooter* footer : w.findChildren<GridFooter*>()) {
        if (!footer->isVisible())
            continue;
        for (int i = 0; i < footer->itemCount(); ++i) {
            // Counts and sums of files with hundreds of thousands of transponders show in full.
            const QString text = footer->format(i) + "999 999";
            const QRect rect = footer->textRect(i, text);
            // elidedText returns its input unchanged only when it fits the width, so equality
            // means that nothing was cut. A format of "Sum: " is tried as "Sum: 999 999".
            QVERIFY2(footer->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()) == text,
                     qPrintable(where + ": footer [" + footer->format(i) + "] in " +
                                QString::number(rect.width())));
        }
    }
}

namespace {

QString nameOf(const QWidget* w) {
    // The class name comes first so that a widget without an object name can still be told apart
    // in a failure message.
    return QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
}

// The scroll area whose view shows this widget as its content, if any.
const QAbstractScrollArea* scrolledBy(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    if (parent == nullptr)
        return nullptr;
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    // Comparing with the viewport keeps out the area's other descendants, such as its scroll bars,
    // which then get the ordinary test against their parent.
    return area != nullptr && area->viewport() == parent ? area : nullptr;
}

} // namespace

void checkNothingOutside(QWidget& page, const QString& where) {
    QApplication::processEvents();
    // Without this, a hidden page would pass: its children would be hidden too, and the loop would
    // skip them all.
    QVERIFY2(page.isVisible(), qPrintable(where + ": page not on view"));
    for (QWidget* w : page.findChildren<QWidget*>()) {
        // A child that is a window of its own, such as a dialog, is placed on the screen and not
        // within its parent, so its geometry cannot be compared with the parent's.
        if (!w->isVisible() || w->isWindow())
            continue;
        if (const QAbstractScrollArea* area = scrolledBy(w)) {
            // Content of a scroll area: larger than its view only with a scroll bar to reach the rest.
            if (qobject_cast<const QScrollArea*>(area) == nullptr)
                continue; // item views place their own editors and headers
            const QRect view = area->viewport()->rect();
            // Only sizes are compared, as scrolling moves the content to negative positions.
            // Content 900 wide in a view of 600 needs the horizontal bar; the height is judged
            // separately.
            if (w->width() > view.width())
                QVERIFY2(area->horizontalScrollBar()->isVisible(),
                         qPrintable(where + ": " + nameOf(w) + " wider than its view, no scroll bar"));
            if (w->height() > view.height())
                QVERIFY2(area->verticalScrollBar()->isVisible(),
                         qPrintable(where + ": " + nameOf(w) + " taller than its view, no scroll bar"));
            continue;
        }
        // geometry() is in the parent's coordinates, as is rect(). In a parent 200 wide, a child
        // at x 150 with width 60 ends at 210 and fails, while one of width 50 just fits.
        const QRect room = w->parentWidget()->rect();
        QVERIFY2(room.contains(w->geometry()),
                 qPrintable(QStringLiteral("%1: %2 at %3,%4 %5x%6 outside %7 (%8x%9)")
                                .arg(where, nameOf(w))
                                .arg(w->x())
                                .arg(w->y())
                                .arg(w->width())
                                .arg(w->height())
                                .arg(nameOf(w->parentWidget()))
                                .arg(room.width())
                                .arg(room.height())));
    }
}

} // namespace velmora::test
