#include "ui/editor/ListEditing.h"

#include "document/Document.h"
#include "store/TuningTables.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/EntryCommands.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/KindViews.h"
#include "ui/editor/TransponderCommands.h"

#include <QEvent>
#include <QTabWidget>

namespace velmora {

ListEditing::ListEditing(KindViews& views, Document& document, Interaction& ui, QWidget& window)
    : QObject(&window), m_views(views), m_document(document), m_ui(ui), m_window(window) {
    setObjectName(QStringLiteral("ListEditing"));
    for (Kind kind : kAllKinds) {
        m_entries[kindIndex(kind)] = new EntryCommands(*this, kind);
        m_transponders[kindIndex(kind)] = new TransponderCommands(*this, kind);
    }
    // Whenever the main page changes, the satellite editors that the window has always reset then
    // go back to the normal colour.
    connect(this, &ListEditing::panelBuilt, this, [this](Kind kind, bool transponders, QWidget&) {
        if (kind == Kind::Satellite)
            connect(m_views.pageArea(), &QTabWidget::currentChanged, commands(kind, transponders).panel(),
                    &DetailPanel::setNormalOnPageChange);
    });
    window.installEventFilter(this);
}

DetailCommands& ListEditing::commands(Kind kind, bool transponders) const {
    if (transponders)
        return *m_transponders[kindIndex(kind)];
    return *m_entries[kindIndex(kind)];
}

void ListEditing::setPanelsNormal(Kind kind) {
    for (bool transponders : {false, true})
        if (commands(kind, transponders).hasPanel())
            commands(kind, transponders).panel()->setAllNormal();
}

void ListEditing::setKindGridsEnabled(Kind kind, bool enabled) {
    KindPages& pages = m_views.kindPages(kind);
    pages.entryGrid()->setEnabled(enabled);
    pages.transponderGrid()->setEnabled(enabled);
}

// Both grids of the kind are locked, not only the one under the panel: moving to another entry
// while one of its transponders is open would change the list the transponder belongs to.
void ListEditing::panelOpened(Kind kind) {
    ++m_openPanels;
    setKindGridsEnabled(kind, false);
    m_views.setNavigationEnabled(false);
}

void ListEditing::panelClosed(Kind kind) {
    if (m_openPanels > 0)
        --m_openPanels;
    setKindGridsEnabled(kind, true);
    if (m_openPanels == 0)
        m_views.setNavigationEnabled(true);
}

// A file dropped while a panel is open would replace the tables under the row being edited.
bool ListEditing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && m_openPanels > 0) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
