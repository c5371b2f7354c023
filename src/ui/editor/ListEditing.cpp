#include "ui/editor/ListEditing.h"

#include "document/Document.h"
#include "store/TDM.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/EntryCommands.h"
#include "ui/editor/GridView.h"
#include "ui/editor/KindPages.h"
#include "ui/editor/NavBar.h"
#include "ui/editor/TFMain.h"
#include "ui/editor/TransponderCommands.h"

#include <QEvent>
#include <QTabWidget>

namespace velmora {

ListEditing::ListEditing(TFMain& window) : QObject(&window), m_window(window) {
    setObjectName(QStringLiteral("ListEditing"));
    for (Kind kind : kAllKinds) {
        m_entries[kindIndex(kind)] = new EntryCommands(*this, window, kind);
        m_transponders[kindIndex(kind)] = new TransponderCommands(*this, window, kind);
    }
    // Whenever the main page changes, the satellite editors that the window has always reset then
    // go back to the normal colour.
    for (DetailPanel* panel : {entries(Kind::Satellite).panel(), transponders(Kind::Satellite).panel()})
        connect(window.pageMain(), &QTabWidget::currentChanged, panel, &DetailPanel::setNormalOnPageChange);
    window.installEventFilter(this);
}

UndoHistory& ListEditing::history() const {
    return m_window.document().history();
}

DetailCommands& ListEditing::commands(Kind kind, bool transponders) const {
    if (transponders)
        return *m_transponders[kindIndex(kind)];
    return *m_entries[kindIndex(kind)];
}

void ListEditing::setKindGridsEnabled(Kind kind, bool enabled) {
    KindPages& pages = m_window.kindPages(kind);
    pages.entryGrid()->setEnabled(enabled);
    pages.transponderGrid()->setEnabled(enabled);
}

// Both grids of the kind are locked, not only the one under the panel: moving to another entry
// while one of its transponders is open would change the list the transponder belongs to.
void ListEditing::panelOpened(Kind kind) {
    ++m_openPanels;
    setKindGridsEnabled(kind, false);
    m_window.navBar()->setEnabled(false);
}

void ListEditing::panelClosed(Kind kind) {
    if (m_openPanels > 0)
        --m_openPanels;
    setKindGridsEnabled(kind, true);
    if (m_openPanels == 0)
        m_window.navBar()->setEnabled(true);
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
