#pragma once

#include "store/Kind.h"

#include <QObject>

class QWidget;
#include <array>

namespace velmora {

class DetailCommands;
class Document;
class EntryCommands;
class Interaction;
class KindViews;
class TransponderCommands;
class UndoHistory;

// The editing of the delivery entry and transponder lists of all four kinds: the two command sets
// of each kind, and the locks that keep an open detail panel safe. While a panel is open, the
// grids of its kind and the navigation bar are disabled and files dropped on the window are
// refused; the sub-page tabs stay usable, so another kind can be edited meanwhile, and the
// navigation bar comes back only when the last open panel closes.
class ListEditing : public QObject {
    Q_OBJECT
public:
    // window: the main window, which refuses dropped files while a panel is open.
    ListEditing(KindViews& views, Document& document, Interaction& ui, QWidget& window);

    KindViews& views() const { return m_views; }
    Document& document() const { return m_document; }
    Interaction& interaction() const { return m_ui; }

    EntryCommands& entries(Kind kind) const { return *m_entries[kindIndex(kind)]; }
    TransponderCommands& transponders(Kind kind) const { return *m_transponders[kindIndex(kind)]; }
    DetailCommands& commands(Kind kind, bool transponders) const;

    // Number of detail panels open now, over all kinds.
    int openPanels() const { return m_openPanels; }

    // Both detail panels of the kind look unedited, as after Esc.
    void setPanelsNormal(Kind kind);

    // Called by the commands as their panels open and close.
    void panelOpened(Kind kind);
    void panelClosed(Kind kind);

signals:
    // A detail panel was built into its frame (on its first use): the window gives it its captions
    // in the language on view.
    void panelBuilt(velmora::Kind kind, bool transponders, QWidget& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKindGridsEnabled(Kind kind, bool enabled);

    KindViews& m_views;
    Document& m_document;
    Interaction& m_ui;
    QWidget& m_window;
    std::array<EntryCommands*, kKindCount> m_entries{};
    std::array<TransponderCommands*, kKindCount> m_transponders{};
    int m_openPanels = 0;
};

} // namespace velmora
