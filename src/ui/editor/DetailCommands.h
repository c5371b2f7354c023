#pragma once

#include "store/Kind.h"
#include "ui/editor/DetailPanel.h"
#include "ui/editor/GridView.h"

#include <QObject>
#include <array>

class QAction;
class QFrame;

namespace velmora {

class Interaction;
class KindPages;
class ListEditing;
class Document;
class KindViews;
class TuningTables;

// The six commands of one grid page of one kind (the delivery entries or the transponders) and
// the detail panel they open. The commands exist as named actions ("actSatF2", "actSTransF9" ...)
// that the keys, the hint panels of the page's status bar and the tests trigger alike. The work
// of each command is its subclass's; this class runs the panel's open and closed states and the
// keys of the grid.
class DetailCommands : public QObject {
    Q_OBJECT
public:
    // In the order of the hint panels 0 to 5.
    enum Command { Save, Change, Delete, New, Cancel, Arrow };
    static constexpr int kCommandCount = 6;

    DetailCommands(ListEditing& editing, Kind kind, bool transponders);

    Kind kind() const { return m_kind; }
    bool transponders() const { return m_transponders; }
    // Open: a row is being changed or added.
    bool isOpen() const { return m_open; }
    // The panel is built when first needed (most starts open none): the first call builds it into
    // the page's detail frame and announces it (ListEditing::panelBuilt).
    DetailPanel* panel() const;
    bool hasPanel() const { return m_panel != nullptr; }
    GridView* grid() const;
    QAction* action(Command command) const { return m_actions[command]; }
    // Runs a command as its key or hint panel does.
    void run(Command command);

protected:
    virtual void save() = 0;
    virtual void change() = 0;
    virtual void remove() = 0;
    virtual void add() = 0;
    virtual void cancel() = 0;
    virtual void arrow() = 0;
    // Space on the grid; true when the page uses it.
    virtual bool space() { return false; }

    // Whether a new change or addition may start: this panel closed, and the kind's other panel too
    // (both panels of a kind work on the same entry).
    bool mayOpen() const;
    // The kind's other panel is open: this page's commands leave everything alone.
    bool otherPanelOpen() const;
    // Shows the panel, locks the grids and the navigation bar, and focuses the first editor.
    void openPanel();
    // Esc: the working copy is forgotten and the editors show the row's old values again; while
    // browsing only the grid takes the focus.
    template <typename Row> void discardEdit(const Row& oldValues) {
        if (isOpen()) {
            panel()->load(oldValues);
            closePanel();
        } else {
            grid()->setFocus(Qt::OtherFocusReason);
        }
    }
    // Unlocks, sets every editor back to normal, focuses the grid and hides the panel.
    void closePanel();

    KindViews& views() const;
    Document& document() const;
    // The tables to read; they change through document().apply only.
    const TuningTables& dm() const;
    Interaction& ui() const;
    KindPages& pages() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* frame() const;
    void buildPanel();

    ListEditing& m_editing;
    Kind m_kind;
    bool m_transponders;
    DetailPanel* m_panel = nullptr;
    std::array<QAction*, kCommandCount> m_actions{};
    bool m_open = false;
};

} // namespace velmora
