#pragma once

#include "store/Kind.h"

#include <QObject>
#include <array>

namespace velmora {

class DetailCommands;
class EntryCommands;
class TFMain;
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
    explicit ListEditing(TFMain& window);

    // The document's undo history: every change of the tables made by the commands goes through it.
    UndoHistory& history() const;

    EntryCommands& entries(Kind kind) const { return *m_entries[kindIndex(kind)]; }
    TransponderCommands& transponders(Kind kind) const { return *m_transponders[kindIndex(kind)]; }
    DetailCommands& commands(Kind kind, bool transponders) const;

    // Number of detail panels open now, over all kinds.
    int openPanels() const { return m_openPanels; }

    // Called by the commands as their panels open and close.
    void panelOpened(Kind kind);
    void panelClosed(Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKindGridsEnabled(Kind kind, bool enabled);

    TFMain& m_window;
    std::array<EntryCommands*, 4> m_entries{};
    std::array<TransponderCommands*, 4> m_transponders{};
    int m_openPanels = 0;
};

} // namespace velmora
