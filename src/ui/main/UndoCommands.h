#pragma once

#include "document/UndoHistory.h"
#include "store/Kind.h"

#include <QFontMetrics>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QAction;
class QWidget;

namespace velmora {

class Document;
class Interaction;
class KindPages;
class KindViews;
class ListEditing;
class NavBar;
class ReceiverTransfers;

// Undo and redo in the window: the commands actUndo (Ctrl+Z) and actRedo (Ctrl+Shift+Z, Ctrl+Y),
// the navigation items itUndo and itRedo that carry the description of the step ("Undo: delete
// 12 transponders of 19.2E Astra"), the page and the cursor put on what the step changed, and
// the changed marker set back to the file state when the history returns to the saved state.
// Both act on the current kind. While a detail panel is open they do nothing: the panel's editors
// have their own Ctrl+Z, and the rows under the panel must stay.
//
// Text typed into an intro comment box becomes one step when the box loses the focus, before an
// undo or redo of its kind and before a save.
class UndoCommands : public QObject {
    Q_OBJECT
public:
    // What the commands work with: the pages, the document with its history, the list editing and
    // the transfers (no step while a panel is open or a transfer runs), the navigation bar with the
    // items itUndo and itRedo, their two actions, and the window, where their keys work.
    struct Parts {
        KindViews& views;
        Document& document;
        ListEditing& editing;
        ReceiverTransfers& transfers;
        NavBar& nav;
        QAction& undo;
        QAction& redo;
        QWidget& window;
        Interaction& ui;
    };

    // The window owns the commands. Call updateItems() after every change of the language.
    explicit UndoCommands(const Parts& parts);

    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

    void undo();
    void redo();
    // The intro comment box of the kind into the store, as one step when it changed.
    void commitIntro(Kind kind);
    // The captions and states of the two items, for the current kind and language.
    void updateItems();
    // text as it fits into room pixels: whole, or its words on two lines, the second shortened.
    static QString twoLines(const QFontMetrics& metrics, const QString& text, int room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool forward);
    void show(const UndoPlace& place);

    Parts m_parts;
    const UndoHistory& m_history;
    QAction* m_undo;
    QAction* m_redo;
    std::array<QPointer<KindPages>, kKindCount> m_pages;
};

} // namespace velmora
